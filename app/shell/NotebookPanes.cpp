#include "app/shell/NotebookPanes.h"

#include "app/models/application/AppModel.h"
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

// The editor's pictures, decoded on a worker thread straight from the folder on disk; the
// sample project has no picture files.
PictureDecoder decoderFor(const std::shared_ptr<FolderPort>& port)
{
    std::weak_ptr<const ThumbnailSource> source = port ? port->thumbnailSource() : nullptr;
    return [source](const ImageFile& file, int pixels) -> DecodedPicture {
        const auto open = source.lock();
        if (!open)
            return {{}, DecodedPicture::Failure::missing};
        const ImageThumbnail thumbnail = open->decodeThumbnail(file, pixels);
        switch (thumbnail.kind()) {
        case ImageThumbnail::Kind::image: return {thumbnail.picture(), std::nullopt};
        case ImageThumbnail::Kind::cloudOnly: return {{}, DecodedPicture::Failure::cloudOnly};
        case ImageThumbnail::Kind::unreadable: break;
        }
        return {{}, DecodedPicture::Failure::unreadable};
    };
}

QString projectNameOf(AppModel& model) { return model.project().state().name().value_or(QString()); }

// The note menu of the list or the board, over the pane's window.
void showNoteMenu(AppModel& model, QWidget* pane, const std::vector<NotePath>& notes, QPoint globalPosition)
{
    if (notes.empty())
        return;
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
    const std::optional<NotePath> path =
        state.kind() == OpenNote::State::Kind::open ? std::optional<NotePath>(state.path()) : std::nullopt;
    const FolderPath folder = path ? path->folder : FolderPath::root();
    QPointer<NoteDocument> guarded(document);
    NoteReader::Handlers handlers;
    handlers.follow = [&model, folder](const QUrl& url) { return model.followLink(url, folder); };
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
    const auto readNames = [linked, guarded] {
        if (guarded)
            linked->setText(guarded->text());
    };
    readNames();
    QObject::connect(document, &NoteDocument::reloadsChanged, linked, readNames);
    QObject::connect(document, &NoteDocument::textEdited, linked, readNames);
    reader->setTargets(linked->targets());
    reader->setLooks(model.looks());
    QObject::connect(&model, &AppModel::looksChanged, reader, [&model, reader] { reader->setLooks(model.looks()); });
    reader->setEditing(NoteEditings::forAccess(document->access()));
    QObject::connect(linked, &LinkedTargets::changed, reader, [reader, linked] { reader->setTargets(linked->targets()); });
    return reader;
}

// What the detail pane reads and asks, as the models are now.
DetailModel detailModel(AppModel& model, const std::shared_ptr<NoteImages>& images)
{
    DetailModel detail;
    Library& library = model.library();
    detail.openNote = &model.openNote();
    detail.selectedNotes = [&library] { return library.selection().notes.size(); };
    detail.folderIsTrash = [&library] { return !library.selection().folder.isOutsideTrash(); };
    detail.colorOf = [&library](const NotePath& note) -> std::optional<NoteColor> {
        const auto entry = library.entry(note);
        if (!entry)
            return std::nullopt;
        return entry->color;
    };
    detail.wikiTargets = [&library] { return library.wikiTargets(); };
    detail.editorRequest = [&model] { return model.editorRequest(); };
    detail.editorRequestDone = [&model](const EditorRequest& request) { model.editorRequestDone(request); };
    detail.addImages = [&model](std::vector<NewImage> added, const NotePath& note, NoteTextView::ImagesStored stored) {
        auto task = model.organizer().addImages(std::move(added), note, [stored](const QStringList& texts) {
            if (stored)
                stored(std::vector<QString>(texts.begin(), texts.end()));
        });
        return task != nullptr;
    };
    detail.followLink = [&model](const QUrl& url, const NotePath& note) { return model.followLink(url, note.folder); };
    detail.rename = [&model](const NotePath& note, const QString& name) {
        return model.organizer().rename(ProjectItem::note(note), name);
    };
    detail.project = EditorProject{images, decoderFor(model.project().port())};
    detail.looks = model.looks();
    detail.makeReader = [&model, images](NoteDocument* document, QWidget* parent) {
        return makeReader(model, images, document, parent);
    };
    return detail;
}

QWidget* makeDetail(AppModel& model, const std::shared_ptr<NoteImages>& images, QWidget* parent)
{
    auto* detail = new NoteDetail(detailModel(model, images), parent);
    const auto refresh = [detail] { detail->refresh(); };
    Library& library = model.library();
    QObject::connect(&library, &Library::selectionChanged, detail, refresh);
    QObject::connect(&library, &Library::overviewChanged, detail, refresh);
    QObject::connect(&library, &Library::trashChanged, detail, refresh);
    QObject::connect(&library, &Library::awaitingChanged, detail, refresh);
    QObject::connect(&library, &Library::wikiTargetsChanged, detail, refresh);
    // A new colour of the open note reaches the library as a change of its entry.
    QObject::connect(&library, &Library::stateChanged, detail, &NoteDetail::refreshTint);
    QObject::connect(&model, &AppModel::pendingFindChanged, detail, refresh);
    // The note's looks change the views in place; a new project, what the pane reads of it.
    QObject::connect(&model, &AppModel::looksChanged, detail, [&model, detail] { detail->setLooks(model.looks()); });
    QObject::connect(&model.project(), &Project::stateChanged, detail,
                     [&model, images, detail] { detail->setModel(detailModel(model, images)); });
    return detail;
}

}  // namespace

NotebookPanes notebookPanes(std::shared_ptr<NoteImages> images)
{
    // The expanded folders of the sidebar, kept across the sidebars made by these makers.
    auto openFolders = std::make_shared<std::unordered_set<FolderPath>>();
    NotebookPanes panes;
    panes.sidebar = [openFolders](AppModel& model, QWidget* parent) { return makeSidebar(model, openFolders, parent); };
    panes.noteList = [](AppModel& model, QWidget* parent) { return makeNoteList(model, parent); };
    panes.detail = [images](AppModel& model, QWidget* parent) { return makeDetail(model, images, parent); };
    panes.board = [](AppModel& model, QWidget* parent) { return makeBoard(model, parent); };
    return panes;
}

}  // namespace pennwick
