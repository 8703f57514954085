#pragma once

#include "core/text/Expected.h"
#include "platform/file-error/ErrnoErrors.h"
#include "platform/rooted-fs/Descriptor.h"
#include "platform/rooted-fs/EntryFacts.h"
#include "platform/rooted-fs/FileFaults.h"
#include "platform/rooted-fs/RootedPath.h"

#include <QByteArrayView>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace pennwick {

template <typename T>
using FileResult = Expected<T, PlatformError>;

// How paths below the root are resolved: by the kernel in one call, or one component at
// a time (kernels before 5.6, and tests of that way).
enum class Resolution { kernel, walk };

// A project folder held open, through which every access to the files below it goes.
// Each path is opened beneath the root without following a symbolic link anywhere, so
// no name inside the project can lead out of it; a name is never replaced unless the
// operation says it replaces. Usable from any thread.
class RootedFolder {
public:
    static FileResult<std::shared_ptr<RootedFolder>> open(const QString& path, Resolution resolution = Resolution::kernel);

    const QString& canonicalPath() const { return canonical_; }
    // Whether the folder's path still leads to the folder held open: false once it was
    // deleted, moved away or unmounted, when reading through the path would fail.
    bool isInPlace() const;
    // For tests: makes chosen steps fail with a chosen errno.
    void setFaults(FileFaults faults);

    // Reading. An item's facts; a folder's names and its entries with their facts (an
    // entry whose facts cannot be read is left out); a regular file's bytes, refused as
    // too large above `cap` before any byte is read; its first `length` bytes. A file is
    // opened without waiting, so a pipe or device named like a note is refused at once.
    FileResult<EntryFacts> facts(const RootedPath& path) const;
    // The facts the kernel keeps of an item (no attributes, no birth time), looked up by
    // its whole path at once: only to tell whether a file changed since it was read, and
    // never to reach it, for a link on the way is followed.
    std::optional<EntryFacts> plainFacts(const RootedPath& path) const;
    FileResult<FolderNames> names(const RootedPath& folder) const;
    FileResult<std::vector<FolderEntry>> entries(const RootedPath& folder) const;
    // The same, with the first `length` bytes of each regular file whose name `wanted`
    // accepts, read through the descriptor its facts come from: one open per file.
    FileResult<std::vector<FolderEntry>> entries(const RootedPath& folder, qint64 length,
                                                 const std::function<bool(QStringView name)>& wanted) const;
    // The same, the folder listed at once and its entries read one by one when asked for,
    // by any number of threads at once: a large folder is read in parallel, and no more of
    // it is held than its reader keeps.
    class ListedFolder;
    FileResult<ListedFolder> listFolder(const RootedPath& folder) const;
    FileResult<FileContents> read(const RootedPath& path, qint64 cap) const;
    // The bytes alone, refused alike, with no more calls than the reading needs: opened in
    // one call from the project folder (never through a link), measured, read, closed. For
    // reading every note of a project, as a search does.
    FileResult<QByteArray> readBytes(const RootedPath& path, qint64 cap) const;
    FileResult<QByteArray> readPrefix(const RootedPath& path, qsizetype length) const;
    // A regular file opened for reading, for a reader that takes only what it needs.
    FileResult<Descriptor> openForReading(const RootedPath& path) const;
    // Whether this process may write the item (false when that cannot be told).
    bool isWritable(const RootedPath& path) const;

    // Writing. A new file that fails when the name is taken, appearing whole;
    FileResult<void> createFile(const RootedPath& path, QByteArrayView bytes) const;
    // one folder, whose parent must exist; every missing folder down to the path;
    FileResult<void> makeFolder(const RootedPath& path) const;
    FileResult<void> makeFolders(const RootedPath& path) const;
    // a move that fails when the target name is taken and never copies across devices;
    FileResult<void> move(const RootedPath& from, const RootedPath& to) const;
    // a copy of a regular file that fails when the target name is taken;
    FileResult<void> copyFile(const RootedPath& from, const RootedPath& to) const;
    // the file's whole content replaced at once, keeping its mode, owner, extended
    // attributes and creation date; on failure the old file stays as it was and nothing
    // else is left behind. A missing file is created. A file with other names (hard
    // links) is rewritten in place, so that they all keep showing it: its old bytes wait
    // in a hidden copy beside it until the new ones are on the disk.
    FileResult<void> replaceFile(const RootedPath& path, QByteArrayView bytes) const;
    // The same, only while the name still holds the version `read` describes (its device,
    // inode, size, modification and status-change times, looked at just before the new
    // content takes the name), or, for none, while the name is still free: a version
    // another program wrote meanwhile stays, and the replacement fails with the
    // file-has-changed error (`isChangedMeanwhile`). Gives the facts of the file as written.
    FileResult<EntryFacts> replaceFileIfUnchanged(const RootedPath& path, QByteArrayView bytes,
                                                  const std::optional<EntryFacts>& read) const;
    static bool isChangedMeanwhile(const PlatformError& error);
    // an empty folder removed; an item removed with everything in it, never following a
    // link and never entering another mounted file system;
    FileResult<void> removeEmptyFolder(const RootedPath& path) const;
    FileResult<void> removeItem(const RootedPath& path) const;
    // a file removed, or a link (never what it points to); a folder is refused;
    FileResult<void> removeFile(const RootedPath& path) const;
    // the note's label number (0-7), content and modification date untouched.
    FileResult<void> setLabel(const RootedPath& path, int number) const;

    // Removes what interrupted saves left in the folder: regular files of exactly the
    // saves' temporary name that no save, of this process or another, is writing (a save
    // holds a lock on its file; where locks are not kept, files that have not changed for
    // a while). The copy of a file with several links that a rewrite left (see
    // replaceFile) goes once its file holds the old or the new bytes whole; a file cut
    // short gets the old bytes back from it first. Returns how many went.
    int removeLeftoverSaves(const RootedPath& folder) const;
    // Whether a name is one of the saves' temporary names.
    static bool isSaveLeftoverName(QByteArrayView name);

    ~RootedFolder() = default;
    RootedFolder(const RootedFolder&) = delete;
    RootedFolder& operator=(const RootedFolder&) = delete;

private:
    struct Parent {
        Descriptor folder;
        QByteArray name;
    };

    struct Listing {
        Descriptor folder;
        std::vector<std::pair<QByteArray, unsigned char>> names;  // with their dirent types
    };

    RootedFolder(Descriptor root, QString canonical, Resolution resolution);
    FileResult<Listing> list(const RootedPath& folder) const;

public:
    class ListedFolder {
    public:
        std::size_t size() const { return listing_.names.size(); }
        // The entry at `index`, as `entries` gives it, but for the first bytes of a file
        // `wanted` accepts, which are read into `buffer`, as many as it holds, and not
        // copied: a folder's notes are read one after another through one buffer. None
        // when its name is not text or its facts cannot be read.
        std::optional<ListedEntry> entry(std::size_t index, std::span<char> buffer,
                                         const std::function<bool(QStringView name)>& wanted) const;

    private:
        friend class RootedFolder;
        ListedFolder(const RootedFolder& owner, RootedPath path, Listing listing)
            : owner_(&owner), path_(std::move(path)), listing_(std::move(listing))
        {
        }
        const RootedFolder* owner_;
        RootedPath path_;
        Listing listing_;
    };

private:

    int fault(FileStep step, const RootedPath& path) const;
    FileResult<Descriptor> openFolder(const RootedPath& path, ErrnoErrors::Operation op) const;
    FileResult<Parent> openParent(const RootedPath& path, ErrnoErrors::Operation op) const;
    FileResult<Descriptor> openRegular(const Parent& parent, const RootedPath& path, ErrnoErrors::Operation op) const;
    int openBeneath(const std::vector<QByteArray>& components, int flags) const;
    FileResult<void> moveNoReplace(int fromFolder, const QByteArray& fromName, int toFolder, const QByteArray& toName,
                                   const RootedPath& to) const;
    FileResult<void> removeContents(int folder, const RootedPath& path) const;
    // Without an expectation the name is replaced whatever it holds.
    FileResult<EntryFacts> replace(const RootedPath& path, QByteArrayView bytes,
                                   const std::optional<EntryFacts>* expected) const;
    // The rewrite through the file's own inode, for a file with several links: none when
    // `unchanged`, asked just before the file is cut, finds another version in its place.
    FileResult<std::optional<EntryFacts>> rewriteLinked(int folder, const QByteArray& name, int old,
                                                        QByteArrayView bytes, const RootedPath& path,
                                                        const std::function<bool()>& unchanged) const;
    // What to do with a rewrite's copy found in the folder that no rewrite holds: true when
    // it went.
    bool settleLinkCopy(int folder, const QByteArray& name, int copy) const;
    static bool isLinkCopyName(QByteArrayView name);

    Descriptor root_;
    QString canonical_;
    Resolution resolution_;
    mutable std::mutex faultsLock_;
    std::shared_ptr<const FileFaults> faults_;
    // Whether faults were ever set: without them, as always outside tests, no step pays
    // for the lock or the path it would be asked about.
    std::atomic<bool> faulty_{false};
};

}  // namespace pennwick
