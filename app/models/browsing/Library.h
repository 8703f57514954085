#pragma once

#include "app/models/browsing/LibraryChange.h"
#include "app/models/browsing/TargetChange.h"
#include "app/models/project-folder/FolderPort.h"
#include "app/models/project-models/LibraryFacts.h"
#include "core/markdown/WikiTargets.h"
#include "core/project-model/FolderOverview.h"
#include "core/project-model/LibraryEvent.h"
#include "core/project-model/LibraryState.h"
#include "core/project-model/NoteEntry.h"
#include "core/project-model/NotesLayout.h"
#include "core/project-model/Paths.h"
#include "core/project-model/Selection.h"
#include "core/project-model/Trash.h"
#include "platform/execution/Disposer.h"
#include "platform/execution/EventStream.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace pennwick {

// The window's index of the open project, kept from the folder's events. Every view
// reads it; only the operations below change it. Each property has its own signal, sent
// only when the new value differs from the old one, so a saved note disturbs only what
// shows that note. The write rules read its phase and selected folder.
class Library final : public QObject, public LibraryFacts {
    Q_OBJECT

public:
    explicit Library(QObject* parent = nullptr);
    ~Library() override;

    const LibraryState& state() const { return state_; }
    // Goes up with every change of the state: what was made from the state at one
    // revision, on another thread, still holds while the revision stays.
    std::uint64_t revision() const { return revision_; }
    const TrashState& trash() const { return trash_; }
    const FolderOverview& overview() const { return overview_; }
    const WikiTargets& wikiTargets() const { return wikiTargets_; }
    const Selection& selection() const { return selection_; }
    NotesLayout layout() const { return layout_; }
    const std::optional<AwaitedWrite>& awaiting() const { return awaiting_; }
    // The files a reading of the folder left out because another file beside them has the
    // same name in another Unicode form, as paths below the project: the ones the last
    // change found first. Each is told once per project read, once the project is in,
    // however often its folder is read again.
    const QStringList& leftOutFound() const { return leftOutFound_; }

    LibraryState::Phase phase() const override { return state_.phase(); }
    FolderSelection selectedFolder() const override { return selection_.folder; }

    // Starts over for a project, or empties the library when there is none. Events of an
    // earlier port are never applied after this returns; the new port's stream is asked
    // for once control is back in the event loop.
    void begin(std::shared_ptr<FolderPort> port);

    // One event of the folder, in the order the stream gives them, after any part of the
    // stream's events still waiting.
    void apply(const LibraryEvent& event);

    // The requested selection, brought in line with the project and the awaited write.
    void select(const Selection& requested);
    void setLayout(NotesLayout layout);
    // The write the window waits to show, or none. The model root ends a focus request
    // with none once the detail pane tells it the editor has placed its cursor.
    void setAwaiting(std::optional<AwaitedWrite> write);

    // A write whose visible result the window waits for; `pinning` keeps today's note
    // selected under the project folder.
    void expect(const AwaitedWrite& write, const std::optional<NotePath>& pinning = std::nullopt);
    // Forgets the write if it is still the awaited one.
    void cancelAwaited(const AwaitedWrite& write);
    // Opens one note from the board in the list.
    void selectNote(const NotePath& note, const std::optional<NotePath>& pinned = std::nullopt);
    // Shows an existing note as if just created: the editor opens it at the end of its text.
    void showNote(const NotePath& note, const std::optional<NotePath>& pinned = std::nullopt);

    // The note's entry in the project, else in the trash.
    std::optional<NoteEntry> entry(const NotePath& path) const;

signals:
    void stateChanged(const pennwick::LibraryChange& change);
    void trashChanged();
    void overviewChanged();
    void wikiTargetsChanged();
    void selectionChanged();
    void layoutChanged();
    void awaitingChanged();
    void leftOutFoundChanged();
    // A note read again after a change of its file, with the same entry as before.
    void noteReadAsBefore(const pennwick::NotePath& note);
    // The project folder told of changes on disk, whoever made them.
    void changesArrived();

private:
    void take(LibraryEvent event);
    void applySlice();
    void applyNow(const LibraryEvent& event);
    void listen(std::shared_ptr<FolderPort> port, std::uint64_t subscription);
    void storeTrash(TrashState trash);
    void storeOverview(FolderOverview overview);
    void storeSelection(Selection selection);
    void storeLeftOutFound(QStringList found);
    void tellLeftOut();
    void tellWikiTargets();
    Selection selectionOf(const NotePath& note, const std::optional<NotePath>& pinned) const;

    LibraryState state_ = LibraryState::initial();
    std::uint64_t revision_ = 0;
    TrashState trash_;
    FolderOverview overview_ = FolderOverview::empty();
    WikiTargets wikiTargets_;
    Selection selection_{FolderSelection::folder(FolderPath::root())};
    NotesLayout layout_ = NotesLayout::list;
    std::optional<AwaitedWrite> awaiting_;
    QStringList leftOutFound_;
    QSet<QString> leftOutTold_;

    // Each begin opens a new subscription; a delivery tagged with an older one is dropped.
    std::uint64_t subscription_ = 0;
    std::shared_ptr<FolderPort> port_;
    EventStream<LibraryEvent> events_;
    // The first read's batches are applied a slice at a time, each in its own turn of the
    // event loop, so the window keeps answering while a large project comes in. A slice
    // is sized from the last one's time, and a batch takes at most `slicesPerBatch` slices,
    // since each also costs the window a turn of its own. A folder of
    // many notes comes in slices too, its notes first and its listing last, so a flat
    // project shows its first notes before the whole folder is in.
    // Slices are sized in work (NextSlice.h), learned from the last one's time.
    std::deque<LibraryEvent> waiting_;
    std::size_t waitingWork_ = 0;
    std::size_t sliceSize_ = 1;
    std::size_t smallestSlice_ = 1;
    QTimer slicing_;
    // The wiki targets changed in a slice of a read still coming in.
    bool targetsUntold_ = false;
    // The events of a read, once applied or dropped: the state keeps copies of its own,
    // and what the reading threads made is freed away from the window's thread.
    Disposer disposer_;
};

}  // namespace pennwick
