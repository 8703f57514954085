#pragma once

#include "app/models/project-folder/FolderPort.h"
#include "core/project-model/NoteEntry.h"
#include "core/text/Instant.h"

#include <QByteArray>

#include <map>
#include <mutex>
#include <optional>

namespace pennwick {

// A whole project held in memory: folders, notes with their texts, dates and colours, a
// Trash and the pictures added to notes. It answers the port as a folder on disk does,
// without a disk, a watcher or a security scope; the screenshot mode shows it.
//
// Usable from any thread. One lock guards the tree for the whole of each call, sending of
// events included, so every listener receives the events of one write together and in
// the order of the writes. A new listener gets the whole tree in one batch; a write sends
// its events to every listener before it returns. Nothing is paced, and nothing else sends.
class FixtureFolder final : public FolderPort {
public:
    // One note handed to the constructor. Its file name is the title followed by ".md".
    struct Note {
        FolderPath folder;
        QString title;
        QString text;
        int minutesAgo = 0;  // last modified this long before `now`
        NoteColor color = NoteColor::none;
        std::optional<int> createdMinutesAgo;  // none: created when last modified
    };

    // `now` is the fixture's fixed present: the notes' dates count back from it, and new
    // notes and notes whose links are rewritten take it as their date. With a refusal,
    // every write fails with it before it looks at the tree.
    FixtureFolder(QString name, const std::vector<Note>& notes, Instant now,
                  std::optional<WriteFailure> refusal = std::nullopt);
    ~FixtureFolder() override;

    // The sample project of the screenshot mode and of a first look at the window.
    static std::shared_ptr<FixtureFolder> sample(Instant now);

    Instant now() const { return now_; }
    // The items of the last reveal request.
    std::vector<ProjectItem> revealedItems() const;

    QString name() const override { return name_; }
    EventStream<LibraryEvent> events() override;
    // Nothing to let go of: streams stay open and the tree stays as it is.
    void close() override {}
    NoteSource source(const NotePath& note) const override;

    PortWrite<NoteEntry> createNote(FolderPath folder, QString title, NoteNaming naming, CancelToken cancel) override;
    PortWrite<FolderPath> createFolder(FolderPath parent, QString name, CancelToken cancel) override;
    // The note map drives pictures on disk; in memory pictures stay where they are.
    PortWrite<void> relocate(std::unordered_map<ProjectItem, ProjectItem> moves,
                             std::unordered_map<NotePath, NotePath> noteMoves, std::optional<LinkRewriting> links,
                             CancelToken cancel) override;
    PortWrite<std::vector<TrashedItem>> trash(std::vector<ProjectItem> items, CancelToken cancel) override;
    PortWrite<void> putBack(std::vector<TrashedItem> items, CancelToken cancel) override;
    PortWrite<void> deleteNow(std::vector<ProjectItem> items, CancelToken cancel) override;
    PortWrite<void> emptyTrash(CancelToken cancel) override;
    PortWrite<void> setColor(NoteColor color, std::unordered_set<NotePath> notes, CancelToken cancel) override;
    // Records the items and shows nothing.
    void reveal(std::vector<ProjectItem> items) override;
    QCoro::Task<SearchHits> search(SearchQuery query, std::unordered_set<NotePath> notes, CancelToken cancel) override;
    // Nothing is ever decoded: always unreadable.
    QCoro::Task<ImageThumbnail> thumbnail(ImageFile image, int pixels) override;
    // Pasted bytes are kept as they are (no conversion, no pixel limit); a dropped file is
    // not read, and an empty picture stands for it.
    PortWrite<QString> addImage(NewImage image, NotePath note, CancelToken cancel) override;

    struct Stored {
        QString text;
        Instant modified;
        Instant created;
        NoteColor color = NoteColor::none;
    };
    struct Tree;

private:
    template <typename T>
    using Result = Expected<T, WriteFailure>;
    class Write;

    // The frame of every write: the refusal, then the work under the lock, then the events
    // it gathered, sent also when it failed partway.
    template <typename T, typename Work>
    Result<T> write(Work&& work);

    QString name_;
    Instant now_;
    std::optional<WriteFailure> refusal_;
    mutable std::mutex treeMutex_;
    std::unique_ptr<Tree> tree_;
    mutable std::mutex revealedMutex_;
    std::vector<ProjectItem> revealed_;
};

}  // namespace pennwick
