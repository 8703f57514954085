#include "app/shell/AssembledWindow.h"

#include "app/shell/DialogPrinter.h"
#include "app/shell/PennwickWindow.h"
#include "app/shell/SharedPictures.h"
#include "kit/ui/ReturnClicks.h"
#include "kit/ui/UpdateCardSlot.h"

#include <QCoreApplication>

namespace pennwick {

AssembledWindow::AssembledWindow(AppModel::Environment environment, AppUpdateCheck::Options updates)
    : pictures_(std::make_shared<SharedPictures>())
{
    // Return presses whichever button the keyboard reached, in every window of the program.
    clickOnReturnEverywhere(QCoreApplication::instance());
    environment.pictures = pictures_;
    // The model prints over the window made after it.
    environment.printer = std::make_shared<DialogPrinter>([this] { return window_.get(); });
    model_ = std::make_unique<AppModel>(std::move(environment));
    panes_ = notebookPanes(pictures_->images());
    updates_ = std::make_unique<AppUpdateCheck>(std::move(updates));
    window_ = std::make_unique<PennwickWindow>(*model_, panes_, updates_->makeCardSlot(pennwickBrand()));
}

AssembledWindow::~AssembledWindow()
{
    window_.reset();
    updates_.reset();
    model_.reset();
}

}  // namespace pennwick
