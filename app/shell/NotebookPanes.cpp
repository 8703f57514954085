/*
 * Builds the sidebar, the note list, the open note and the board, and wires them to one AppModel.
 * notebookPanes returns a maker for each, and a maker creates a new widget under the given parent
 * on each call. Where a pane shows a value of the model, it is set once at making and again from
 * the model's signals; the user's choices go back through the widgets' signals and the reader's
 * handlers. The list and the board share one menu routine. The lambdas hold the model by
 * reference, so it must outlive the panes.
 */
#include "app/shell/NotebookPanes.h"

#include "app/models/application/AppModel.h"
#include "app/models/application/AppNotePane.h"
#include "app/models/browsing/LinkedTargets.h"
#include "app/models/browsing/NoteBoardModel.h"
#include "app/models/browsing/NoteListChoice.h"
#include "app/models/browsing/ShownNotes.h"
#include "app/models/note-document/NoteDocument.h"
#include "app/models/organizer/Organizer.h"
#include "app/models/project-folder/ProjectFolder.h"
#include "app/shell/NoteMenus.h"
#include "app/views/browsing-views/NoteBoard.h"
#include "app/views/browsing-views/NoteList.h"
#include "app/views/detail-pane/NoteDetail.h"
#include "app/views/note-reader/NoteReader.h"
#include "app/views/note-view/NoteImages.h"
#include "app/views/organizer-views/FolderSidebar.h"

#include <QMenu>
#include <QPointer>

#include <unordered_set>

namespace pennwick {

namespace {

// A project without a name gives an empty string, so the sidebar is told of it instead of keeping
// the last name.
QString projectNameOf(AppModel& model) { return model.project().state().name().value_or(QString()); }

// The note menu of the list or the board, over the pane's window.
void showNoteMenu(AppModel& model, QWidget* pane, const std::vector<NotePath>& notes, QPoint globalPosition)
{
    // A request that names no notes opens no menu, as its entries would have nothing to act on.
    if (notes.empty())
        return;
    // The menu lives on the stack: exec returns only once it is closed, and the menu is gone when
    // this function ends.
    QMenu menu(pane->window());
    fillNoteMenu(menu, model, notes);
    menu.exec(globalPosition);
}

QWidget* makeSidebar(AppModel& model, const std::shared_ptr<std::unordered_set<FolderPath>>& openFolders,
                     QWidget* parent)
{
    auto* sidebar = new FolderSidebar(
        {model.organizer(), model.library(), model.project(), model.check(), model.commands()},
        model.search(), openFolders, parent);
    sidebar->setProjectName(projectNameOf(model));
    sidebar->setTextSize(model.preferences().values().folders);
    QObject::connect(sidebar, &FolderSidebar::folderChosen, &model, &AppModel::selectFolder);
    // The sidebar is the context of this connection, so the connection ends with it and the
    // captured pointer is not used afterwards. The name is read again from the model at each
    // change.
    QObject::connect(&model.project(), &Project::stateChanged, sidebar,
                     [&model, sidebar] { sidebar->setProjectName(projectNameOf(model)); });
    QObject::connect(&model.preferences(), &Preferences::folderTextSizeChanged, sidebar,
                     [&model, sidebar] { sidebar->setTextSize(model.preferences().values().folders); });
    return sidebar;
}

QWidget* makeNoteList(AppModel& model, QWidget* parent)
{
    auto* list = new NoteList(model.shown(), model.choice(), parent);
    QObject::connect(list, &NoteList::noteMenuRequested, list,
                     [&model, list](const std::vector<NotePath>& notes, QPoint at) { showNoteMenu(model, list, notes, at); });
    return list;
}

QWidget* makeBoard(AppModel& model, QWidget* parent)
{
    auto* board = new NoteBoard(model.board(), parent);
    QObject::connect(board, &NoteBoard::noteMenuRequested, board,
                     [&model, board](const std::vector<NotePath>& notes, QPoint at) { showNoteMenu(model, board, notes, at); });
    return board;
}

QWidget* makeReader(AppModel& model, const std::shared_ptr<NoteImages>& images, NoteDocument* document,
                    QWidget* parent)
{
    const OpenNote::State& state = model.openNote().state();
    // The folder is taken from the note open at this moment and copied into the link handler, so
    // links keep being followed from it whichever note opens later. With no note open, links are
    // followed from the root.
    const std::optional<NotePath> path =
        state.kind() == OpenNote::State::Kind::open ? std::optional<NotePath>(state.path()) : std::nullopt;
    const FolderPath folder = path ? path->folder : FolderPath::root();
    QPointer<NoteDocument> guarded(document);
    NoteReader::Handlers handlers;
    handlers.follow = [&model, folder](const QUrl& url) { return model.followLink(url, folder); };
    // The document may go before a click arrives. The guarded pointer is then null and the click
    // does nothing, where a plain pointer would dangle.
    handlers.toggleTask = [&model, guarded](std::int64_t number, std::int64_t tasks, std::optional<qsizetype> reach) {
        if (guarded)
            model.toggleTask(number, tasks, *guarded, reach);
    };
    auto* reader = new NoteReader(document, &model.project(), images, std::move(handlers), parent);
    if (path)
        reader->setFolder(path->folder);
    // The reading depends on the targets its links name alone: while a project opens, the
    // library's targets change with every part of it, and copying and comparing them all
    // each time, and reading the note again, cost the window what the project weighs.
    auto* linked = new LinkedTargets(model.library(), reader);
    // Passes on the document's current text, now and after each reload or edit, so that the
    // targets match the links as they stand.
    const auto readNames = [linked, guarded] {
        if (guarded)
            linked->setText(guarded->text());
    };
    readNames();
    QObject::connect(document, &NoteDocument::reloadsChanged, linked, readNames);
    QObject::connect(document, &NoteDocument::textEdited, linked, readNames);
    // The first targets are handed over directly, because the changed signal is connected only
    // further down and a change caused by the first readNames would not reach the reader.
    reader->setTargets(linked->targets());
    reader->setLooks(model.looks());
    QObject::connect(&model, &AppModel::looksChanged, reader, [&model, reader] { reader->setLooks(model.looks()); });
    reader->setEditing(NoteEditings::forAccess(document->access()));
    QObject::connect(linked, &LinkedTargets::changed, reader, [reader, linked] { reader->setTargets(linked->targets()); });
    return reader;
}

QWidget* makeDetail(AppModel& model, const std::shared_ptr<NoteImages>& images, QWidget* parent)
{
    // The source has to exist before the detail, which takes it by reference, so it starts without
    // a parent. Becoming the detail's child afterwards ties its life to the detail: children are
    // deleted after the detail's own destructor has run.
    auto* source = new AppNotePane(model);
    DetailViews views;
    views.images = images;
    // The inner parent hides the outer one: a reader goes under the widget named in this call, not
    // under the parent of the detail.
    views.makeReader = [&model, images](NoteDocument* document, QWidget* parent) {
        return makeReader(model, images, document, parent);
    };
    auto* detail = new NoteDetail(*source, std::move(views), parent);
    source->setParent(detail);
    QObject::connect(detail, &NoteDetail::editorRequestDone, &model, &AppModel::editorRequestDone);
    return detail;
}

}  // namespace

NotebookPanes notebookPanes(std::shared_ptr<NoteImages> images)
{
    // The expanded folders of the sidebar, kept across the sidebars made by these makers.
    auto openFolders = std::make_shared<std::unordered_set<FolderPath>>();
    NotebookPanes panes;
    // The set is captured by shared pointer, so copies of the returned makers use the same one.
    // Two sidebars made from one result share their expanded folders, while another call of
    // notebookPanes starts with an empty set.
    panes.sidebar = [openFolders](AppModel& model, QWidget* parent) { return makeSidebar(model, openFolders, parent); };
    panes.noteList = [](AppModel& model, QWidget* parent) { return makeNoteList(model, parent); };
    panes.detail = [images](AppModel& model, QWidget* parent) { return makeDetail(model, images, parent); };
    panes.board = [](AppModel& model, QWidget* parent) { return makeBoard(model, parent); };
    return panes;
}

}  // namespace pennwick
