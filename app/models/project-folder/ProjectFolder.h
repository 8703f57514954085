#pragma once

#include "app/models/project-folder/FolderPort.h"
#include "app/models/project-folder/FolderReader.h"
#include "app/models/project-folder/RelocationRecord.h"
#include "core/project-model/FolderWork.h"
#include "core/project-model/ProjectState.h"
#include "platform/execution/SerialExecutor.h"
#include "platform/folder-watcher/FolderWatcher.h"
#include "platform/image-codec/ImageCodec.h"
#include "platform/rooted-fs/RootedFolder.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace pennwick {

class FolderSearch;
class PathSpellings;
class Revealer;
struct DiskWriting;
struct ListenerLink;

// The project folder on disk: the FolderPort over a folder the user chose.
//
// Its reads, the work that file-system events cause and its writes run on its own serial
// executor, one at a time. Every listener (every call of events()) has its own stream,
// its own reading task on that executor and its own folder watcher: the watcher starts,
// then the tree is read and sent in paced batches, then each batch of changes is turned
// into work and the resulting events are sent. The listener registry is guarded by a
// lock; streams are finished and events yielded only after it is released.
class ProjectFolder final : public FolderPort,
                            public ThumbnailSource,
                            public std::enable_shared_from_this<ProjectFolder> {
public:
    using Opening = Expected<std::shared_ptr<ProjectFolder>, LibraryFailure>;
    struct OpenedBookmark {
        std::shared_ptr<ProjectFolder> folder;
        // New bytes when the stored ones were stale and could be made again.
        std::optional<QByteArray> refreshed;
    };
    struct BookmarkFailure {
        std::optional<QString> name;  // the folder's name when the bytes tell it
        LibraryFailure failure;
    };
    using BookmarkOpening = Expected<OpenedBookmark, BookmarkFailure>;

    // Both run their disk work on the shared pool and resume the caller on its thread.
    static QCoro::Task<Opening> open(QString path, WatcherOptions watching = {});
    static QCoro::Task<BookmarkOpening> openBookmark(QByteArray bytes);
    // The same work, on the calling thread.
    static Opening openNow(const QString& path, WatcherOptions watching = {});
    static BookmarkOpening openBookmarkNow(const QByteArray& bytes);

    ~ProjectFolder() override;

    FolderAccess access() const { return access_; }
    const QString& root() const { return root_; }
    const QString& canonicalRoot() const { return canonicalRoot_; }

    QString name() const override { return name_; }
    EventStream<LibraryEvent> events() override;
    void close() override;
    void whenPolling(std::function<void()> tell) override;
    NoteSource source(const NotePath& note) const override;

    // Sends the events of a write to every listener: one event as itself, several as one
    // batch, none not at all. Any thread.
    void broadcast(std::vector<LibraryEvent> events);

    // The item's file URL (a folder's with a trailing slash).
    QUrl url(const FolderPath& folder) const;
    QUrl url(const NotePath& note) const;
    QUrl url(const ProjectItem& item) const;

    PortWrite<NoteEntry> createNote(FolderPath folder, QString title, NoteNaming naming, CancelToken cancel) override;
    PortWrite<FolderPath> createFolder(FolderPath parent, QString name, CancelToken cancel) override;
    PortWrite<void> relocate(std::unordered_map<ProjectItem, ProjectItem> moves,
                             std::unordered_map<NotePath, NotePath> noteMoves, std::optional<LinkRewriting> links,
                             CancelToken cancel) override;
    PortWrite<std::vector<TrashedItem>> trash(std::vector<ProjectItem> items, CancelToken cancel) override;
    PortWrite<void> putBack(std::vector<TrashedItem> items, CancelToken cancel) override;
    PortWrite<void> deleteNow(std::vector<ProjectItem> items, CancelToken cancel) override;
    PortWrite<void> emptyTrash(CancelToken cancel) override;
    PortWrite<void> setColor(NoteColor color, std::unordered_set<NotePath> notes, CancelToken cancel) override;
    void reveal(std::vector<ProjectItem> items) override;
    QCoro::Task<SearchHits> search(SearchQuery query, std::unordered_set<NotePath> notes, CancelToken cancel) override;
    QCoro::Task<ImageThumbnail> thumbnail(ImageFile image, int pixels) override;
    PortWrite<QString> addImage(NewImage image, NotePath note, CancelToken cancel) override;
    std::optional<FailedWrite> takeLinksLeft() override;
    std::shared_ptr<LinkRestoration> takeRewritten() override;
    void heldLinksSaved() override;
    std::optional<std::unordered_set<ProjectItem>> takeStayed() override;
    std::shared_ptr<const ThumbnailSource> thumbnailSource() override { return shared_from_this(); }
    ImageThumbnail decodeThumbnail(const ImageFile& image, int pixels) const override;

    // The note's whole content replaced at once, keeping its label, creation date, mode
    // and other attributes; on failure the note stays as it was. On the executor.
    FileResult<void> saveText(const NotePath& note, QByteArrayView bytes) const;

    // For tests: how many listeners are registered now.
    std::size_t listenerCount() const;
    // For tests: makes chosen file steps fail, or race with the folder's own writes.
    void setFileFaults(FileFaults faults);
    // Where reveal() sends the items; the desktop's file manager unless set.
    void setRevealer(std::shared_ptr<Revealer> revealer);

private:
    ProjectFolder(QString name, FolderAccess access, QString root, std::shared_ptr<RootedFolder> folder,
                  WatcherOptions watching);

    // On the executor.
    void readAndWatch(const StreamContinuation<LibraryEvent>& out, const std::shared_ptr<ListenerLink>& listening);
    void performBatch(const std::vector<FolderEvent>& batch, const StreamContinuation<LibraryEvent>& out,
                      const CancelToken& cancel);
    std::optional<LibraryEvent> perform(const FolderWork& item, PathSpellings& spellings, const CancelToken& cancel);
    LibraryEvent checkRoot(const CancelToken& cancel);
    bool isPlainPath(const FolderPath& folder) const;
    // What the moves and the trash work with while they run.
    DiskWriting writing(const CancelToken& cancel);
    // Finishes the links of a relocation that a stopped program left, before anyone listens.
    void finishInterruptedRelocation();
    // The last relocation's record waits for its held notes; a new one is about to take
    // its place. Called with linksLeftLock_ held.
    void oweHeldRecord();
    // The same for a move to the trash or a put back.
    void finishInterruptedTrash();
    void keepLinksLeft(WriteAction action, const std::vector<NotePath>& notes);
    // A watcher found a folder it has no watch for: told once, whichever listener's.
    void tellPolling();

    // The writes' bodies, on the executor; each adds the events of what it did.
    Expected<NoteEntry, AnyError> writeNote(const FolderPath& folder, const QString& name, NoteNaming naming,
                                            std::vector<LibraryEvent>& events);
    Expected<FolderPath, AnyError> writeFolder(const FolderPath& parent, const QString& name,
                                               std::vector<LibraryEvent>& events);
    Expected<void, WriteFailure> writeLabels(NoteColor color, const std::unordered_set<NotePath>& notes,
                                             const CancelToken& cancel);
    Expected<QString, WriteFailure> storeImage(const NewImage& image, const NotePath& note);

    const QString name_;
    const FolderAccess access_;
    const QString root_;
    const QString canonicalRoot_;
    const WatcherOptions watching_;
    std::shared_ptr<RootedFolder> rooted_;
    std::shared_ptr<SerialExecutor> executor_;
    FolderReader reader_;  // the executor's
    std::shared_ptr<FolderSearch> search_;  // the executor's
    std::shared_ptr<const ImageCodec> codec_;
    const RelocationRecord record_;
    // Records of earlier relocations whose held notes never saved their new links, oldest
    // first, one a line: finished before record_'s, as those notes' files still hold the
    // links from before them.
    const RelocationRecord owedRecord_;
    const RelocationRecord trashRecord_;
    std::mutex linksLeftLock_;
    std::optional<FailedWrite> linksLeft_;
    std::shared_ptr<LinkRestoration> rewritten_;
    bool recordHeld_ = false;  // the last relocation's record waits for heldLinksSaved()
    std::optional<std::unordered_set<ProjectItem>> stayed_;
    mutable std::mutex revealing_;
    std::shared_ptr<Revealer> revealer_;

    std::mutex pollingLock_;
    bool polling_ = false;
    std::vector<std::function<void()>> pollingTells_;

    mutable std::mutex lifecycle_;
    bool isClosed_ = false;
    std::map<int, StreamContinuation<LibraryEvent>> streams_;
    int nextStream_ = 0;
};

}  // namespace pennwick
