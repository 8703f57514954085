#pragma once

#include "app/models/project-folder/LinkIndex.h"
#include "core/project-model/LibraryEvent.h"
#include "core/project-model/NoteEntry.h"
#include "core/project-model/Paths.h"
#include "core/project-model/Trash.h"
#include "core/text/Expected.h"
#include "platform/execution/CancelToken.h"
#include "platform/execution/EventStream.h"
#include "platform/rooted-fs/RootedFolder.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <unordered_set>
#include <vector>

namespace pennwick {

// What reading one folder finds. Made on any thread: making it changes nothing on disk
// and writes nothing to the log, which the reader does when it settles it, in order.
struct FolderScan {
    Expected<FolderContents, LibraryFailure> contents{Unexpected(LibraryFailure::missing)};
    bool hasLeftovers = false;             // interrupted saves lie in the folder
    std::vector<std::pair<QString, QString>> clashes;  // the name shown, the name left out
};

// Turns what lies below the project folder into library events: one folder's contents,
// one note's entry, a folder and everything below it, the trash, and the paced first
// read of the whole tree. Used on the folder's executor only.
//
// Two names in one folder that differ only in Unicode normalization are two items on
// disk but one in the project. The project shows one of them, the same one every time:
// the name already in composed form (NFC), else the first in code-point order. The other
// is left out, and the clash is logged once.
class FolderReader {
public:
    explicit FolderReader(std::shared_ptr<RootedFolder> folder) : folder_(std::move(folder)) {}

    Expected<FolderContents, LibraryFailure> readFolder(const FolderPath& path);
    // Notes of a folder still being read, handed on before the rest of it.
    using NotesSoFar = std::function<void(std::vector<NoteEntry>&&)>;
    // The reading half of readFolder, for any thread. A large folder given `soFar` hands it
    // its notes a run at a time as they are read, each only once: the notes whose names
    // are composed (NFC), which the project shows whatever else the folder holds. The
    // scan still lists every note.
    // Every note read whole goes into `links` when given.
    static FolderScan list(const RootedFolder& folder, const FolderPath& path, const NotesSoFar& soFar = {},
                           LinkIndex* links = nullptr);
    // The words of the links of the notes this reader has read.
    LinkIndex& linkIndex() const { return *links_; }
    const std::shared_ptr<LinkIndex>& sharedLinkIndex() const { return links_; }
    // None when it is not there, or not a note.
    std::optional<NoteEntry> readNote(const NotePath& note) const;
    // Called with each folder before anything lists it.
    using BeforeReading = std::function<void(const FolderPath&)>;

    // Breadth first from `start`: its read, then its subfolders' in listing order, and so
    // on; each event passes through `action` as it is made. Stops before the next folder
    // once cancelled, and after the root when the root cannot be read. The folders ahead
    // of the one being settled are read on the shared pool meanwhile.
    std::vector<LibraryEvent> readSubtree(const FolderPath& start, const CancelToken& cancel,
                                          const std::function<void(const LibraryEvent&)>& action = {},
                                          const BeforeReading& beforeReading = {});
    TrashContents readTrash(const CancelToken& cancel, const BeforeReading& beforeReading = {});
    // The first read of every listener: the root's contents alone and at once, then a batch
    // at most every 0.2 s, the last with the trash and `loaded`; a root that cannot be read
    // gives one batch with the failure.
    void readTree(const StreamContinuation<LibraryEvent>& out, const CancelToken& cancel,
                  const BeforeReading& beforeReading = {});

    // The spelling of `name` that the project shows for the item named so in `folder`
    // (itself, or its twin in another normalization); none when no such item is there.
    // `names` is the folder's listing.
    static std::optional<QString> shownSpelling(const QStringList& names, const QString& name);

    RootedFolder& folder() const { return *folder_; }

    // Whether the folder's last reading left a name out for its twin: a change of one of
    // its notes is then a change of what the folder shows and leaves out.
    bool hasClashes(const FolderPath& folder) const { return clashFolders_.contains(folder); }

private:
    // readSubtree's walk, handing each event to `take` as it is made.
    // With `streaming`, a large folder the walk reads itself first gives its notes as read in
    // batches, as they are read, and then its listing as usual.
    void walk(const FolderPath& start, const CancelToken& cancel, const std::function<void(LibraryEvent&&)>& take,
              const BeforeReading& beforeReading, bool streaming = false);
    static NoteEntry noteEntry(const NotePath& path, const EntryFacts& facts, std::optional<QByteArrayView> bytes);
    Expected<FolderContents, LibraryFailure> settle(const FolderPath& path, FolderScan listing);
    void logClash(const FolderPath& folder, const QString& shown, const QString& left);

    std::shared_ptr<RootedFolder> folder_;
    // Shared with the readers ahead, which may still finish a folder after the walk ends.
    std::shared_ptr<LinkIndex> links_ = std::make_shared<LinkIndex>();
    std::set<QString> clashesLogged_;
    std::unordered_set<FolderPath> clashFolders_;
};

// Which of two names that differ only in normalization the project shows.
bool isShownTwin(const QString& name, const QString& other);

}  // namespace pennwick
