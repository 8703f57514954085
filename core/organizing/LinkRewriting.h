#pragma once

#include "core/markdown/CodeFence.h"
#include "core/markdown/MarkdownParser.h"
#include "core/markdown/UnitRange.h"
#include "core/markdown/WikiLink.h"
#include "core/markdown/WikiTargets.h"
#include "core/organizing/ImageRelocation.h"
#include "core/organizing/LinkRestoration.h"
#include "core/organizing/Organizing.h"
#include "core/project-model/Paths.h"
#include "core/project-model/ProjectItem.h"
#include "core/project-model/Relocation.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pennwick {

// What a move or rename asks of the links in the project's notes: which notes to look at,
// and how each link in one note's text changes so that it still points at the same note
// or picture afterwards. Relative Markdown links and images, and wiki links, are
// rewritten; every other unit of a text stays exactly as it was.
class LinkRewriting {
public:
    using NoteSet = std::unordered_set<NotePath>;
    // Pictures moved elsewhere along with the notes that show them, old place to new.
    using PictureMoves = std::unordered_map<ImageFile, ImageFile>;

    // A Markdown link destination taken apart. Only the path is rewritten; the white
    // space before it, the angle brackets, its "#" or "?" part and the title after it
    // are written back as they were.
    struct Form {
        QString leading;
        bool isAngled = false;
        QString suffix;    // from the destination's first "#" or "?" on
        QString trailing;  // everything after the destination

        static Form parse(QStringView address);
        friend bool operator==(const Form&, const Form&) = default;
    };

    // The wiki targets after the move as one note sees them: the project's targets with
    // the relocation applied, then the pictures that follow this note carried to their new
    // places. A view over the targets before the move, which it never copies.
    class TargetsAfter {
    public:
        // The notes a notes relocation brings, by folded name; made once per relocation.
        struct Arrivals {
            std::unordered_map<QString, std::vector<NotePath>> notesByName;
        };
        static std::shared_ptr<const Arrivals> arrivals(const Relocation& relocation);

        // Targets with nothing in them.
        TargetsAfter() = default;
        // `carried`: each picture that follows the note, with its new place. The targets and
        // the relocation must outlive the view.
        TargetsAfter(const WikiTargets& before, const Relocation& relocation, std::shared_ptr<const Arrivals> arrivals,
                     const std::vector<std::pair<ImageFile, ImageFile>>& carried);

        std::vector<NotePath> notesNamed(const QString& foldedName) const;
        std::vector<ImageFile> imagesNamed(const QString& foldedName) const;

    private:
        // Whether the picture is a target once the relocation is applied, before carrying.
        bool holdsMoved(const ImageFile& image) const;

        const WikiTargets* before_ = nullptr;
        const Relocation* relocation_ = nullptr;
        std::shared_ptr<const Arrivals> arrivals_;
        std::unordered_set<ImageFile> gone_;
        std::vector<ImageFile> arrived_;
    };

    // The working value of one note's rewrite. It refers to the relocation and the
    // targets, which outlive it.
    struct Rewrite {
        NoteMove note;
        const Relocation& relocation;
        const WikiTargets& targets;              // before the move
        std::unordered_set<ImageFile> going;     // pictures that follow the note
        TargetsAfter after;                      // for wiki links only
        const PictureMoves* carried = nullptr;   // pictures that followed other notes
    };

    // Rewrites many notes for one relocation, indexing the notes it brings once rather
    // than once per note. Both arguments must outlive it.
    class Rewriter {
    public:
        // `carried`, when given, must outlive it too.
        Rewriter(const Relocation& relocation, const WikiTargets& targets, const PictureMoves* carried = nullptr);
        Rewriter(Relocation&&, const WikiTargets&, const PictureMoves* = nullptr) = delete;
        Rewriter(const Relocation&, WikiTargets&&, const PictureMoves* = nullptr) = delete;

        std::optional<QString> rewrite(QStringView text, const NoteMove& move) const;

    private:
        std::shared_ptr<const TargetsAfter::Arrivals> arrivals() const;

        const Relocation& relocation_;
        const WikiTargets& targets_;
        const PictureMoves* carried_;
        mutable std::once_flag indexed_;
        mutable std::shared_ptr<const TargetsAfter::Arrivals> arrivals_;
    };

    // The notes whose links may be rewritten: a set of them, or every note that targets
    // hold (targets leave out the trash, as the rewriting does), read through the targets
    // rather than copied from them. Shared, never changed, by every copy.
    class Notes {
    public:
        explicit Notes(std::shared_ptr<const NoteSet> set);
        explicit Notes(std::shared_ptr<const WikiTargets> targets);

        bool contains(const NotePath& note) const;
        std::size_t size() const;
        bool empty() const { return size() == 0; }
        // Every note, in no particular order.
        template <typename Each>
        void forEach(const Each& each) const
        {
            if (targets_) {
                targets_->notesByName.forEach(each);
                return;
            }
            for (const NotePath& note : *set_)
                each(note);
        }

        // The same notes, however they are held.
        friend bool operator==(const Notes& a, const Notes& b);

    private:
        std::shared_ptr<const NoteSet> set_;
        std::shared_ptr<const WikiTargets> targets_;
    };

    LinkRewriting(Relocation relocation, WikiTargets targets, NoteSet notes, NoteSet skipping, NoteSet unindexed);
    // The targets and the notes shared, never changed: a project's weigh what the project
    // does, and every copy of the rewriting (for the port, for what moved, with the
    // pictures carried) shares them.
    LinkRewriting(Relocation relocation, std::shared_ptr<const WikiTargets> targets, Notes notes, NoteSet skipping,
                  NoteSet unindexed);
    // Over every note of the targets: a project's own, taken as a copy that shares them.
    LinkRewriting(Relocation relocation, std::shared_ptr<const WikiTargets> targets, NoteSet skipping,
                  NoteSet unindexed);

    const Relocation& relocation() const { return relocation_; }
    // The project's notes and pictures before the move.
    const WikiTargets& targets() const { return *targets_; }
    // The notes that may be rewritten.
    const Notes& notes() const { return notes_; }
    // Notes never rewritten here: their documents hold text of their own (the open note,
    // whose links its document takes, and notes whose saves have not gone through).
    const NoteSet& skipping() const { return skipping_; }
    // Notes the search index may not know yet; candidates unless skipped.
    const NoteSet& unindexed() const { return unindexed_; }
    // Skipped notes whose links their documents take once the move is done (the open
    // note): left alone here, yet owed, so that a program stopped before its document was
    // saved still has their files rewritten at the next opening.
    const NoteSet& held() const { return held_; }
    void hold(NoteSet notes) { held_ = std::move(notes); }
    // Given to an earlier step of a relocation that moves in several: the links are
    // rewritten by the last step, this one only keeps the record of the whole relocation
    // from before its first file moves.
    bool isDeferred() const { return deferred_; }
    LinkRewriting deferred() const
    {
        LinkRewriting result = *this;
        result.deferred_ = true;
        return result;
    }

    // Pictures the move carried along and did not leave behind: links to them from any
    // note are rewritten like links to a moved note.
    const PictureMoves& carried() const { return carried_; }
    // The same rewriting, once the pictures of `moves` have gone to their new places.
    LinkRewriting carrying(const std::vector<ImageTransfer>& moves) const;

    Rewriter rewriter() const { return Rewriter(relocation_, *targets_, &carried_); }

    // For the undo of a move: the notes that move's rewrite wrote, given back their bytes
    // instead of being rewritten again where they are still what it wrote.
    const std::shared_ptr<const LinkRestoration>& restoring() const { return restoring_; }
    void restore(std::shared_ptr<const LinkRestoration> restoration) { restoring_ = std::move(restoration); }

    // The same rewriting for what actually moved; none when nothing of it did.
    static std::optional<LinkRewriting> forRelocation(const LinkRewriting& rewriting,
                                                      const std::unordered_set<ProjectItem>& unmoved);

    // The words a search looks for, sorted and without repetition: the first run of
    // letters and numbers of each moving name. Empty when a name has none, which makes
    // every note a candidate.
    static QStringList searchTerms(const Relocation& relocation);
    // With the words of the pictures that may be carried along too (pasted pictures are
    // named by a unique identifier), so the notes that show them are found.
    static QStringList searchTerms(const Relocation& relocation, const std::vector<ImageFile>& pictures);

    // `found`: the notes a search named; none when no search answered.
    static bool isCandidate(const NotePath& note, const std::optional<NoteSet>& found, const LinkRewriting& rewriting);
    // Each candidate's place before and after the move, in note-path order.
    static std::vector<NoteMove> candidates(const std::optional<NoteSet>& found, const LinkRewriting& rewriting);

    // The note's new text; none when nothing in it changes.
    static std::optional<QString> rewrite(QStringView text, const NoteMove& move, const Relocation& relocation,
                                          const WikiTargets& targets);

    // One paragraph (a line with its terminator) under the code fence open at it.
    static std::optional<QString> rewriteParagraph(const Rewrite& rewrite, QStringView paragraph,
                                                   const std::optional<CodeFence>& fence);
    // One text replaced in a paragraph.
    struct Replacement {
        UnitRange range;
        QString text;
    };
    // One line of a note's text: where the body after the front matter starts, and where
    // the line starts and ends (its terminator included).
    struct Line {
        qsizetype bodyStart;
        qsizetype start;
        qsizetype end;
    };
    // The replacements of the links the editor's styles find in a paragraph; `addresses`,
    // when given, receives the range of every Markdown link destination found.
    static void collectReplacements(const Rewrite& rewrite, QStringView paragraph,
                                    const std::optional<CodeFence>& fence, std::vector<Replacement>& replacements,
                                    std::vector<UnitRange>* addresses);
    // The links whose text begins on an earlier line of the paragraph and whose
    // destination lies on `line`; `found` are the destinations the line alone shows.
    static void collectWrapped(const Rewrite& rewrite, QStringView text, Line line, const MarkdownParser::LineRanges& code,
                               const std::vector<UnitRange>& found, std::vector<Replacement>& replacements);
    // The destination, with its title, of the link reference definition ("[p]: Plan.md")
    // that `line` is, relative to the line; none when it is none.
    static std::optional<UnitRange> definitionAddress(QStringView text, Line line,
                                                      const MarkdownParser::LineRanges& code);
    // The paragraph with the replacements made, last first; none when nothing changes.
    // Replacements that overlap are left out, and so are those that change nothing.
    static std::optional<QString> applied(QStringView paragraph, std::vector<Replacement> replacements);
    // A Markdown link's text between "](" and ")".
    static std::optional<QString> markdownTarget(const Rewrite& rewrite, QStringView address);
    // The new target text of a wiki link parsed from `line`.
    static std::optional<QString> wikiTarget(const Rewrite& rewrite, const WikiLink& link, QStringView line);
    // Where a link target (a note or a picture the project knows) is after the move;
    // none when the link must be left alone.
    static std::optional<ImageFile> movedTarget(const Rewrite& rewrite, const FolderPath& folder,
                                                const QString& filename);
    // Whether a wiki target, written in the note at its new place, names `expected`
    // after the move.
    static bool resolvesTo(const Rewrite& rewrite, QStringView target, const ImageFile& expected);
    // The name part of a rewritten wiki target, kept as written where it still names the
    // file; none when the new name cannot be written into a wiki link.
    static std::optional<QString> wikiName(QStringView written, const QString& newFilename);

private:
    Relocation relocation_;
    std::shared_ptr<const WikiTargets> targets_;
    Notes notes_;
    NoteSet skipping_;
    NoteSet unindexed_;
    PictureMoves carried_;
    std::shared_ptr<const LinkRestoration> restoring_;
    NoteSet held_;
    bool deferred_ = false;
};

}  // namespace pennwick
