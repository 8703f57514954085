#pragma once

#include "app/shell/NotebookPanes.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>

namespace pennwick {

class AppModel;
class MainView;
class MenuCommands;
class OrganizeQuestions;
class WindowPlace;
class Quitting;
class QuitSignals;

// The one notebook window over its model: the menus above the main view. The organizer's
// questions and printing ask over it.
class PennwickWindow final : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int defaultWidth = 1024;
    static constexpr int defaultHeight = 720;

    // `updateSlot`, the place above the main view where the offer of a newer version
    // shows, is taken over.
    PennwickWindow(AppModel& model, const NotebookPanes& panes, QWidget* updateSlot = nullptr,
                   QWidget* parent = nullptr);

    MainView* mainView() const { return view_; }
    OrganizeQuestions& questions() const { return *questions_; }
    QWidget* updateSlot() const { return updateSlot_; }
    MenuCommands* commands() const { return commands_; }
    // The window's size and place and its panes' widths, kept between launches.
    WindowPlace* place() const { return place_; }
    Quitting& quitting() const { return *quitting_; }
    // The question shown when notes could not be saved on closing; none when not shown.
    QMessageBox* unsavedQuestion() const { return unsavedQuestion_; }

    // Told to end from outside (the session ends, a kill, Ctrl+C in a terminal), the
    // window first takes in the keys and clicks already sent to it, then closes as
    // quitting does, without a question no one may be there to answer.
    void followQuitSignals(const QuitSignals& quitSignals);
    // The end asked from outside: the edits that cannot be saved are kept as copies in the
    // home folder, where Save a Copy suggests, and an open question about them is taken back.
    void endAskedFromOutside();

protected:
    // The window closes only once every note's edits are on disk, or the user let them go.
    void closeEvent(QCloseEvent* event) override;

private:
    void setUpdateSlot(QWidget* slot);
    void showPreferences();
    void askAboutUnsaved();

    AppModel& model_;
    MainView* view_;
    OrganizeQuestions* questions_;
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
