#pragma once

#include "app/shell/NotebookPanes.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>

namespace pennwick {

class AppModel;
class MainView;
class MenuCommands;
class WindowPlace;
class Quitting;

// The one notebook window: the menus above the main view.
class PennwickWindow final : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int defaultWidth = 1024;
    static constexpr int defaultHeight = 720;

    PennwickWindow(AppModel& model, const NotebookPanes& panes, QWidget* parent = nullptr);

    MainView* mainView() const { return view_; }
    // The place above the main view where the offer of a newer version shows (taken over).
    void setUpdateSlot(QWidget* slot);
    QWidget* updateSlot() const { return updateSlot_; }
    MenuCommands* commands() const { return commands_; }
    // The window's size and place and its panes' widths, kept between launches.
    WindowPlace* place() const { return place_; }
    Quitting& quitting() const { return *quitting_; }
    // The question shown when notes could not be saved on closing; none when not shown.
    QMessageBox* unsavedQuestion() const { return unsavedQuestion_; }

protected:
    // The window closes only once every note's edits are on disk, or the user let them go.
    void closeEvent(QCloseEvent* event) override;

private:
    void showPreferences();
    void askAboutUnsaved();

    AppModel& model_;
    MainView* view_;
    MenuCommands* commands_;
    WindowPlace* place_;
    QPointer<QWidget> updateSlot_;
    Quitting* quitting_;
    QPointer<QMessageBox> unsavedQuestion_;
};

// The folders the preferences offer for daily notes: the open project's.
struct DailyFolderChoices;
DailyFolderChoices dailyFolderChoices(AppModel& model);

// The application's brand, as the kit's views draw it.
struct CorvaloBrand;
CorvaloBrand pennwickBrand();

}  // namespace pennwick
