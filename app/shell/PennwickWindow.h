#pragma once

#include "app/shell/NotebookPanes.h"

#include <QMainWindow>

namespace pennwick {

class AppModel;
class MainView;
class MenuCommands;
class UpdateNotifier;

// The one notebook window: the menus above the main view.
class PennwickWindow final : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int defaultWidth = 1024;
    static constexpr int defaultHeight = 720;

    PennwickWindow(AppModel& model, const NotebookPanes& panes, QWidget* parent = nullptr);

    MainView* mainView() const { return view_; }
    // Shows the offer of a newer version above the main view while there is one.
    void setUpdateNotifier(UpdateNotifier* notifier);
    QWidget* updateCard() const { return card_; }
    MenuCommands* commands() const { return commands_; }

private:
    void showPreferences();
    void showUpdate();

    AppModel& model_;
    MainView* view_;
    MenuCommands* commands_;
    UpdateNotifier* notifier_ = nullptr;
    QWidget* cardSlot_;
    QWidget* card_ = nullptr;
};

// The folders the preferences offer for daily notes: the open project's.
struct DailyFolderChoices;
DailyFolderChoices dailyFolderChoices(AppModel& model);

// The application's brand, as the kit's views draw it.
struct CorvaloBrand;
CorvaloBrand pennwickBrand();

}  // namespace pennwick
