/*
 * Builds the window's models in dependency order, wires them together and takes them down again.
 * The project, library, open note and writes come first; the organizer, the listing and the
 * follower are made over them by reference. Following a link changes the library's selection, and
 * the follower carries a selection over to the open note. Requests about today's note, renaming
 * and deleting are handed on to the organizer. Teardown stops the follower and running work before
 * closing the folder's port.
 */
#include "app/models/application/AppModel.h"

#include "app/models/application/DiskFolderOpener.h"
#include "app/models/application/OpenNoteFollower.h"
#include "app/models/browsing/MidnightClock.h"
#include "app/models/browsing/NoteBoardModel.h"
#include "app/models/browsing/NoteListChoice.h"
#include "app/models/browsing/ShownNotes.h"
#include "app/models/organizer/Organizer.h"
#include "app/models/organizer/WindowUndo.h"
#include "platform/app-log/AppLog.h"


namespace pennwick {

// `environment_` is filled first, and the initializers after it read the member because the
// parameter has been moved from. The defaults, shared store and identity are dereferenced here, so
// they must not be null.
AppModel::AppModel(Environment environment, QObject* parent)
    : QObject(parent),
      environment_(std::move(environment)),
      project_(new Project(environment_.pictures, this)),
      library_(new Library(this)),
      openNote_(new OpenNote(this)),
      writes_(new FolderWrites(this)),
      search_(new Search(this)),
      preferences_(new Preferences(environment_.reach, *environment_.defaults, *environment_.sharedStore,
                                   *environment_.identity, this)),
      check_(*project_, *library_, *writes_),
      commands_(new CommandRegistry(this)),
      undo_(std::make_unique<WindowUndo>()),
      organizer_(std::make_unique<Organizer>(*project_, *library_, *openNote_, *writes_, *preferences_, *search_, check_)),
      clock_(std::make_unique<MidnightClock>())
{
    if (!environment_.opener)
        environment_.opener = std::make_shared<DiskFolderOpener>();
    library_->setLayout(preferences_->values().openingLayout);
    organizer_->setUndo(undo_.get());
    // Takes the project name as it is now; the connection to `stateChanged` below keeps it up to
    // date.
    shown_ = std::make_unique<ShownNotes>(*library_, *search_, *preferences_, *clock_, projectName());
    choice_ = std::make_unique<NoteListChoice>(*shown_, *this);
    board_ = std::make_unique<NoteBoardModel>(*shown_, *this);
    connect(project_, &Project::stateChanged, this, [this] { shown_->setProjectName(projectName()); });
    connect(preferences_, &Preferences::looksChanged, this, &AppModel::looksChanged);
    openNoteFollower_ = std::make_unique<OpenNoteFollower>(*library_, *project_, *openNote_);
    bindCommands();
    AppLog::app(AppLog::Level::notice, QStringLiteral("launch"));
}

// The models held by raw pointer are children of this object and are deleted by the QObject base
// after this body and after the members, so the project can still be asked for its port here.
AppModel::~AppModel()
{
    // The open note stops following the selection before anything else goes.
    openNoteFollower_.reset();
    // Work still under way must not come back to models that are gone.
    lifetime_.cancel();
    // The braced list holds copies of the shared pointers, so each task stays alive through its
    // `cancel` even if the member is reset meanwhile.
    for (const auto& task : {opening_, printing_, searching_})
        if (task)
            task->cancel();
    // The folder's streams and watchers end with the window's model, not when their
    // threads next look.
    if (const auto& port = project_->port())
        port->close();
}

void AppModel::setChoosingFolder(bool choosing)
{
    if (choosing == isChoosingFolder_)
        return;
    isChoosingFolder_ = choosing;
    emit choosingFolderChanged();
}

// Does not compare with the old value: asking for the next match twice in a row may set an equal
// request, and listeners must hear of both.
void AppModel::setPendingFind(std::optional<EditorRequest::PendingFind> find)
{
    pendingFind_ = std::move(find);
    emit pendingFindChanged();
}

std::optional<NotePath> AppModel::openPath() const
{
    const auto& state = openNote_->state();
    if (state.kind() != OpenNote::State::Kind::open)
        return std::nullopt;
    return state.path();
}

// The selection is read once, when the call starts; a later selection needs another call. An empty
// note is passed on too, which shows none.
QCoro::Task<void> AppModel::openSelection()
{
    const auto note = library_->selection().shownNote(library_->layout());
    co_await openNote_->show(note, project_->port());
}

std::optional<Instant> AppModel::selectedNoteModified() const
{
    const auto note = library_->selection().shownNote(library_->layout());
    if (!note)
        return std::nullopt;
    return modifiedDate(*note);
}

std::optional<Instant> AppModel::modifiedDate(const NotePath& note) const
{
    const auto entry = library_->entry(note);
    if (!entry)
        return std::nullopt;
    return entry->modified;
}

// Only a link to a note of the project acts here, by selecting that note while the selected folder
// stays as it is. For the other kinds the caller gets the opening back and has to act on it.
LinkOpening AppModel::followLink(const QUrl& url, const FolderPath& folder)
{
    auto opening = LinkOpening::forUrl(url, folder, library_->state());
    if (opening.kind() == LinkOpening::Kind::note)
        library_->select(Selection::make(library_->selection().folder, {opening.path()}, std::nullopt));
    return opening;
}

void AppModel::setMode(NoteMode mode)
{
    // `toggleMode` only flips, so without this check asking for read mode while reading would
    // switch to editing.
    if (openNote_->mode() == mode || openNote_->state().kind() == OpenNote::State::Kind::none)
        return;
    openNote_->toggleMode();
}

QString AppModel::projectName() const { return project_->state().name().value_or(QString()); }

void AppModel::openTodaysNote(const QDateTime& now)
{
    // A time that gives no instant opens nothing.
    if (const auto instant = Instant::fromDateTime(now))
        organizer_->openTodaysNote(*instant);
}

// Only puts the question; no file is renamed by this call.
void AppModel::askToRename(const NotePath& note)
{
    if (canOrganize())
        organizer_->setQuestion(OrganizeQuestion::rename(ProjectItem::note(note)));
}

void AppModel::deleteNotes(const std::vector<NotePath>& notes)
{
    organizer_->deleteNotes({notes.begin(), notes.end()});
}

}  // namespace pennwick

#include "moc_AppModel.cpp"
