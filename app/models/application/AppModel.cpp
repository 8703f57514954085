#include "app/models/application/AppModel.h"

#include "platform/app-log/AppLog.h"

#include <QCoreApplication>

namespace pennwick {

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
      libraryFacts_(*library_),
      check_(*project_, libraryFacts_, *writes_),
      commands_(new CommandRegistry(this))
{
    if (!environment_.opener)
        environment_.opener = std::make_shared<DiskFolderOpener>();
    library_->setLayout(preferences_->values().openingLayout);
    bindCommands();
    AppLog::app(AppLog::Level::notice, QStringLiteral("launch"));
}

AppModel::~AppModel()
{
    // Work still under way must not come back to models that are gone.
    lifetime_.cancel();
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

LinkOpening AppModel::followLink(const QUrl& url, const FolderPath& folder)
{
    auto opening = LinkOpening::forUrl(url, folder, library_->state());
    if (opening.kind() == LinkOpening::Kind::note)
        library_->select(Selection::make(library_->selection().folder, {opening.path()}, std::nullopt));
    return opening;
}

void AppModel::setMode(NoteMode mode)
{
    if (openNote_->mode() == mode || openNote_->state().kind() == OpenNote::State::Kind::none)
        return;
    openNote_->toggleMode();
}

std::shared_ptr<AsyncTask> AppModel::newNote()
{
    auto port = project_->port();
    if (!port || !check_.canCreateNote())
        return nullptr;
    const FolderPath folder = library_->selection().folder.targetFolder();
    if (writes_->current())
        return nullptr;
    return writes_->start(WriteAction::createNote,
                          [this, port, folder](CancelToken cancel) -> QCoro::Task<Expected<void, WriteFailure>> {
                              const QString title = QCoreApplication::translate("AppModel", "Untitled");
                              auto created = co_await port->createNote(folder, title, NoteNaming::nextFree, cancel);
                              if (!created.hasValue())
                                  co_return Unexpected(created.error());
                              if (!cancel.isCancelled())
                                  library_->expect(
                                      AwaitedWrite::created(created->path, preferences_->values().newNoteStart));
                              co_return Expected<void, WriteFailure>();
                          });
}

}  // namespace pennwick

#include "moc_AppModel.cpp"
