#include "app/shell/MainView.h"

#include "app/models/application/AppModel.h"
#include "app/models/error-texts/ErrorTexts.h"
#include "app/shell/Notebook.h"
#include "app/shell/ShellTexts.h"
#include "app/shell/NoProjectView.h"
#include "app/shell/ProjectFailureView.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace pennwick {

MainView::MainView(AppModel& model, const NotebookPanes& panes, QWidget* parent)
    : QWidget(parent), model_(model), panes_(panes)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    screens_ = new QStackedWidget(this);
    waiting_ = new QWidget(screens_);
    waiting_->setMinimumSize(720, 480);
    screens_->addWidget(waiting_);
    layout->addWidget(screens_);

    connect(&model_.project(), &Project::stateChanged, this, &MainView::showState);
    connect(&model_.library(), &Library::stateChanged, this, &MainView::showState);
    connect(&model_.writes(), &FolderWrites::failureChanged, this, &MainView::showFailure);
    connect(&model_, &AppModel::choosingFolderChanged, this, &MainView::showPicker);
}

void MainView::setRestoring(bool restoring)
{
    restored_ = !restoring;
}

void MainView::awaitOpening(std::shared_ptr<AsyncTask> opening)
{
    awaited_ = std::move(opening);
    if (!awaited_)
        return;
    QPointer<MainView> self = this;
    awaited_->whenEnded([self, ended = awaited_.get()] {
        if (!self || self->awaited_.get() != ended)
            return;
        self->awaited_.reset();
        self->showState();
    });
}

bool MainView::folderOnItsWay() const
{
    return awaited_ && !awaited_->isFinished();
}

QWidget* MainView::currentScreen()
{
    settle();
    return screens_->currentWidget();
}

NoProjectView* MainView::noProject()
{
    if (!noProject_) {
        noProject_ = new NoProjectView(model_, screens_);
        screens_->addWidget(noProject_);
    }
    return noProject_;
}

ProjectFailureView* MainView::failure()
{
    if (!failure_) {
        failure_ = new ProjectFailureView(model_, screens_);
        screens_->addWidget(failure_);
    }
    return failure_;
}

Notebook* MainView::notebook()
{
    if (!notebook_) {
        notebook_ = new Notebook(model_, panes_, screens_);
        // Given the place the screen it replaces has, so that it is laid out once, at the
        // size it shows at, when it first shows.
        if (QWidget* shown = screens_->currentWidget())
            notebook_->setGeometry(shown->geometry());
        screens_->addWidget(notebook_);
        emit notebookMade(notebook_);
    }
    return notebook_;
}

void MainView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!restored_) {
        restored_ = true;
        // A closed project reopens the folder chosen last, if any; the view waits for it
        // in an empty space rather than greeting the user for a moment.
        auto restoring = AsyncTask::start([model = &model_](CancelToken) { return model->restoreFolder(); });
        if (model_.project().state().kind() == ProjectState::Kind::closed
            && model_.defaults().data(AppModel::bookmarkKey()))
            awaitOpening(std::move(restoring));
    }
    settle();
}

void MainView::settle()
{
    if (settled_)
        return;
    settled_ = true;
    showState();
}

void MainView::showState()
{
    if (!settled_)
        return;
    const ProjectState state = model_.check().projectState();
    // Once the folder of the launch has opened or failed, a closed project is greeted.
    if (state.kind() != ProjectState::Kind::closed)
        awaited_.reset();
    const ProjectScreen screen = state.screen(model_.library().state().phase(), folderOnItsWay());
    switch (screen.kind()) {
    case ProjectScreen::Kind::notebook:
        screens_->setCurrentWidget(notebook());
        break;
    case ProjectScreen::Kind::failure:
        failure()->present(screen.name(), screen.reason().value_or(LibraryFailure::unreadable));
        screens_->setCurrentWidget(failure_);
        break;
    case ProjectScreen::Kind::welcome:
        screens_->setCurrentWidget(noProject());
        break;
    case ProjectScreen::Kind::waiting:
        screens_->setCurrentWidget(waiting_);
        makeNotebookAhead();
        break;
    }
}

// A folder on its way is nearly always shown in the notebook, and opening it waits on
// other threads, each wake taking long on busy cores: the notebook is made in those
// waits, once the window is on screen, rather than after them. A folder that fails to
// open leaves it made and unseen.
void MainView::makeNotebookAhead()
{
    if (notebook_ || madeAhead_ || !folderOnItsWay())
        return;
    madeAhead_ = true;
    QMetaObject::invokeMethod(this, [this] {
        if (screens_->currentWidget() == waiting_ && folderOnItsWay())
            notebook();
    }, Qt::QueuedConnection);
}

void MainView::showFailure()
{
    const auto& failure = model_.writes().failure();
    if (!failure) {
        if (alert_)
            alert_->close();
        return;
    }
    if (alert_)
        alert_->deleteLater();
    const QString title = ErrorTexts::failureTitle(*failure);
    alert_ = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::Ok, this);
    alert_->setTextFormat(Qt::PlainText);
    alert_->setInformativeText(ErrorTexts::failureMessage(*failure));
    alert_->setWindowModality(Qt::WindowModal);
    alert_->setAttribute(Qt::WA_DeleteOnClose);
    QMessageBox* shown = alert_;
    connect(shown, &QMessageBox::finished, this, [this, shown] {
        if (alert_ == shown)
            model_.writes().setFailure(std::nullopt);
    });
    alert_->open();
}

void MainView::showPicker()
{
    if (!model_.isChoosingFolder() || picker_)
        return;
    picker_ = new QFileDialog(this, QCoreApplication::translate("MainView", "Choose a Notes Folder"));
    picker_->setFileMode(QFileDialog::Directory);
    picker_->setOption(QFileDialog::ShowDirsOnly);
    picker_->setAttribute(Qt::WA_DeleteOnClose);
    QFileDialog* shown = picker_;
    connect(shown, &QFileDialog::finished, this, [this, shown](int result) {
        // Only the picker's closing ends the choice; a failed or cancelled one changes nothing else.
        model_.setChoosingFolder(false);
        const QStringList chosen = shown->selectedFiles();
        if (result == QDialog::Accepted && !chosen.isEmpty())
            model_.chooseFolder(chosen.front());
    });
    picker_->open();
}

}  // namespace pennwick

#include "moc_MainView.cpp"
