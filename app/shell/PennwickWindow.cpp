/*
 * Puts the main window together and decides when it may close. A close first asks Quitting; if it
 * may not quit yet, the event is ignored, and Quitting later either has the window closed again or
 * reports failed saves, which brings up a question. The answer goes back to the window or quits
 * without saving. An end asked from outside skips that question, settles the edits first and then
 * takes the same path through closeEvent. The rest supplies the preferences with the brand and the
 * open project's folders.
 */
#include "app/shell/PennwickWindow.h"

#include "app/models/application/AppModel.h"
#include "app/models/application/Quitting.h"
#include "app/views/organizer-views/OrganizeQuestions.h"
#include "app/views/preferences-view/PreferencesView.h"
#include "app/shell/MainView.h"
#include "app/shell/MenuCommands.h"
#include "app/shell/Notebook.h"
#include "app/shell/QueuedInput.h"
#include "app/shell/SettingsEntries.h"
#include "app/shell/WindowPlace.h"
#include "kit/ui/Brand.h"
#include "kit/ui/KitWindows.h"
#include "platform/quit-signals/QuitSignals.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace pennwick {

CorvaloBrand pennwickBrand()
{
    // Whole 8-bit components, so that every gradient stop is computed from n/255 exactly.
    return {QStringLiteral("Pennwick"), QColor(167, 44, 94), CorvaloBrand::Connection::offline, QColor(217, 106, 150),
            std::nullopt};
}

namespace {

// Passed to the questions as a function, so that the time is read when it is called and not fixed
// when the window is made. A time that cannot be converted becomes a default Instant.
Instant nowInstant() { return Instant::fromDateTime(QDateTime::currentDateTimeUtc()).value_or(Instant()); }

// Lists each folder before its children, so the flat result reads as an indented tree.
void addFolders(const std::vector<FolderNode>& nodes, int depth, std::vector<DailyFolderChoice>& into)
{
    for (const FolderNode& node : nodes) {
        // The root adds no entry, since the caller has already listed it, and its children keep
        // the depth given. Starting at depth 1, a root holding Work with Plans inside gives Work
        // at 1 and Plans at 2.
        if (node.path().components.isEmpty()) {
            addFolders(node.children(), depth, into);
            continue;
        }
        into.push_back({node.path(), node.path().components.back(), depth});
        addFolders(node.children(), depth + 1, into);
    }
}

}  // namespace

// The functions ask the model at each call, so the choices follow a project that opens or closes
// later. The model must outlive them.
DailyFolderChoices dailyFolderChoices(AppModel& model)
{
    DailyFolderChoices choices;
    choices.projectName = [&model]() -> std::optional<QString> {
        const ProjectState state = model.check().projectState();
        if (state.kind() != ProjectState::Kind::open)
            return std::nullopt;
        return state.name();
    };
    choices.isAvailable = [&model] { return model.check().projectState().kind() == ProjectState::Kind::open; };
    // Captures a copy of the name function, as the local choices are gone once this function has
    // returned.
    choices.folders = [&model, name = choices.projectName] {
        // The root comes first at depth 0 under the project's name, or with an empty label when no
        // project is open, so the list is never empty.
        std::vector<DailyFolderChoice> folders{{FolderPath::root(), name().value_or(QString()), 0}};
        addFolders(model.library().overview().tree(), 1, folders);
        return folders;
    };
    return choices;
}

PennwickWindow::PennwickWindow(AppModel& model, const NotebookPanes& panes, QWidget* updateSlot, QWidget* parent)
    : QMainWindow(parent), model_(model)
{
    setWindowTitle(QCoreApplication::translate("PennwickWindow", "Pennwick"));
    setObjectName(QStringLiteral("notebook"));
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    view_ = new MainView(model_, panes, content);
    layout->addWidget(view_, 1);
    // Must come before setUpdateSlot, which finds the layout through the central widget.
    setCentralWidget(content);
    setUpdateSlot(updateSlot);
    questions_ = new OrganizeQuestions(model_.organizer(), model_.library(), this, nowInstant);
    questions_->setParent(this);
    const auto nameQuestions = [this] {
        questions_->setProjectName(model_.project().state().name().value_or(QString()));
    };
    nameQuestions();
    connect(&model_.project(), &Project::stateChanged, questions_, nameQuestions);
    commands_ = new MenuCommands(model_, *menuBar(), *this, this);
    connect(commands_, &MenuCommands::preferencesRequested, this, &PennwickWindow::showPreferences);
    quitting_ = new Quitting(model_.openNote(), model_.library(), model_.writes(), this);
    // Closing again runs closeEvent a second time, and mayQuit is asked anew.
    connect(quitting_, &Quitting::readyToQuit, this, &QWidget::close);
    connect(quitting_, &Quitting::saveFailed, this, &PennwickWindow::askAboutUnsaved);
    // The window shrinks only down to what its content needs.
    resize(defaultWidth, defaultHeight);
    // The notebook is made when a project first opens; its panes get their widths then.
    place_ = new WindowPlace(model_.defaults(), *this);
    // Restored after the default size is set; in the other order the default would overwrite a
    // restored size.
    place_->restore();
    connect(view_, &MainView::notebookMade, place_, [this](Notebook* notebook) { place_->follow(*notebook->panes()); });
}

void PennwickWindow::setUpdateSlot(QWidget* slot)
{
    // On the first call the pointer is null and the delete does nothing.
    delete updateSlot_;
    // The layout puts the slot above the main view and makes it a child of the central widget,
    // which then owns it. As a guarded pointer, updateSlot_ turns null if the slot is deleted
    // elsewhere.
    updateSlot_ = slot;
    if (slot)
        static_cast<QVBoxLayout*>(centralWidget()->layout())->insertWidget(0, slot);
}

void PennwickWindow::closeEvent(QCloseEvent* event)
{
    if (!quitting_->mayQuit()) {
        event->ignore();  // closed again once the saves are done
        return;
    }
    QMainWindow::closeEvent(event);
    // The program ends with its window; the kit's own windows, left open, would keep it
    // running with nothing to return to.
    if (event->isAccepted()) {
        PreferencesWindow::close();
        WelcomeStepsWindow::close();
        WelcomeWindow::close();
    }
}

void PennwickWindow::followQuitSignals(const QuitSignals& quitSignals)
{
    // The end waits for the input already queued, so the last keys typed still reach the note
    // before its edits are settled.
    connect(&quitSignals, &QuitSignals::received, this,
            [this] { afterQueuedInput(this, [this] { endAskedFromOutside(); }); });
}

void PennwickWindow::endAskedFromOutside()
{
    if (unsavedQuestion_) {
        // Disconnected before the question goes, so that its removal cannot count as an answer:
        // the handler takes anything but the quit button as going back.
        disconnect(unsavedQuestion_, &QDialog::finished, this, nullptr);
        unsavedQuestion_->hide();
        // Hiding does not set off deletion on close, so the question is deleted explicitly, once
        // control is back in the event loop.
        unsavedQuestion_->deleteLater();
    }
    // Comes before close, because closeEvent asks mayQuit and the unsaved edits have to be dealt
    // with by then.
    quitting_->endUnanswered(QDir::homePath());
    close();
}

void PennwickWindow::askAboutUnsaved()
{
    const std::vector<NotePath>& failed = quitting_->failed();
    auto* question = new QMessageBox(QMessageBox::Warning, windowTitle(), Quitting::questionTitle(failed),
                                     QMessageBox::NoButton, this);
    // The question deletes itself when closed, and unsavedQuestion_ then turns null on its own.
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->setTextFormat(Qt::PlainText);  // the title holds a note's name
    question->setInformativeText(Quitting::questionText(failed));
    QPushButton* back = question->addButton(Quitting::goBackTitle(failed), QMessageBox::RejectRole);
    QPushButton* quit = question->addButton(Quitting::quitAnywayTitle(), QMessageBox::DestructiveRole);
    question->setDefaultButton(back);
    question->setEscapeButton(back);
    // Escape, or closing the question, goes back as the default button does.
    connect(question, &QDialog::finished, this, [this, question, quit] {
        if (question->clickedButton() == quit) {
            // Quitting is told before the window closes, since close leads back to mayQuit in
            // closeEvent.
            quitting_->quitWithoutSaving();
            close();
        } else {
            quitting_->goBack();
        }
    });
    unsavedQuestion_ = question;
    // Returns at once, unlike exec, so the answer arrives later through finished.
    question->open();
}

void PennwickWindow::showPreferences()
{
    // A plain pointer to the model is captured, so that the function making the view does not
    // depend on this window.
    AppModel* model = &model_;
    // Back in the window, the keyboard goes on where it was: the window manager may give
    // the window back without its focus.
    QPointer<QWidget> before = QApplication::focusWidget();
    // Focus in another window is no place to come back to, so it is forgotten.
    if (before && before->window() != this)
        before = nullptr;
    QPointer<PennwickWindow> self = this;
    const auto comeBack = [self, before] {
        // Delayed to the next turn of the event loop, after the closing of the preferences has run
        // its course.
        QTimer::singleShot(0, self, [self, before] {
            // Preferences also close with the window itself.
            if (!self || !self->isVisible())
                return;
            self->activateWindow();
            // If the widget that had the focus has been deleted meanwhile, the window's own last
            // focused child takes its place. A hidden target is left alone.
            QWidget* target = before ? before.data() : self->focusWidget();
            if (target && target->isVisible())
                target->setFocus(Qt::ActiveWindowFocusReason);
        });
    };
    PreferencesWindow::show(QCoreApplication::translate("PennwickWindow", "Preferences"), false, comeBack, [model] {
        return new PreferencesView(model->preferences(), pennwickBrand(), dailyFolderChoices(*model),
                                   syncFolderShown(*model));
    });
}

}  // namespace pennwick

#include "moc_PennwickWindow.cpp"
