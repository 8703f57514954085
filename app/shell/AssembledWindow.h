#pragma once

#include "app/models/application/AppModel.h"
#include "app/shell/NotebookPanes.h"
#include "app/views/update-check/AppUpdateCheck.h"

#include <memory>

namespace pennwick {

class PennwickWindow;
class SharedPictures;

// The program's window over the model root behind it, made the one way the program and
// its tests share, so a test drives exactly the window a user gets: the model first, then
// the window and its panes over it.
//
//   AssembledWindow assembled(environment, AppUpdateCheck::launchOptions());
//   assembled.window().show();
//   assembled.updates().start();     // the program asks for updates; tests never do
class AssembledWindow final {
public:
    // The environment's picture store is replaced by the cache the note views share.
    AssembledWindow(AppModel::Environment environment, AppUpdateCheck::Options updates);
    ~AssembledWindow();
    AssembledWindow(const AssembledWindow&) = delete;
    AssembledWindow& operator=(const AssembledWindow&) = delete;

    AppModel& model() const { return *model_; }
    PennwickWindow& window() const { return *window_; }
    AppUpdateCheck& updates() const { return *updates_; }
    const NotebookPanes& panes() const { return panes_; }
    const std::shared_ptr<SharedPictures>& pictures() const { return pictures_; }

private:
    // Declared in the order of making; the window goes first, the model last.
    std::shared_ptr<SharedPictures> pictures_;
    std::unique_ptr<AppModel> model_;
    NotebookPanes panes_;
    std::unique_ptr<AppUpdateCheck> updates_;
    std::unique_ptr<PennwickWindow> window_;
};

}  // namespace pennwick
