#pragma once

#include "app/models/project-folder/DiskWriting.h"
#include "app/models/project-folder/RelocationIntent.h"
#include "app/models/project-folder/RelocationRecord.h"
#include "core/organizing/LinkRewriting.h"
#include "core/project-model/WriteFailure.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace pennwick {

// The notes an index names for the search terms; none when no index answered, and then
// every note is read.
using LinkSearch = std::function<std::optional<std::unordered_set<NotePath>>(const QStringList& terms)>;

// Moves and renames of notes, or of one folder, on disk: every move checked first, then
// made one by one without replacing anything, the pictures of the moved notes carried
// along, and the links in other notes rewritten. What moved before a failure stays moved
// and is reported.
//
// While links are to be rewritten, the relocation's intent stays in `record` (when one is
// given), so that a program stopped midway has the rest finished at the next opening.
class DiskMoves {
public:
    DiskMoves(const DiskWriting& disk, LinkSearch search, const RelocationRecord* record = nullptr)
        : disk_(disk), search_(std::move(search)), record_(record)
    {
    }

    Expected<void, WriteFailure> relocate(const std::unordered_map<ProjectItem, ProjectItem>& moves,
                                          const std::unordered_map<NotePath, NotePath>& noteMoves,
                                          const std::optional<LinkRewriting>& links);

    // Rewrites the links a relocation cut short still owes, for what of it reached its
    // new place; the events go to the listeners. `later`: the relocations done after it,
    // oldest first, which may have taken its notes further since.
    void finish(const RelocationIntent& intent, const std::vector<Relocation>& later = {});

    // The notes that still name the old place of something moved, their rewrite having
    // failed even when tried again; at their places after the move.
    const std::vector<NotePath>& linksLeft() const { return left_; }

    // What the rewrite wrote into each note, for undoing the move; none when it wrote nothing.
    std::shared_ptr<LinkRestoration> rewritten() const;

    // Whether the record was left behind for the held notes (LinkRewriting::held()), whose
    // documents still have to save their new links; their owner lets it go then.
    bool holdsRecord() const { return holding_; }
    // After a failure on the way: the items of the call's moves that did not move; none
    // when it failed before anything could.
    const std::optional<std::unordered_set<ProjectItem>>& stayed() const { return stayed_; }

    // Rewritten notes are announced this many at a time, the first of them with what
    // moved: the library takes each notice on the GUI thread, which a thousand rewritten
    // notes at once would hold for several frames.
    static constexpr int rewritesPerNotice = 64;

private:
    // Whether every move was tried (false when cancelled), or the first move's failure.
    Expected<bool, PlatformError> moveItems(const std::vector<std::pair<ProjectItem, ProjectItem>>& pairs,
                                           std::vector<LibraryEvent>& events, std::unordered_set<NotePath>& moved,
                                           std::unordered_set<ProjectItem>& unmoved) const;
    // The notes whose links, as the folder's readings saw them, may name something that
    // moves, with those read too long ago to tell; none when the readings cannot tell.
    std::optional<std::unordered_set<NotePath>> linkedByIndex(const LinkRewriting& links,
                                                             const ImageCarriage& carriage) const;
    // Where no index answered: the notes whose bytes name something that moves.
    std::unordered_set<NotePath> scanForLinks(const LinkRewriting& links, const ImageCarriage& carriage) const;
    // `events` goes out with the first notice; what is left of it afterwards still has to.
    std::int64_t rewriteLinks(const std::vector<NoteMove>& list, const LinkRewriting& links,
                              std::vector<LibraryEvent>& events);
    // `kept`: left as the move being undone left it.
    enum class NoteChange { none, kept, rewritten, rewrittenAfresh, restored };
    // How the note changed; fails only when writing it failed. With `restoring`, a note
    // still as the move being undone wrote it gets its bytes from before back.
    FileResult<NoteChange> rewriteNote(const NoteMove& move, const LinkRewriting::Rewriter& rewriter,
                                       const LinkRestoration* restoring);

    // The project's notes and pictures before the relocation, from those on disk now.
    WikiTargets targetsBefore(const RelocationIntent& intent, const std::unordered_set<ProjectItem>& unmoved) const;
    // Where a note or a folder at `place` after the finished relocation is now, once the
    // later relocations took it on.
    NotePath placeNow(const NotePath& place) const;
    FolderPath placeNow(const FolderPath& place) const;

    void keepIntent(const LinkRewriting& links, const std::vector<NoteMove>& candidates) const;
    // The notes whose documents take their links (held) are all the record still speaks
    // for: it stays, narrowed to them, until those documents are saved, and a program
    // stopped before that has their files rewritten at the next opening. Whether it stays.
    bool keepForHeld(const LinkRewriting& links);

    const DiskWriting& disk_;
    LinkSearch search_;
    const RelocationRecord* record_;
    std::vector<NotePath> left_;
    std::shared_ptr<LinkRestoration> rewritten_ = std::make_shared<LinkRestoration>();
    std::int64_t restored_ = 0;
    std::int64_t afresh_ = 0;
    bool holding_ = false;
    std::optional<std::unordered_set<ProjectItem>> stayed_;
    std::vector<Relocation> later_;
};

}  // namespace pennwick
