#include "app/shell/AssembledWindow.h"

#include "app/shell/MainView.h"
#include "app/shell/MenuCommands.h"
#include "app/shell/PennwickWindow.h"
#include "app/shell/SharedPictures.h"
#include "app/shell/WindowParts.h"
#include "kit/ui/UpdateCardSlot.h"

#include <QMenu>

#include <algorithm>

namespace pennwick {

AssembledWindow::AssembledWindow(AppModel::Environment environment, AppUpdateCheck::Options updates)
    : pictures_(std::make_shared<SharedPictures>())
{
    environment.pictures = pictures_;
    model_ = std::make_unique<AppModel>(std::move(environment));
    parts_ = std::make_unique<WindowParts>(*model_, pictures_->images());
    panes_ = parts_->panes();
    updates_ = std::make_unique<AppUpdateCheck>(std::move(updates));
    window_ = std::make_unique<PennwickWindow>(*model_, panes_);

    WindowParts& parts = *parts_;
    AppModel& model = *model_;
    parts.attach(window_.get());
    window_->commands()->setWindowUndo(&parts.undo());
    window_->commands()->setNoteItems([&parts, &model](QMenu& menu) {
        const auto& selected = model.library().selection().notes;
        std::vector<NotePath> notes(selected.begin(), selected.end());
        std::sort(notes.begin(), notes.end());
        if (!notes.empty())
            parts.fillNoteMenu(menu, notes);
    });
    window_->setUpdateSlot(updates_->makeCardSlot(pennwickBrand()));
}

AssembledWindow::~AssembledWindow()
{
    window_.reset();
    updates_.reset();
    parts_.reset();
    model_.reset();
}

}  // namespace pennwick
