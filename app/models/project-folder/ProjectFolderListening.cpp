#include "app/models/project-folder/ProjectFolder.h"

#include "app/models/project-folder/ListenerLink.h"

#include "core/project-model/FolderReading.h"
#include "core/project-model/NoteFile.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"
#include "platform/rooted-fs/LocalFileSystem.h"

#include <algorithm>
#include <utility>

#include <unordered_map>

namespace pennwick {

// The spellings the project shows, for the paths that one batch of changes names: each
// folder is listed once per batch, however many of its items changed.
class PathSpellings {
public:
    explicit PathSpellings(RootedFolder& folder) : folder_(folder) {}

    // The shown spelling of the folder at every level; none when some level is gone. On
    // a file system that ignores letter case, a name that changed only in case is gone.
    std::optional<FolderPath> folder(const FolderPath& path)
    {
        FolderPath shown;
        for (const QString& component : path.components) {
            const auto name = item(shown, component);
            if (!name)
                return std::nullopt;
            shown = shown.appending(*name);
        }
        return shown;
    }

    std::optional<QString> item(const FolderPath& parent, const QString& name)
    {
        auto found = names_.find(parent);
        if (found == names_.end()) {
            const auto listed = folder_.names(RootedPath(parent.components));
            found = names_.emplace(parent, listed ? listed->names : QStringList()).first;
        }
        return FolderReader::shownSpelling(found->second, name);
    }

    // Whether another name in the folder differs from `name` only in normalization.
    bool hasTwin(const FolderPath& parent, const QString& name)
    {
        if (!item(parent, name))
            return false;
        const QStringList& names = names_.at(parent);
        const QString key = text::nfc(name);
        return std::count_if(names.begin(), names.end(), [&](const QString& n) { return text::nfc(n) == key; }) > 1;
    }

private:
    RootedFolder& folder_;
    std::unordered_map<FolderPath, QStringList> names_;
};

namespace {

// A listener's watcher telling the link index of each change as the kernel tells it. On
// a file system that another machine or a user-space server changes the kernel does not
// see every change, and the index looks at every file instead.
class WatcherWitness final : public LinkWitness {
public:
    WatcherWitness(std::weak_ptr<LinkIndex> index, bool seesEverything)
        : index_(std::move(index)), seesEverything_(seesEverything)
    {
    }

    void watch(std::weak_ptr<FolderWatcher> watcher) { watcher_ = std::move(watcher); }

    void tell(const QByteArray& relative, const FolderSignals& flags) const
    {
        if (const auto index = index_.lock())
            index->told(this, relative, flags);
    }

    std::optional<std::vector<FolderPath>> catchUp() override
    {
        const auto watcher = watcher_.lock();
        if (!watcher || !seesEverything_)
            return std::nullopt;
        const auto polled = watcher->catchUp();
        if (!polled)
            return std::nullopt;
        std::vector<FolderPath> folders;
        for (const QByteArray& relative : *polled) {
            const std::optional<QString> path = utf8::decode(relative);
            if (!path)
                return std::nullopt;
            folders.emplace_back(path->isEmpty() ? QStringList() : path->split(u'/'));
        }
        return folders;
    }

    bool isTelling() const override
    {
        const auto watcher = watcher_.lock();
        return watcher && watcher->isRunning();
    }

private:
    std::weak_ptr<LinkIndex> index_;
    std::weak_ptr<FolderWatcher> watcher_;
    const bool seesEverything_;
};

}  // namespace

void ProjectFolder::readAndWatch(const StreamContinuation<LibraryEvent>& out, const std::shared_ptr<ListenerLink>& listening)
{
    if (listening->cancel.isCancelled()) {
        out.finish();
        return;
    }
    // The watcher first, so what changes while the tree is read waits in its stream: on the
    // top folder at once, and on each folder below before the read lists it, while the
    // watcher's own walk goes on beside the read instead of before it.
    WatcherOptions options = watching_;
    options.walkBeside = true;
    options.onPolling = [weak = weak_from_this()] {
        if (const auto self = weak.lock())
            self->tellPolling();
    };
    const auto witness = std::make_shared<WatcherWitness>(reader_.sharedLinkIndex(), isLocalFileSystem(canonicalRoot_));
    options.onChange = [witness](const QByteArray& relative, const FolderSignals& flags) {
        witness->tell(relative, flags);
    };
    auto started = FolderWatcher::start(canonicalRoot_, options);
    witness->watch(started.watcher);
    // Before the tree is read, so that every note read from here on is told of.
    reader_.linkIndex().offerWitness(witness);
    reader_.readTree(out, listening->cancel, [watcher = started.watcher.get()](const FolderPath& folder) {
        watcher->watchBeforeReading(folder.components.join(u'/'));
    });
    started.changes.consume(
        executor_,
        [self = shared_from_this(), out, cancel = listening->cancel](FolderWatcher::Batch batch) {
            self->performBatch(batch, out, cancel);
        },
        [out] { out.finish(); });
    listening->attach(std::move(started.watcher), std::move(started.changes));
}

void ProjectFolder::whenPolling(std::function<void()> tell)
{
    {
        const std::lock_guard lock(pollingLock_);
        if (!polling_) {
            pollingTells_.push_back(std::move(tell));
            return;
        }
    }
    tell();
}

void ProjectFolder::tellPolling()
{
    std::vector<std::function<void()>> tells;
    {
        const std::lock_guard lock(pollingLock_);
        if (std::exchange(polling_, true))
            return;
        tells.swap(pollingTells_);
    }
    for (const auto& tell : tells)
        tell();
}

void ProjectFolder::performBatch(const std::vector<FolderEvent>& batch, const StreamContinuation<LibraryEvent>& out,
                                 const CancelToken& cancel)
{
    PathSpellings spellings(*rooted_);
    for (const FolderWork& item : FolderChange::work(batch, canonicalRoot_)) {
        if (cancel.isCancelled())
            return;
        if (auto event = perform(item, spellings, cancel)) {
            reader_.linkIndex().forgetGone(*event);
            out.yield(std::move(*event));
        }
    }
}

std::optional<LibraryEvent> ProjectFolder::perform(const FolderWork& item, PathSpellings& spellings,
                                                   const CancelToken& cancel)
{
    const auto readFolderAt = [&](const FolderPath& folder, bool mustBeFolder) -> LibraryEvent {
        const auto shown = spellings.folder(folder);
        if (!shown)
            return LibraryEvent::folderGone(folder);
        if (mustBeFolder) {
            const auto facts = rooted_->facts(RootedPath(shown->components));
            if (!facts || !facts->isDirectory)
                return LibraryEvent::folderGone(folder);
        }
        return LibraryEvent::batch(reader_.readSubtree(*shown, cancel));
    };

    switch (item.kind()) {
    case FolderWork::Kind::rescan:
        if (!isPlainPath(item.folder()))
            return std::nullopt;
        return readFolderAt(item.folder(), false);
    case FolderWork::Kind::checkFolder:
        if (!isPlainPath(item.folder()))
            return std::nullopt;
        return readFolderAt(item.folder(), true);
    case FolderWork::Kind::checkNote: {
        const NotePath note = item.notePath();
        if (!isPlainPath(note.folder))
            return std::nullopt;
        if (const auto folder = spellings.folder(note.folder)) {
            // Twins coming or going change what the folder leaves out: it is read whole.
            if (reader_.hasClashes(*folder) || spellings.hasTwin(*folder, note.filename)) {
                const auto contents = reader_.readFolder(*folder);
                return contents ? LibraryEvent::folderRead(*folder, *contents)
                                : FolderReading::failureEvent(*folder, contents.error());
            }
            if (const auto name = spellings.item(*folder, note.filename))
                if (auto entry = reader_.readNote(NotePath(*folder, *name)))
                    return LibraryEvent::noteRead(std::move(*entry));
        }
        return LibraryEvent::noteGone(note);
    }
    case FolderWork::Kind::checkImage: {
        const ImageFile image = item.image();
        if (!isPlainPath(image.folder))
            return std::nullopt;
        if (const auto folder = spellings.folder(image.folder))
            if (const auto name = spellings.item(*folder, image.filename)) {
                const auto facts = rooted_->facts(RootedPath(folder->components + QStringList{*name}));
                const ItemFacts kind{.isDirectory = facts && facts->isDirectory,
                                     .isRegularFile = facts && facts->isRegularFile,
                                     .isSymbolicLink = facts && facts->isSymbolicLink};
                if (facts && ItemKinds::forEntry(*name, kind) == ItemKind::image)
                    return LibraryEvent::imageRead(ImageFile(*folder, *name));
            }
        return LibraryEvent::imageGone(image);
    }
    case FolderWork::Kind::checkRoot:
        return checkRoot(cancel);
    case FolderWork::Kind::readTrash:
        return LibraryEvent::trashRead(reader_.readTrash(cancel));
    }
    return std::nullopt;
}

LibraryEvent ProjectFolder::checkRoot(const CancelToken& cancel)
{
    std::vector<LibraryEvent> events = reader_.readSubtree(FolderPath::root(), cancel);
    const bool failed = std::any_of(events.begin(), events.end(),
                                    [](const LibraryEvent& e) { return e.kind() == LibraryEvent::Kind::failed; });
    if (!failed) {
        events.push_back(LibraryEvent::trashRead(reader_.readTrash(cancel)));
        events.push_back(LibraryEvent::loaded());
    }
    return LibraryEvent::batch(std::move(events));
}

// Events below a link, which the tree never shows, are passed over; an ancestor that
// cannot be looked at is passed over too.
bool ProjectFolder::isPlainPath(const FolderPath& folder) const
{
    for (const FolderPath& ancestor : folder.ancestors()) {
        if (ancestor.isRoot())
            continue;
        const auto facts = rooted_->facts(RootedPath(ancestor.components));
        if (facts && facts->isSymbolicLink)
            return false;
    }
    return true;
}

}  // namespace pennwick
