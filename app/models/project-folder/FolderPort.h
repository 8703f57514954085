#pragma once

#include "app/models/project-folder/ImageThumbnail.h"
#include "app/models/project-folder/NewImage.h"
#include "app/models/project-folder/NoteSource.h"
#include "app/models/project-folder/ThumbnailSource.h"
#include "core/organizing/LinkRewriting.h"
#include "core/organizing/ProjectTrash.h"
#include "core/project-model/LibraryEvent.h"
#include "core/project-model/NoteEntry.h"
#include "core/project-model/NoteName.h"
#include "core/project-model/Paths.h"
#include "core/project-model/ProjectItem.h"
#include "core/project-model/ProjectSearch.h"
#include "core/project-model/WriteAction.h"
#include "core/project-model/WriteFailure.h"
#include "core/text/Expected.h"
#include "platform/execution/CancelToken.h"
#include "platform/execution/EventStream.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pennwick {

// A write through the port: awaited on the caller's thread, it ends with the value or
// with why it failed. A failure leaves the port only as a WriteFailure.
template <typename T>
using PortWrite = QCoro::Task<Expected<T, WriteFailure>>;

// The one seam between the application's models and the project's files: the project on
// disk, or a project held in memory. Models hold "a FolderPort" and never ask which.
//
// Every member may be called from any thread at once. The synchronous ones answer at once
// and never wait for the port's own work. The asynchronous ones are coroutines: called and
// awaited on the caller's thread (the GUI thread, as a rule), they do their work where
// the port decides and resume the caller on its own thread. The caller's token is looked
// at where the work may stop early; what was done before that stays done and is reported.
// Arguments are taken by value, since a coroutine outlives its caller's references.
//
// A write reports its effect to every listener, as LibraryEvent values on their streams,
// before it returns: a listener on the caller's thread has handled them by the time the
// caller resumes, before any file-system event about the same change arrives.
class FolderPort {
public:
    virtual ~FolderPort();

    // The project's display name.
    virtual QString name() const = 0;

    // A new, independent stream for one listener: the whole project first (ending with
    // `loaded` when the tree could be read), then its changes. On a closed port that
    // closes for good, the stream is already finished.
    virtual EventStream<LibraryEvent> events() = 0;

    // Ends access to the folder and finishes every event stream.
    virtual void close() = 0;

    // Calls `tell` once, on any thread, when the port comes to look at some of the
    // project's folders on a timer because the system gives it too few watches: a change
    // there then shows up only within FolderWatcher::pollingBound. Calls it at once when
    // that happened already; never on a port that watches nothing.
    virtual void whenPolling(std::function<void()> tell) { (void)tell; }

    // Where the note's text comes from; the note is neither tested nor read here.
    virtual NoteSource source(const NotePath& note) const = 0;

    // The entry of the new note, or of the existing one when `naming` asks for it.
    virtual PortWrite<NoteEntry> createNote(FolderPath folder, QString title, NoteNaming naming, CancelToken cancel) = 0;

    // The created folder, under a free name close to the one wished for.
    virtual PortWrite<FolderPath> createFolder(FolderPath parent, QString name, CancelToken cancel) = 0;

    // The moves of one relocation step (present place to new place); `noteMoves` is the
    // whole relocation's note map (empty for a folder), which the pictures of the moving
    // notes follow; links are rewritten only when `links` is given and not deferred (a
    // port that keeps a record of a running relocation keeps it from a deferred step on).
    virtual PortWrite<void> relocate(std::unordered_map<ProjectItem, ProjectItem> moves,
                                     std::unordered_map<NotePath, NotePath> noteMoves,
                                     std::optional<LinkRewriting> links, CancelToken cancel) = 0;

    // One TrashedItem for each item moved into the trash.
    virtual PortWrite<std::vector<TrashedItem>> trash(std::vector<ProjectItem> items, CancelToken cancel) = 0;
    virtual PortWrite<void> putBack(std::vector<TrashedItem> items, CancelToken cancel) = 0;
    // Items inside the trash, deleted for good.
    virtual PortWrite<void> deleteNow(std::vector<ProjectItem> items, CancelToken cancel) = 0;
    virtual PortWrite<void> emptyTrash(CancelToken cancel) = 0;

    virtual PortWrite<void> setColor(NoteColor color, std::unordered_set<NotePath> notes, CancelToken cancel) = 0;

    // Shows the items in the file manager. Returns at once and reports nothing.
    virtual void reveal(std::vector<ProjectItem> items) = 0;

    // The notes among `notes` that match the query. Never fails: a note that cannot be
    // read is left out. A query without words, or no notes, answers at once with none.
    virtual QCoro::Task<SearchHits> search(SearchQuery query, std::unordered_set<NotePath> notes, CancelToken cancel) = 0;

    // The picture decoded for showing `pixels` wide. Never fails; several decode at once,
    // also while the folder writes.
    virtual QCoro::Task<ImageThumbnail> thumbnail(ImageFile image, int pixels) = 0;
    // The same pictures for a decoder on a thread of its own, alive as long as the port is;
    // none for a port that holds no picture files.
    virtual std::shared_ptr<const ThumbnailSource> thumbnailSource() { return nullptr; }

    // Stores the picture beside the note; the path to write into the note's Markdown.
    virtual PortWrite<QString> addImage(NewImage image, NotePath note, CancelToken cancel) = 0;

    // The notes whose links still name the old place of something moved, because
    // rewriting them failed: after the last relocate(), or after opening, when a
    // relocation cut short was finished then. Also, after opening, a move to the trash or
    // a put back cut short that could not be finished then. Each is handed out once.
    virtual std::optional<FailedWrite> takeLinksLeft() { return std::nullopt; }
    // What the last relocate() wrote into the notes whose links it rewrote, so that its
    // undo can give them back their bytes; handed out once. None where nothing was written
    // or the port keeps no such record.
    virtual std::shared_ptr<LinkRestoration> takeRewritten() { return nullptr; }
    // The held notes of the last relocate() (LinkRewriting::held()) have their new links
    // saved by their documents: nothing of that relocation is left to finish at the next
    // opening. Until then a port that keeps a record of a running relocation keeps it.
    virtual void heldLinksSaved() {}
    // After a relocate() that failed: the items of its moves that stayed where they were
    // (the rest did move), handed out once. None where the port cannot tell.
    virtual std::optional<std::unordered_set<ProjectItem>> takeStayed() { return std::nullopt; }
};

}  // namespace pennwick
