#include "app/models/project-folder/FolderReader.h"

#include "app/models/project-folder/FolderReadAhead.h"
#include "app/models/project-folder/RootedPaths.h"

#include "core/organizing/ProjectTrash.h"
#include "core/project-model/FolderReading.h"
#include "core/project-model/NoteFile.h"
#include "core/text/Text.h"
#include "platform/app-log/AppLog.h"
#include "platform/execution/SharedWork.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <new>
#include <unordered_map>

namespace pennwick {

namespace {

Instant now()
{
    return Instant::fromNanoseconds(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

std::int64_t wholeMilliseconds(Duration d) { return d.nanoseconds / 1'000'000; }

ItemFacts itemFacts(const EntryFacts& facts)
{
    return ItemFacts{.isDirectory = facts.isDirectory, .isRegularFile = facts.isRegularFile, .isPackage = false,
                     .isSymbolicLink = facts.isSymbolicLink};
}

// An array whose items are made where they are first written, each by the thread that
// fills it: one made whole beforehand cost the thread that made it a fresh page for every
// few items, one after another, before any other thread could start. Every item must be
// made before the array goes.
template <typename T>
class MadeInPlace {
public:
    explicit MadeInPlace(std::size_t size)
        : items_(static_cast<T*>(::operator new(size * sizeof(T), std::align_val_t(alignof(T))))), size_(size)
    {
    }
    ~MadeInPlace()
    {
        std::destroy_n(items_, size_);
        ::operator delete(items_, std::align_val_t(alignof(T)));
    }
    MadeInPlace(const MadeInPlace&) = delete;
    MadeInPlace& operator=(const MadeInPlace&) = delete;

    T& make(std::size_t index) { return *std::construct_at(items_ + index); }
    std::size_t size() const { return size_; }
    T* begin() { return items_; }
    T* end() { return items_ + size_; }

private:
    T* items_;
    std::size_t size_;
};

}  // namespace

bool isShownTwin(const QString& name, const QString& other)
{
    const bool composed = text::nfc(name) == name;
    if (composed != (text::nfc(other) == other))
        return composed;
    return text::compareScalars(name, other) < 0;
}

std::optional<QString> FolderReader::shownSpelling(const QStringList& names, const QString& name)
{
    const QString key = text::nfc(name);
    std::optional<QString> shown;
    for (const QString& candidate : names)
        if (text::nfc(candidate) == key && (!shown || isShownTwin(candidate, *shown)))
            shown = candidate;
    return shown;
}

void FolderReader::logClash(const FolderPath& folder, const QString& shown, const QString& left)
{
    const QString key = folder.appending(left).description();
    if (!clashesLogged_.insert(key).second)
        return;
    AppLog::app(AppLog::Level::notice,
                AppLog::format(u"names differ only in normalization: %{public}s shown, %{public}s left out",
                               {folder.appending(shown).description(), key}));
}

Expected<FolderContents, LibraryFailure> FolderReader::readFolder(const FolderPath& path)
{
    return settle(path, list(*folder_, path, {}, links_.get()));
}

Expected<FolderContents, LibraryFailure> FolderReader::settle(const FolderPath& path, FolderScan listing)
{
    if (listing.hasLeftovers)
        folder_->removeLeftoverSaves(rooted(path));
    for (const auto& [shown, left] : listing.clashes)
        logClash(path, shown, left);
    if (listing.clashes.empty())
        clashFolders_.erase(path);
    else if (listing.contents)
        clashFolders_.insert(path);
    return std::move(listing.contents);
}

FolderScan FolderReader::list(const RootedFolder& folder, const FolderPath& path, const NotesSoFar& soFar,
                              LinkIndex* links)
{
    FolderScan listing;
    if (path.isRoot() && !folder.isInPlace())
        return listing;
    // Before any note's facts are read: a change the watching cannot tell of falls after.
    const std::uint64_t epoch = links ? links->epoch() : 0;
    auto listed = folder.listFolder(rooted(path));
    if (!listed) {
        const PlatformError& error = listed.error();
        listing.contents = Unexpected(
            FolderReading::failure(error.domain == FileError::domain() ? error.code : FileError::fileReadUnknown));
        return listing;
    }

    // Each entry is made into what the project keeps of it as soon as it is read: a
    // note's first bytes (through the descriptor its facts were read from) become its
    // preview at once, so only the few being read are held, whatever the folder's size.
    // A large folder is read a piece at a time by several threads, each making the items
    // of its piece.
    struct Read {
        QString name;
        ItemKind kind;
        bool composed;  // the name is in NFC already
        std::optional<NoteEntry> note;
    };
    MadeInPlace<std::optional<Read>> reads(listed->size());
    std::vector<char> leftovers(listed->size(), 0);
    const auto isNote = [](QStringView name) { return NoteFile::isNote(name); };
    const auto readPiece = [&](std::size_t begin, std::size_t end) {
        // Each note's first bytes are made into its preview before the next note's are read
        // over them.
        char prefix[NotePrefix::length];
        for (std::size_t i = begin; i < end; ++i) {
            std::optional<Read>& read = reads.make(i);
            std::optional<ListedEntry> entry = listed->entry(i, prefix, isNote);
            if (!entry)
                continue;
            if (entry->name.startsWith(u'.') && RootedFolder::isSaveLeftoverName(entry->name.toUtf8()))
                leftovers[i] = 1;
            const std::optional<ItemKind> kind = ItemKinds::forEntry(entry->name, itemFacts(entry->facts));
            if (!kind)
                continue;
            std::optional<NoteEntry> note;
            if (*kind == ItemKind::note) {
                const NotePath notePath(path, entry->name);
                note = noteEntry(notePath, entry->facts, entry->prefix);
                if (links)
                    links->record(notePath, entry->facts, entry->prefix.value_or(QByteArrayView()), epoch);
            }
            const bool composed = text::isNfc(entry->name);
            read = Read{std::move(entry->name), *kind, composed, std::move(note)};
        }
    };
    constexpr std::size_t piece = 64;
    // A large folder is read in runs that grow, the notes of each handed on as soon as it
    // is read: the first rows show after a few hundred notes rather than after them all,
    // and later runs are long enough that each costs the listener one turn among many notes.
    constexpr std::size_t streamedAbove = 1024;
    constexpr std::size_t firstRun = 256;
    constexpr std::size_t longestRun = 16384;
    const std::size_t runs = soFar && reads.size() > streamedAbove ? firstRun : reads.size();
    for (std::size_t begin = 0, run = runs; begin < reads.size(); run = std::min(run * 2, longestRun)) {
        const std::size_t end = std::min(reads.size(), begin + run);
        shareWork(end - begin, piece, helpersFor(end - begin, piece),
                  [&](std::size_t from, std::size_t to) { readPiece(begin + from, begin + to); });
        if (runs < reads.size()) {
            std::vector<NoteEntry> notes;
            for (std::size_t i = begin; i < end; ++i)
                if (const std::optional<Read>& read = reads.begin()[i]; read && read->note && read->composed)
                    notes.push_back(*read->note);
            if (!notes.empty())
                soFar(std::move(notes));
        }
        begin = end;
    }
    listing.hasLeftovers = std::find(leftovers.begin(), leftovers.end(), 1) != leftovers.end();

    std::vector<Read*> items;
    items.reserve(reads.size());
    bool composedNames = true;
    for (std::optional<Read>& read : reads) {
        if (!read)
            continue;
        composedNames = composedNames && read->composed;
        items.push_back(&*read);
    }

    // Two names in composed form are one name in the project only when they are the
    // same name, which a folder cannot hold twice: only a folder with a name in another
    // form can have twins, and any other is spared normalizing and hashing every name.
    if (!composedNames) {
        // One item for every set of names that are one name in the project.
        std::unordered_map<QString, std::size_t> byName;
        std::vector<bool> left(items.size(), false);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const QString& name = items[i]->name;
            const auto [at, isNew] = byName.emplace(text::nfc(name), i);
            if (isNew)
                continue;
            const QString& other = items[at->second]->name;
            if (isShownTwin(name, other)) {
                left[at->second] = true;
                listing.clashes.emplace_back(name, other);
                at->second = i;
            } else {
                left[i] = true;
                listing.clashes.emplace_back(other, name);
            }
        }
        std::vector<Read*> shown;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (!left[i])
                shown.push_back(items[i]);
        items.swap(shown);
    }

    FolderContents contents;
    for (const auto& [shown, left] : listing.clashes)
        contents.leftOut.append(left);
    contents.notes.reserve(items.size());
    for (Read* item : items) {
        switch (item->kind) {
        case ItemKind::folder:
            contents.folders.append(item->name);
            break;
        case ItemKind::image:
            contents.images.emplace_back(path, item->name);
            break;
        case ItemKind::note:
            contents.notes.push_back(std::move(*item->note));
            break;
        }
    }
    listing.contents = std::move(contents);
    return listing;
}

NoteEntry FolderReader::noteEntry(const NotePath& path, const EntryFacts& facts, std::optional<QByteArrayView> bytes)
{
    return NoteEntry(path, facts.modified, facts.created, NotePrefix::preview(CloudCopy::local, bytes, path.title()),
                     NoteColors::fromLabel(facts.label));
}

std::optional<NoteEntry> FolderReader::readNote(const NotePath& note) const
{
    const std::uint64_t epoch = links_->epoch();
    const auto facts = folder_->facts(rooted(note));
    if (!facts || ItemKinds::forEntry(note.filename, itemFacts(*facts)) != ItemKind::note)
        return std::nullopt;
    const auto bytes = folder_->readPrefix(rooted(note), NotePrefix::length);
    links_->record(note, *facts, bytes ? QByteArrayView(*bytes) : QByteArrayView(), epoch);
    return noteEntry(note, *facts, bytes ? std::optional<QByteArrayView>(*bytes) : std::nullopt);
}

std::vector<LibraryEvent> FolderReader::readSubtree(const FolderPath& start, const CancelToken& cancel,
                                                    const std::function<void(const LibraryEvent&)>& action,
                                                    const BeforeReading& beforeReading)
{
    std::vector<LibraryEvent> events;
    walk(start, cancel, [&](LibraryEvent&& event) {
        events.push_back(std::move(event));
        if (action)
            action(events.back());
    }, beforeReading);
    return events;
}

void FolderReader::walk(const FolderPath& start, const CancelToken& cancel,
                        const std::function<void(LibraryEvent&&)>& take, const BeforeReading& beforeReading,
                        bool streaming)
{
    bool streamed = false;  // the folder being read gave notes before its listing
    const NotesSoFar soFar = !streaming ? NotesSoFar() : [&](std::vector<NoteEntry>&& notes) {
        streamed = true;
        std::vector<LibraryEvent> reads;
        reads.reserve(notes.size());
        for (NoteEntry& note : notes)
            reads.push_back(LibraryEvent::noteRead(std::move(note)));
        take(LibraryEvent::batch(std::move(reads)));
    };
    std::vector<FolderPath> queue{start};
    FolderReadAhead ahead([folder = folder_, links = links_](const FolderPath& path, const NotesSoFar& soFar) {
        return list(*folder, path, soFar, links.get());
    }, cancel);
    const auto readLater = [&](const FolderPath& folder) {
        if (beforeReading)
            beforeReading(folder);
        ahead.add(folder);
    };
    readLater(start);
    for (std::size_t position = 0; position < queue.size() && !cancel.isCancelled(); ++position) {
        const FolderPath folder = queue[position];
        streamed = false;
        auto result = settle(folder, ahead.next(soFar));
        if (result)
            for (const QString& name : result->folders) {
                queue.push_back(folder.appending(name));
                readLater(queue.back());
            }
        // The notes given before come again with the listing only as its names: putting
        // each a second time would cost the listener as much as the first. The few whose
        // names are not composed were not given, and follow it.
        if (streamed && result) {
            std::vector<LibraryEvent> rest;
            for (const NoteEntry& note : result->notes)
                if (!text::isNfc(note.path.filename))
                    rest.push_back(LibraryEvent::noteRead(note));
            rest.insert(rest.begin(), LibraryEvent::folderReadAfterItsNotes(folder, std::move(*result)));
            take(LibraryEvent::batch(std::move(rest)));
            continue;
        }
        // The contents move into the event: a copy would cost the walk every note's entry.
        const bool read = result.hasValue();
        take(read ? LibraryEvent::folderRead(folder, std::move(*result))
                  : FolderReading::failureEvent(folder, result.error()));
        if (folder.isRoot() && !read)
            break;
    }
}

TrashContents FolderReader::readTrash(const CancelToken& cancel, const BeforeReading& beforeReading)
{
    // Only a plain folder is read as the trash: never a link or a file named so.
    const auto facts = folder_->facts(rooted(ProjectTrash::folder()));
    if (facts && (!facts->isDirectory || facts->isSymbolicLink))
        return TrashContents::empty();
    TrashContents trash;
    for (const LibraryEvent& event : readSubtree(ProjectTrash::folder(), cancel, {}, beforeReading)) {
        if (event.kind() != LibraryEvent::Kind::folderRead)
            continue;
        if (event.folder() != ProjectTrash::folder())
            trash.folders.insert(event.folder());
        const auto& notes = event.contents().notes;
        trash.notes.insert(trash.notes.end(), notes.begin(), notes.end());
    }
    return trash;
}

void FolderReader::readTree(const StreamContinuation<LibraryEvent>& out, const CancelToken& cancel,
                            const BeforeReading& beforeReading)
{
    const Instant start = now();
    std::vector<Instant> sentAt;
    ReadingPace::Pending pending(start);
    const auto send = [&](LibraryEvent batch) {
        out.yield(std::move(batch));
        sentAt.push_back(now());
    };
    std::int64_t folders = 0;
    std::int64_t notes = 0;
    bool failed = false;
    // Each event moves on into the pending batch: a flat folder's one event holds every
    // note of the project, and a copy would cost the walk all of them once more.
    const auto count = [&](const LibraryEvent& event) {
        if (event.kind() == LibraryEvent::Kind::folderRead) {
            ++folders;
            notes += static_cast<std::int64_t>(event.contents().notes.size());
        }
    };
    walk(FolderPath::root(), cancel, [&](LibraryEvent&& event) {
        if (event.kind() == LibraryEvent::Kind::batch)
            std::for_each(event.events().begin(), event.events().end(), count);
        else
            count(event);
        failed = failed || event.kind() == LibraryEvent::Kind::failed;
        if (auto batch = pending.add(std::move(event), now()))
            send(std::move(*batch));
    }, beforeReading, true);
    std::optional<LibraryEvent> last;
    if (!failed) {
        // Whatever is pending travels with the trash and the end of the read.
        std::vector<LibraryEvent> closing = pending.take();
        closing.push_back(LibraryEvent::trashRead(readTrash(cancel, beforeReading)));
        closing.push_back(LibraryEvent::loaded());
        last = LibraryEvent::batch(std::move(closing));
        sentAt.push_back(now());
    }
    // A read given up (the listener left, the folder closed, the program ending) read
    // nothing worth a line, and may be running while the program's statics go away.
    if (cancel.isCancelled())
        return;
    // The line is written before the last part leaves, so whoever has seen `loaded` can
    // find it in the log.
    const auto since = [&](std::optional<Instant> at) { return wholeMilliseconds(at.value_or(start) - start); };
    AppLog::app(AppLog::Level::notice,
                AppLog::format(u"folder read: %{public}ld folders, %{public}ld notes, %{public}ld parts, "
                               u"first in %{public}ld ms, all in %{public}ld ms",
                               {folders, notes, static_cast<std::int64_t>(sentAt.size()),
                                since(sentAt.empty() ? std::nullopt : std::optional(sentAt.front())),
                                since(sentAt.empty() ? std::nullopt : std::optional(sentAt.back()))}));
    if (last)
        out.yield(std::move(*last));
}

}  // namespace pennwick
