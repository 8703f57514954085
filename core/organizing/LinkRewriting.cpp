/*
 * Rewrites the links inside notes so that they still reach their targets after notes, a folder or
 * pictures have moved. `candidates` chooses the notes worth reading and pairs each one's old place
 * with its new one; a `Rewriter` then takes one note's text and gives back the changed text, or
 * nothing when no link needs a change. Each link is resolved from the note's old folder against
 * the targets before the move, `movedTarget` says where that target ends up, and a new address is
 * written for the note's new folder. A wiki link finds its target by name, so a new writing of it
 * is accepted once `TargetsAfter`, the picture of the project after the move, resolves it to the
 * expected file. Replacements are gathered as ranges within a paragraph and put in together by
 * `applied`.
 */
#include "core/organizing/LinkRewriting.h"

#include "core/markdown/FrontMatter.h"
#include "core/markdown/ImageReference.h"
#include "core/markdown/InlineStyles.h"
#include "core/markdown/MarkdownParser.h"
#include "core/markdown/NoteLink.h"
#include "core/organizing/ImageRelocation.h"
#include "core/organizing/MarkdownLines.h"
#include "core/project-model/NoteFile.h"
#include "core/text/ParagraphRange.h"
#include "core/text/PathExtension.h"
#include "core/text/Text.h"

#include <algorithm>

namespace pennwick {
namespace {

// The extension alone decides which way a wiki target is looked up: among the pictures or among
// the notes. It is lowercased before the lookup, so "Map.PNG" is tested as "png".
bool isPictureName(QStringView name)
{
    return NoteFile::imageExtensions().contains(text::lowercased(text::pathExtension(name)));
}

// "#", "|", "[" and "]" would end or split a wiki link's target.
bool isWikiSafe(QStringView s)
{
    return !s.contains(u'#') && !s.contains(u'|') && !s.contains(u'[') && !s.contains(u']');
}

// True when a surrogate has no partner: a high one not followed by a low one, or a low one that no
// high one precedes.
bool hasLoneSurrogate(QStringView s)
{
    // A proper pair advances `i` twice, here and in the loop header, so its low half is not tested
    // on its own.
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate())
            ++i;
        else if (s[i].isSurrogate())
            return true;
    }
    return false;
}

// The length of the leading white space in UTF-16 units, which is the whole size when there is
// nothing else. It steps by scalars, so a surrogate pair is not split.
qsizetype leadingWhitespace(QStringView s)
{
    qsizetype i = 0;
    int units = 0;
    while (i < s.size() && text::isWhiteSpace(text::scalarAt(s, i, &units)))
        i += units;
    return i;
}

// The index of the first white space, or the size when there is none, so the result can be passed
// to `first` and `sliced` unchecked.
qsizetype firstWhitespace(QStringView s)
{
    qsizetype i = 0;
    int units = 0;
    while (i < s.size() && !text::isWhiteSpace(text::scalarAt(s, i, &units)))
        i += units;
    return i;
}

// Uses the folding that also keys the lookups by name, so two names equal here are found under the
// same key.
bool foldedEqual(QStringView a, QStringView b) { return WikiTargets::fold(a) == WikiTargets::fold(b); }

// `folder` re-rooted from `from` (which holds it) at `to`.
FolderPath rerooted(const FolderPath& folder, const FolderPath& from, const FolderPath& to)
{
    // With `folder` a/b/c, `from` a/b and `to` x, one component is left after the first two and
    // the result is x/c. Nothing here checks that `from` holds `folder`; callers test that first,
    // or the wrong components would be cut.
    FolderPath result = to;
    result.components.append(folder.components.mid(from.components.size()));
    return result;
}

// Gives pictures taken from hashed containers a fixed order. `TargetsAfter` lets the first picture
// to reach a place keep it, so the order can decide what a link finds.
bool imageOrder(const ImageFile& a, const ImageFile& b) { return text::less(a.description(), b.description()); }

// The destination written back in angle brackets: readable, with only what the brackets
// cannot hold encoded. "%" is encoded too, since the link is read with its escapes
// decoded; a literal "%" would otherwise name another file or no file at all. So are
// "#" and "?", which would end the path there and start a fragment or a query.
// Parentheses that do not pair up are encoded as well: a link's reader pairs them across
// the whole "(...)", angle brackets or not, and would end the link at a lone ")" or never.
QString angledComponent(QStringView component, bool encodeParentheses)
{
    // Works on one path component, without its "/". For example "50% #1.png" becomes "50%25
    // %231.png": the space stays, because angle brackets can hold it.
    QString out;
    out.reserve(component.size());
    for (qsizetype i = 0; i < component.size();) {
        int units = 0;
        const char32_t c = text::scalarAt(component, i, &units);
        const QStringView piece = component.sliced(i, units);
        i += units;
        if (c == u'<')
            out += QStringLiteral("%3C");
        else if (c == u'>')
            out += QStringLiteral("%3E");
        else if (c == u'%')
            out += QStringLiteral("%25");
        else if (c == u'#')
            out += QStringLiteral("%23");
        else if (c == u'?')
            out += QStringLiteral("%3F");
        else if (encodeParentheses && c == u'(')
            out += QStringLiteral("%28");
        else if (encodeParentheses && c == u')')
            out += QStringLiteral("%29");
        else if (text::isControl(c) || c == 0x2028 || c == 0x2029)
            out += NoteLink::encodedComponent(piece);  // a line break would cut the link in two
        else
            out += piece;
    }
    return out;
}

// Every ")" closes an earlier "(" and none stays open.
bool parenthesesPair(QStringView s)
{
    // The depth must not go below zero on the way: "a)(b" has one of each, but its first
    // parenthesis brings the depth to -1 and the answer is false.
    int depth = 0;
    for (const QChar c : s) {
        if (c == u'(')
            ++depth;
        else if (c == u')' && --depth < 0)
            return false;
    }
    return depth == 0;
}

}  // namespace

// Targets after the move.

std::shared_ptr<const LinkRewriting::TargetsAfter::Arrivals> LinkRewriting::TargetsAfter::arrivals(
    const Relocation& relocation)
{
    // Indexes the moved notes by their folded new title, the key `notesNamed` is asked with. Notes
    // on their way to the trash are left out, so no link is judged to find them there.
    auto result = std::make_shared<Arrivals>();
    for (const auto& [from, to] : relocation.noteMoves())
        if (!to.folder.isInTrash())
            result->notesByName[WikiTargets::fold(to.title())].push_back(to);
    return result;
}

// Keeps pointers to `before` and `relocation`, so both must outlive this object. Each entry of
// `carried` is a picture's old place and its new one, and entries nearer the front win when two
// want the same place.
LinkRewriting::TargetsAfter::TargetsAfter(const WikiTargets& before, const Relocation& relocation,
                                          std::shared_ptr<const Arrivals> arrivals,
                                          const std::vector<std::pair<ImageFile, ImageFile>>& carried)
    : before_(&before), relocation_(&relocation), arrivals_(std::move(arrivals))
{
    // All old places leave before any new one arrives, so that a picture carried onto
    // the old place of another is not taken away with it.
    for (const auto& [from, to] : carried)
        if (holdsMoved(from))
            gone_.insert(from);
    // Say a/x.png goes to b/x.png while b/x.png goes to c/x.png: both old places are already in
    // `gone_`, so b/x.png counts as free and the first picture arrives there.
    for (const auto& [from, to] : carried) {
        // A picture that was not at its old place has nothing to bring. One that goes to the trash
        // has left its old place but arrives nowhere a link could find it.
        if (!gone_.contains(from) || to.folder.isInTrash())
            continue;
        // A place is refused when a picture lies there that is not leaving, or when an earlier
        // entry has already arrived there. Without this, one place would be listed twice.
        if ((holdsMoved(to) && !gone_.contains(to)) || std::find(arrived_.begin(), arrived_.end(), to) != arrived_.end())
            continue;
        arrived_.push_back(to);
    }
}

// Whether a picture lies at this place once the folder move is done, but before any carried
// picture has left or arrived.
bool LinkRewriting::TargetsAfter::holdsMoved(const ImageFile& image) const
{
    // Moving single notes shifts no folder, so the places before the move still hold.
    if (relocation_->isNotes())
        return before_->contains(image);
    const Relocation::FolderMove& move = relocation_->folderMove();
    if (!move.from.contains(image.folder) && before_->contains(image))
        return true;
    // A place under the folder's new position is filled if its counterpart under the old position
    // was. With folder a moved to b/a, the place b/a/x.png is traced back to a/x.png.
    return move.to.contains(image.folder) && !image.folder.isInTrash()
        && before_->contains(ImageFile(rerooted(image.folder, move.to, move.from), image.filename));
}

// Expects a name that is already folded. An object built without targets, as `rewrite` leaves it
// for a note that has no wiki links, finds nothing.
std::vector<NotePath> LinkRewriting::TargetsAfter::notesNamed(const QString& foldedName) const
{
    std::vector<NotePath> result;
    if (!before_)
        return result;
    const auto named = before_->notesNamed(foldedName);
    // Moved notes are dropped from their old name and added from the arrivals under their new one.
    // A note renamed from "Trip" to "Journey" is therefore found by the second name and no longer
    // by the first.
    if (relocation_->isNotes()) {
        if (named) {
            for (const NotePath& n : *named)
                if (!relocation_->noteMoves().contains(n))
                    result.push_back(n);
        }
        if (const auto it = arrivals_->notesByName.find(foldedName); it != arrivals_->notesByName.end())
            result.insert(result.end(), it->second.begin(), it->second.end());
        return result;
    }
    // A folder move changes where a note lies but not its file name, so the same list serves with
    // its folders re-rooted. Notes that land in the trash drop out.
    if (named) {
        const Relocation::FolderMove& move = relocation_->folderMove();
        for (const NotePath& n : *named) {
            if (!move.from.contains(n.folder))
                result.push_back(n);
            else if (FolderPath moved = rerooted(n.folder, move.from, move.to); !moved.isInTrash())
                result.emplace_back(std::move(moved), n.filename);
        }
    }
    return result;
}

// Applies the folder move first and the carried pictures second, the same order in which the
// constructor worked out `gone_` and `arrived_`.
std::vector<ImageFile> LinkRewriting::TargetsAfter::imagesNamed(const QString& foldedName) const
{
    std::vector<ImageFile> result;
    if (!before_)
        return result;
    if (const auto named = before_->imagesNamed(foldedName)) {
        for (const ImageFile& i : *named) {
            ImageFile moved = i;
            if (relocation_->isFolder() && relocation_->folderMove().from.contains(i.folder)) {
                moved.folder = rerooted(i.folder, relocation_->folderMove().from, relocation_->folderMove().to);
                if (moved.folder.isInTrash())
                    continue;
            }
            // `gone_` holds places as they are after the folder move, so the test must use the
            // re-rooted place and not the one in the index.
            if (!gone_.contains(moved))
                result.push_back(std::move(moved));
        }
    }
    for (const ImageFile& i : arrived_)
        if (WikiTargets::fold(i.filename) == foldedName)
            result.push_back(i);
    return result;
}

// The rewriting.

LinkRewriting::Notes::Notes(std::shared_ptr<const NoteSet> set) : set_(std::move(set)) {}

// Takes the notes from the index of link targets, which spares a second set holding the same
// paths.
LinkRewriting::Notes::Notes(std::shared_ptr<const WikiTargets> targets) : targets_(std::move(targets)) {}

bool LinkRewriting::Notes::contains(const NotePath& note) const
{
    // The two constructors each fill one of the pointers, so a null `targets_` means that the set
    // answers.
    return targets_ ? targets_->contains(note) : set_->contains(note);
}

std::size_t LinkRewriting::Notes::size() const
{
    return targets_ ? targets_->notesByName.pathCount() : set_->size();
}

// Compares the notes themselves, whichever form holds them. Since neither side repeats a path,
// equal sizes and every note of `a` being in `b` are enough.
bool operator==(const LinkRewriting::Notes& a, const LinkRewriting::Notes& b)
{
    if (a.size() != b.size())
        return false;
    bool same = true;
    a.forEach([&](const NotePath& note) { same = same && b.contains(note); });
    return same;
}

// Puts the targets and notes behind shared pointers to const, so copies of a rewriting, such as
// those `carrying` and `forRelocation` make, share them rather than copying the whole index.
LinkRewriting::LinkRewriting(Relocation relocation, WikiTargets targets, NoteSet notes, NoteSet skipping,
                             NoteSet unindexed)
    : LinkRewriting(std::move(relocation), std::make_shared<const WikiTargets>(std::move(targets)),
                    Notes(std::make_shared<const NoteSet>(std::move(notes))), std::move(skipping),
                    std::move(unindexed))
{
}

LinkRewriting::LinkRewriting(Relocation relocation, std::shared_ptr<const WikiTargets> targets, Notes notes,
                             NoteSet skipping, NoteSet unindexed)
    : relocation_(std::move(relocation)),
      targets_(std::move(targets)),
      notes_(std::move(notes)),
      skipping_(std::move(skipping)),
      unindexed_(std::move(unindexed))
{
}

// `targets` is passed on by copy, not moved: it is used in two arguments whose order of evaluation
// is unspecified, and a move could empty it before `Notes` reads it.
LinkRewriting::LinkRewriting(Relocation relocation, std::shared_ptr<const WikiTargets> targets, NoteSet skipping,
                             NoteSet unindexed)
    : LinkRewriting(std::move(relocation), targets, Notes(targets), std::move(skipping), std::move(unindexed))
{
}

// Narrows a rewriting to what really moved, where `unmoved` names the items that stayed behind. No
// result means that no link needs attention.
std::optional<LinkRewriting> LinkRewriting::forRelocation(const LinkRewriting& rewriting,
                                                          const std::unordered_set<ProjectItem>& unmoved)
{
    const Relocation& relocation = rewriting.relocation();
    std::optional<Relocation> moved;
    if (relocation.isFolder()) {
        // A folder moves as a whole or not at all, so its one entry in `unmoved` settles the
        // matter.
        if (unmoved.contains(ProjectItem::folder(relocation.folderMove().from)))
            return std::nullopt;
        moved = relocation;
    } else {
        Relocation::NoteMap kept;
        for (const auto& [from, to] : relocation.noteMoves())
            if (!unmoved.contains(ProjectItem::note(from)))
                kept.emplace(from, to);
        moved = Relocation::notes(std::move(kept));
    }
    // With nothing left to move, pictures that were carried still need the links to them
    // rewritten, so both must be absent before giving up.
    if (moved->isIdentity() && rewriting.carried().empty())
        return std::nullopt;
    LinkRewriting result(std::move(*moved), rewriting.targets_, rewriting.notes_, rewriting.skipping(),
                         rewriting.unindexed());
    // The constructor does not take these fields, so they are handed over one by one. A field
    // added to the class and missed here would be lost whenever a rewriting is narrowed.
    result.carried_ = rewriting.carried_;
    result.restoring_ = rewriting.restoring_;
    result.held_ = rewriting.held_;
    result.deferred_ = rewriting.deferred_;
    return result;
}

// Returns a copy with the moves added and leaves this rewriting as it was. A move whose source is
// already known replaces the earlier destination.
LinkRewriting LinkRewriting::carrying(const std::vector<ImageTransfer>& moves) const
{
    LinkRewriting result = *this;
    for (const ImageTransfer& move : moves)
        result.carried_.insert_or_assign(move.from, move.to);
    return result;
}

QStringList LinkRewriting::searchTerms(const Relocation& relocation)
{
    return searchTerms(relocation, {});
}

// Gives one word for each moved name, to search the notes for. An empty list means that no usable
// set of words exists, which is different from a search that finds nothing.
QStringList LinkRewriting::searchTerms(const Relocation& relocation, const std::vector<ImageFile>& pictures)
{
    QStringList names;
    for (const ImageFile& picture : pictures) {
        const QStringView base = text::deletingPathExtension(picture.filename);
        // The extension is dropped, since a wiki link to a note may be written without it. A name
        // that is nothing but an extension is kept whole, so that there is something to search
        // for.
        names.append(base.isEmpty() ? picture.filename : base.toString());
    }
    if (relocation.isFolder()) {
        // A folder without a name gives an empty string here, which has no word in it and so makes
        // the whole result empty below.
        names.append(relocation.folderMove().from.name().value_or(QString()));
    } else {
        for (const auto& [from, to] : relocation.noteMoves()) {
            const QStringView base = text::deletingPathExtension(from.filename);
            names.append(base.isEmpty() ? from.filename : base.toString());
        }
    }
    // A letter or number as a character: judged by its first scalar, with the marks
    // that follow it kept in the word.
    const auto isWordCharacter = [](QStringView name, qsizetype at) {
        const char32_t c = text::scalarAt(name, at);
        return text::isAlphabetic(c) || text::isNumeric(c);
    };
    QStringList words;
    // Takes the first run of letters and numbers in each name: "(2024) trip-notes" skips "(",
    // reads "2024" and stops at ")". Punctuation is avoided because a link may write it encoded.
    for (const QString& name : names) {
        qsizetype start = 0;
        while (start < name.size() && !isWordCharacter(name, start))
            start = text::nextGraphemeBoundary(name, start);
        qsizetype end = start;
        while (end < name.size() && isWordCharacter(name, end))
            end = text::nextGraphemeBoundary(name, end);
        // One name without any letter or number spoils the whole list: searching for the other
        // words alone would miss the notes that link to this one.
        if (end == start)
            return {};
        words.append(name.sliced(start, end - start));
    }
    std::sort(words.begin(), words.end(), [](const QString& a, const QString& b) { return text::less(a, b); });
    // `unique` drops neighbours only, so the sort has to come first.
    words.erase(std::unique(words.begin(), words.end(), [](const QString& a, const QString& b) { return text::equal(a, b); }),
                words.end());
    return words;
}

// Notes to be skipped are refused before anything else is asked. Without a search result every
// other note qualifies, since nothing is known about which ones hold a link.
bool LinkRewriting::isCandidate(const NotePath& note, const std::optional<NoteSet>& found,
                                const LinkRewriting& rewriting)
{
    if (rewriting.skipping().contains(note))
        return false;
    if (!found || found->contains(note) || rewriting.unindexed().contains(note))
        return true;
    // A note that moves qualifies even if the search did not name it: its own relative links start
    // from another folder now, whatever they point to.
    return rewriting.relocation().movedPath(note).has_value();
}

// Returns the notes to read, in the order of their normalized paths, each with its place before
// and after the move.
std::vector<NoteMove> LinkRewriting::candidates(const std::optional<NoteSet>& found, const LinkRewriting& rewriting)
{
    // Each path's key is made once: made in every comparison, as the paths' own order
    // makes it, the keys cost more than the sort.
    std::vector<std::pair<QString, NotePath>> keyed;
    const auto take = [&](const NotePath& n) { keyed.emplace_back(text::nfc(n.description()), n); };
    if (!found) {
        rewriting.notes().forEach([&](const NotePath& n) {
            if (isCandidate(n, found, rewriting))
                take(n);
        });
    } else {
        // The notes the search named, those it may not know and those that move, rather
        // than every note of the project asked about: the same notes, for far fewer
        // lookups.
        NoteSet chosen;
        // The search result and the unindexed notes may name paths that this rewriting does not
        // cover, hence the first test. `chosen` is a set, so a note that is both found and moving
        // is taken once.
        const auto consider = [&](const NotePath& n) {
            if (rewriting.notes().contains(n) && isCandidate(n, found, rewriting))
                chosen.insert(n);
        };
        for (const NotePath& n : *found)
            consider(n);
        for (const NotePath& n : rewriting.unindexed())
            consider(n);
        // A folder move does not list its notes, so they are picked out by walking all of them,
        // with the plain folder test ahead of the lookups in `consider`.
        if (rewriting.relocation().isFolder()) {
            const FolderPath& from = rewriting.relocation().folderMove().from;
            rewriting.notes().forEach([&](const NotePath& n) {
                if (from.contains(n.folder))
                    consider(n);
            });
        } else {
            for (const auto& [from, to] : rewriting.relocation().noteMoves())
                consider(from);
        }
        for (const NotePath& n : chosen)
            take(n);
    }
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return text::compareScalars(a.first, b.first) < 0; });
    std::vector<NoteMove> moves;
    moves.reserve(keyed.size());
    for (auto& [key, n] : keyed) {
        // Must come before the next line moves `n` away. A note that stays gets its own place as
        // destination, and then just its links to moved things can change.
        NotePath to = rewriting.relocation().movedPath(n).value_or(n);
        moves.push_back(NoteMove{std::move(n), std::move(to)});
    }
    return moves;
}

// Rewriting one note.

LinkRewriting::Rewriter::Rewriter(const Relocation& relocation, const WikiTargets& targets,
                                  const PictureMoves* carried)
    : relocation_(relocation), targets_(targets), carried_(carried && !carried->empty() ? carried : nullptr)
{
}

// The index is built by the first note that has a wiki link and shared by the notes after it.
// `call_once` keeps that to a single build even when several threads rewrite through the same
// object.
std::shared_ptr<const LinkRewriting::TargetsAfter::Arrivals> LinkRewriting::Rewriter::arrivals() const
{
    std::call_once(indexed_, [this] { arrivals_ = TargetsAfter::arrivals(relocation_); });
    return arrivals_;
}

// Returns the whole new text, or nothing when the note can stay as it is. The work goes paragraph
// by paragraph, and everything outside a changed paragraph is copied over exactly.
std::optional<QString> LinkRewriting::Rewriter::rewrite(QStringView text, const NoteMove& move) const
{
    // A link needs one of these three marks, so a note without them is dismissed before any
    // parsing.
    const bool hasWikiLinks = text.contains(u"[[");
    if (!hasWikiLinks && !text.contains(u"](") && !text.contains(u"]:"))
        return std::nullopt;

    // The pictures that travel with this note. A note that is renamed within its folder takes none
    // along, and the set stays empty.
    std::unordered_set<ImageFile> going;
    if (!(move.from.folder == move.to.folder))
        going = ImageRelocation::references(text, move.from.folder);

    // Only wiki links are checked against the state after the move, so it is left empty for notes
    // that have none.
    TargetsAfter after;
    if (hasWikiLinks) {
        std::vector<ImageFile> carriedPictures;
        for (const ImageFile& picture : going) {
            if (relocation_.isFolder() && relocation_.folderMove().from.contains(picture.folder))
                continue;  // the folder's own move already carried it
            carriedPictures.push_back(picture);
        }
        // `going` is a hash set, so its order has to be fixed before it can decide which picture
        // gets a contested place.
        std::sort(carriedPictures.begin(), carriedPictures.end(), imageOrder);
        std::vector<std::pair<ImageFile, ImageFile>> carried;
        for (const ImageFile& picture : carriedPictures)
            carried.emplace_back(picture,
                                 ImageFile(rerooted(picture.folder, move.from.folder, move.to.folder), picture.filename));
        if (carried_) {
            // Pictures that followed other notes, in path order so nothing hangs on hashing.
            std::vector<std::pair<ImageFile, ImageFile>> others;
            // A picture that this note takes along itself is already listed or was moved by the
            // folder. `movedTarget` asks in the same order, and the two must agree for a wiki link
            // to be accepted.
            for (const auto& [from, to] : *carried_)
                if (!going.contains(from))
                    others.emplace_back(from, to);
            std::sort(others.begin(), others.end(), [](const auto& a, const auto& b) { return imageOrder(a.first, b.first); });
            carried.insert(carried.end(), others.begin(), others.end());
        }
        after = TargetsAfter(targets_, relocation_, arrivals(), carried);
    }

    const Rewrite rewrite{move, relocation_, targets_, std::move(going), std::move(after), carried_};

    // Code is what the parser reads as code, in whatever container; the front matter is
    // read as plain lines.
    const std::optional<text::TextRange> front = FrontMatter::range(text);
    // Code positions count from the start of the body. With front matter 40 units long, the
    // paragraph at 100 is looked up at 60, which is why `bodyStart` is subtracted below.
    const qsizetype bodyStart = front ? front->end() : 0;
    const QStringView body = text.sliced(bodyStart);
    const MarkdownParser::CodeView codeView = MarkdownParser::code(body);
    const MarkdownParser::LineRanges& code = codeView.lines;

    QString result;
    // The end of the last changed paragraph, up to which `result` is complete. A changed paragraph
    // is not empty, so its end is above 0 and 0 can stand for no change at all.
    qsizetype copied = 0;
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype end = text::paragraphEnd(text, start);
        const QStringView paragraph = text.sliced(start, end - start);
        const bool inBody = start >= bodyStart;
        // The cheap search for a link's marks comes first, and lines of code are passed over.
        // Front matter is not part of the parsed body, so it is not asked about there.
        if ((paragraph.contains(u"](") || paragraph.contains(u"[[") || paragraph.contains(u"]:"))
            && !(inBody && MarkdownParser::holds(code, start - bodyStart))) {
            // All ranges gathered from here on count from the start of this paragraph, whichever
            // of the three collectors finds them.
            std::vector<Replacement> replacements;
            std::vector<UnitRange> addresses;
            if (paragraph.contains(u"](") || paragraph.contains(u"[["))
                collectReplacements(rewrite, paragraph, std::nullopt, replacements, &addresses);
            // Needs the addresses found by the call above, so that a link lying within this line
            // is not replaced twice.
            if (inBody && paragraph.contains(u"]("))
                collectWrapped(rewrite, text, {bodyStart, start, end}, code, addresses, replacements);
            if (const std::optional<UnitRange> address = definitionAddress(text, {bodyStart, start, end}, code)) {
                if (std::optional<QString> target =
                        markdownTarget(rewrite, paragraph.sliced(address->lower, address->length())))
                    replacements.push_back({*address, std::move(*target)});
            }
            // What a code span running over from another line covers stays as written.
            if (const auto part = inBody ? MarkdownParser::codeIn(codeView, body, start - bodyStart, end - bodyStart)
                                         : std::nullopt) {
                // Both ranges exclude their upper end: a link at 5 to 12 and code at 12 to 20
                // merely touch, and the link is still rewritten.
                std::erase_if(replacements, [&](const Replacement& r) {
                    return r.range.lower < part->second && part->first < r.range.upper;
                });
            }
            // Appends the untouched text since the last change in one piece, then the new
            // paragraph, and moves `copied` past the old one.
            if (std::optional<QString> changed = applied(paragraph, std::move(replacements))) {
                result += text.sliced(copied, start - copied);
                result += *changed;
                copied = end;
            }
        }
        start = end;
    }
    if (copied == 0)
        return std::nullopt;
    result += text.sliced(copied);
    return result;
}

// For a single note, with no pictures carried by other notes. Each call makes its own `Rewriter`,
// so the index of arrivals is not shared between calls.
std::optional<QString> LinkRewriting::rewrite(QStringView text, const NoteMove& move, const Relocation& relocation,
                                              const WikiTargets& targets)
{
    return Rewriter(relocation, targets).rewrite(text, move);
}

// Sees one paragraph on its own, with the code fence it lies in, if any. Links wrapped over
// several lines and link definitions need the surrounding text and are not looked for here.
std::optional<QString> LinkRewriting::rewriteParagraph(const Rewrite& rewrite, QStringView paragraph,
                                                       const std::optional<CodeFence>& fence)
{
    std::vector<Replacement> replacements;
    collectReplacements(rewrite, paragraph, fence, replacements, nullptr);
    return applied(paragraph, std::move(replacements));
}

// Adds a replacement for each link of the paragraph whose writing must change. `addresses`, when
// given, receives the range of every Markdown address met, changed or not.
void LinkRewriting::collectReplacements(const Rewrite& rewrite, QStringView paragraph,
                                        const std::optional<CodeFence>& fence, std::vector<Replacement>& replacements,
                                        std::vector<UnitRange>* addresses)
{
    // The editor's styles see the outermost link only; a picture or link inside a link's
    // text (a linked badge) is styled again on its own so that it is not left behind.
    struct Span {
        // Where `units` begins in the paragraph; ranges found in the span are moved by this much.
        qsizetype offset;
        QStringView units;
        std::optional<CodeFence> fence;
        int depth;
    };
    // The paragraph itself has depth 0 and spans are opened down to depth 4, which bounds the work
    // on deeply nested brackets.
    constexpr int innermost = 4;
    std::vector<Span> spans{{0, paragraph, fence, 0}};
    while (!spans.empty()) {
        const Span span = spans.back();
        spans.pop_back();
        // In "[![a](p.png)](q.md)" the outer text starts at 1. Styled on its own, the picture's
        // address lies at 5 to 10, which becomes 6 to 11 in the paragraph.
        const auto shifted = [&](UnitRange r) { return UnitRange{r.lower + span.offset, r.upper + span.offset}; };
        for (const MarkdownStyle& style : MarkdownStyle::styles(span.units, span.fence)) {
            const UnitRange& range = style.range;
            switch (style.kind.styleCase()) {
            case MarkdownStyle::Case::linkAddress:
                // Recorded before asking whether it changes: `collectWrapped` must also leave
                // alone the addresses that were looked at and kept.
                if (addresses)
                    addresses->push_back(shifted(range));
                if (std::optional<QString> target = markdownTarget(rewrite, span.units.sliced(range.lower, range.length())))
                    replacements.push_back({shifted(range), std::move(*target)});
                break;
            case MarkdownStyle::Case::wikiLink:
                // Just the target's range is replaced, so the rest of the wiki link, such as a
                // text after "|", stays as written.
                if (const std::optional<WikiLink> link = WikiLink::parse(span.units, range.lower, range.upper)) {
                    if (std::optional<QString> target = wikiTarget(rewrite, *link, span.units))
                        replacements.push_back({shifted(link->target), std::move(*target)});
                }
                break;
            case MarkdownStyle::Case::linkText: {
                // A Markdown link's text is followed by "](", a wiki link's by "]]" or "|".
                const bool ofMarkdownLink = range.upper + 1 < span.units.size() && span.units[range.upper] == u']'
                    && span.units[range.upper + 1] == u'(';
                const QStringView inner = span.units.sliced(range.lower, range.length());
                // The inner text is styled again only if it can hold a link itself. The text of a
                // wiki link is not opened this way.
                if (ofMarkdownLink && span.depth < innermost && (inner.contains(u"](") || inner.contains(u"[[")))
                    spans.push_back({span.offset + range.lower, inner, std::nullopt, span.depth + 1});
                break;
            }
            default:
                break;
            }
        }
    }
}

// Puts the replacements into one paragraph and returns nothing if it ends up the same. The ranges
// refer to the paragraph as it was passed in.
std::optional<QString> LinkRewriting::applied(QStringView paragraph, std::vector<Replacement> replacements)
{
    // Works from the back so that the earlier ranges stay valid: with ranges at 4 and at 20,
    // replacing the one at 20 first leaves position 4 where it was, however long the new text is.
    std::sort(replacements.begin(), replacements.end(),
              [](const Replacement& a, const Replacement& b) { return a.range.lower > b.range.lower; });
    // Ranges that overlap leave both links alone: either rewrite would spoil the other.
    std::vector<bool> overlaps(replacements.size(), false);
    // After the sort, `j` starts no later than `k`, so they overlap exactly when `j` ends past the
    // start of `k`. Every pair is compared, not just neighbours, because a long range can reach
    // over several others.
    for (std::size_t k = 0; k < replacements.size(); ++k) {
        for (std::size_t j = k + 1; j < replacements.size(); ++j) {
            if (replacements[j].range.upper > replacements[k].range.lower)
                overlaps[k] = overlaps[j] = true;
        }
    }
    QString result = paragraph.toString();
    bool changed = false;
    for (std::size_t k = 0; k < replacements.size(); ++k) {
        if (overlaps[k])
            continue;
        const Replacement& r = replacements[k];
        // A replacement that equals the text already there does not count as a change, so it does
        // not cause the note to be written again.
        if (paragraph.sliced(r.range.lower, r.range.length()) == QStringView(r.text))
            continue;
        result.replace(r.range.lower, r.range.length(), r.text);
        changed = true;
    }
    if (!changed)
        return std::nullopt;
    return result;
}

using MarkdownLines::definitionLabelEnd;
using MarkdownLines::lineContent;
using MarkdownLines::previousLineStart;
using MarkdownLines::standsAlone;
using MarkdownLines::startsListItem;

// Finds links whose text opens on an earlier line and whose address lies on this one. Styled
// alone, this line does not show them as links, so it is joined with the lines before it.
void LinkRewriting::collectWrapped(const Rewrite& rewrite, QStringView text, Line line,
                                   const MarkdownParser::LineRanges& code, const std::vector<UnitRange>& found,
                                   std::vector<Replacement>& replacements)
{
    const QStringView content = lineContent(text, line.start, line.end);
    // None of these can continue a paragraph from the line above, so no link can run over into
    // them.
    if (content.isEmpty() || startsListItem(content) || standsAlone(content))
        return;
    // The paragraph's earlier lines, back to a blank line, a block that stands alone or the
    // line that opens a list item; a few at most, as a link's text wraps over few lines.
    constexpr int earliest = 8;
    qsizetype first = line.start;
    for (int k = 0; k < earliest && first > line.bodyStart; ++k) {
        const qsizetype before = previousLineStart(text, first);
        const QStringView previous = lineContent(text, before, first);
        if (previous.isEmpty() || standsAlone(previous) || MarkdownParser::holds(code, before - line.bodyStart))
            break;
        // Taken in before the test for a list item: the line that opens the item may also open the
        // link's text, but nothing above it belongs to the same paragraph.
        first = before;
        if (startsListItem(previous))
            break;
    }
    if (first == line.start)
        return;
    const QStringView joined = text.sliced(first, line.end - first);
    // The length of the earlier lines. If they take 30 units, an address at 42 to 50 of the joined
    // text is at 12 to 20 of this line.
    const qsizetype offset = line.start - first;
    const std::vector<MarkdownStyle> styles = MarkdownStyle::styles(joined, std::nullopt);
    // The start of the link text met last, which is taken to belong to the address that follows
    // it.
    qsizetype textStart = -1;
    for (const MarkdownStyle& style : styles) {
        if (style.kind.styleCase() == MarkdownStyle::Case::linkText) {
            textStart = style.range.lower;
            continue;
        }
        // The address must lie on this line and its text must have begun above it. An address on
        // an earlier line is left to that line's own turn, since replacements here can touch just
        // this one.
        if (style.kind.styleCase() != MarkdownStyle::Case::linkAddress || style.range.lower < offset
            || textStart < 0 || textStart >= offset)
            continue;
        const UnitRange range{style.range.lower - offset, style.range.upper - offset};
        // Skips what the line already yielded by itself; a second replacement over the same range
        // would make `applied` drop both.
        if (std::any_of(found.begin(), found.end(), [&](const UnitRange& r) { return r.upper > range.lower && range.upper > r.lower; }))
            continue;
        if (std::optional<QString> target = markdownTarget(rewrite, joined.sliced(style.range.lower, style.range.length())))
            replacements.push_back({range, std::move(*target)});
    }
}

// Gives the range of everything after the "]:" of a link definition, counted from the start of the
// line, or nothing if the line is not a definition.
std::optional<UnitRange> LinkRewriting::definitionAddress(QStringView text, Line line,
                                                          const MarkdownParser::LineRanges& code)
{
    const QStringView content = lineContent(text, line.start, line.end);
    const qsizetype labelEnd = definitionLabelEnd(content);
    if (labelEnd < 0)
        return std::nullopt;
    // A definition cannot break into a paragraph: the line before must not be one's text.
    if (line.start > 0) {
        // The line above may be blank, code, a block that stands alone or another definition. Any
        // other text would make this line the continuation of a paragraph.
        const qsizetype before = previousLineStart(text, line.start);
        const QStringView previous = lineContent(text, before, line.start);
        // Code is known for the body alone, so a line above that still lies in the front matter
        // must not be looked up with a negative position.
        const bool inCode = before >= line.bodyStart && MarkdownParser::holds(code, before - line.bodyStart);
        if (!previous.isEmpty() && !inCode && !standsAlone(previous) && definitionLabelEnd(previous) < 0)
            return std::nullopt;
    }
    // `content` is a view into `text`, so the distance between their pointers tells how far into
    // the line it starts. For "[a]: p.png" the label ends at 2 and the address starts at 4, with
    // its space included.
    const qsizetype from = content.data() - text.data() - line.start + labelEnd + 2;
    const QStringView address = content.sliced(labelEnd + 2);
    // Only a destination and, after white space, a title in quotes or parentheses may follow.
    const Form form = Form::parse(address);
    if (!NoteLink::url(address))
        return std::nullopt;
    const QStringView title = text::trimmedWhitespace(form.trailing);
    if (!title.isEmpty()) {
        const QChar open = title.front();
        // A title in parentheses closes with the other kind; the quotes close with themselves.
        const QChar close = open == u'(' ? QChar(u')') : open;
        // A lone quote would otherwise serve as its own closing one, hence the size. If the
        // trailing part starts with the title itself, no white space separates it from the
        // destination, as in <a.png>"t", and the line is refused.
        if (title.size() < 2 || (open != u'"' && open != u'\'' && open != u'(') || title.back() != close
            || form.trailing.front() == title.front())
            return std::nullopt;
    }
    return UnitRange{from, from + address.size()};
}

// Markdown links.

LinkRewriting::Form LinkRewriting::Form::parse(QStringView address)
{
    // Takes an address apart so that it can be put back with a new path. From ` <a b.png#x> "T"`
    // come the leading space, the angled form, the suffix "#x" and the trailing ` "T"`.
    Form form;
    const qsizetype lead = leadingWhitespace(address);
    form.leading = address.first(lead).toString();
    const QStringView rest = address.sliced(lead);
    QStringView destination;
    // A "<" that is not closed is read as an ordinary character, and the destination then ends at
    // the first white space.
    const qsizetype close = rest.startsWith(u'<') ? rest.indexOf(u'>') : -1;
    if (close >= 0) {
        destination = rest.sliced(1, close - 1);
        form.trailing = rest.sliced(close + 1).toString();
        form.isAngled = true;
    } else {
        const qsizetype stop = firstWhitespace(rest);
        destination = rest.first(stop);
        form.trailing = rest.sliced(stop).toString();
    }
    // The suffix starts at whichever of "#" and "?" comes first and runs to the end of the
    // destination, so "?a#b" is kept as one piece.
    for (qsizetype i = 0; i < destination.size(); ++i) {
        if (destination[i] == u'#' || destination[i] == u'?') {
            form.suffix = destination.sliced(i).toString();
            break;
        }
    }
    return form;
}

// Gives the new text of a Markdown address, or nothing when it is to stay as written: it is no
// usable address, names nothing the project knows, or is still right.
std::optional<QString> LinkRewriting::markdownTarget(const Rewrite& rewrite, QStringView address)
{
    const std::optional<QUrl> url = NoteLink::url(address);
    if (!url)
        return std::nullopt;
    const std::optional<ImageFile> old = ImageAddress::file(*url, rewrite.note.from.folder);
    if (!old)
        return std::nullopt;
    const std::optional<ImageFile> moved = movedTarget(rewrite, old->folder, old->filename);
    if (!moved)
        return std::nullopt;
    // The same text read from the new folder may already reach the moved file, as when a note and
    // its picture move together. It is then kept, down to the way it is spelled.
    if (ImageAddress::file(*url, rewrite.note.to.folder) == moved)
        return std::nullopt;

    const Form form = Form::parse(address);
    QString destination;
    if (form.isAngled) {
        const QStringList components =
            NoteLink::relativeComponents(moved->folder, moved->filename, rewrite.note.to.folder);
        // Judged over the whole path, since the parentheses may pair across components: in
        // "a(/)b.png" they do, although neither component is balanced by itself.
        const bool encodeParentheses = !parenthesesPair(components.join(u'/'));
        QStringList parts;
        for (const QString& part : components)
            parts.append(angledComponent(part, encodeParentheses));
        destination = u'<' + parts.join(u'/') + form.suffix + u'>';
    } else {
        destination = NoteLink::relativePath(moved->folder, moved->filename, rewrite.note.to.folder) + form.suffix;
    }
    // The white space before the destination and any title after it come back unchanged.
    return form.leading + destination + form.trailing;
}

// Tells where a link's target lies after the move, or nothing when the targets do not hold it. A
// note's place is returned as an `ImageFile` too, which serves here as a plain pair of folder and
// file name.
std::optional<ImageFile> LinkRewriting::movedTarget(const Rewrite& rewrite, const FolderPath& folder,
                                                    const QString& filename)
{
    if (NoteFile::isNote(filename)) {
        const NotePath note(folder, filename);
        if (!rewrite.targets.contains(note))
            return std::nullopt;
        const NotePath moved = rewrite.relocation.movedPath(note).value_or(note);
        return ImageFile(moved.folder, moved.filename);
    }
    ImageFile picture(folder, filename);
    if (!rewrite.targets.contains(picture))
        return std::nullopt;  // links to other files are never rewritten
    // The order of these cases matters. The folder's move takes along everything inside it, then
    // come the pictures this note takes, and last those that followed other notes.
    if (rewrite.relocation.isFolder() && rewrite.relocation.folderMove().from.contains(folder)) {
        const Relocation::FolderMove& move = rewrite.relocation.folderMove();
        return ImageFile(rerooted(folder, move.from, move.to), filename);
    }
    if (rewrite.going.contains(picture))
        return ImageFile(rerooted(folder, rewrite.note.from.folder, rewrite.note.to.folder), filename);
    if (rewrite.carried) {
        if (const auto it = rewrite.carried->find(picture); it != rewrite.carried->end())
            return it->second;
    }
    // A picture that stays is still returned, not refused: the note may have moved, and then its
    // relative address has to change.
    return picture;
}

// Wiki links.

std::optional<QString> LinkRewriting::wikiTarget(const Rewrite& rewrite, const WikiLink& link, QStringView line)
{
    // Resolves the link as it read before the move, and then looks for a writing that reaches the
    // same file from the note's new folder.
    const std::optional<QString> text = link.targetText(line);
    if (!text)
        return std::nullopt;
    // A target that needed repair is left as written: it names no file, and rewriting it
    // would write the repair into the note.
    if (hasLoneSurrogate(line.sliced(link.target.lower, link.target.length())))
        return std::nullopt;
    const std::optional<WikiTargets::Target> target = WikiTargets::parseTarget(*text);
    if (!target)
        return std::nullopt;

    // The choice among files of the same name starts from the note's old folder, since that is
    // where the link was written.
    std::optional<ImageFile> old;
    if (!isPictureName(target->name)) {
        const QString name = WikiTargets::noteName(target->name);
        if (const auto notes = rewrite.targets.notesNamed(WikiTargets::fold(name))) {
            if (const auto note = WikiTargets::pickNote(*notes, target->folders, rewrite.note.from.folder, name))
                old = ImageFile(note->folder, note->filename);
        }
    } else if (const auto pictures = rewrite.targets.imagesNamed(WikiTargets::fold(target->name))) {
        old = WikiTargets::pickImage(*pictures, target->folders, rewrite.note.from.folder, target->name);
    }
    if (!old)
        return std::nullopt;
    const std::optional<ImageFile> moved = movedTarget(rewrite, old->folder, old->filename);
    // A link that still finds its target is left alone, even if a fuller writing exists.
    if (!moved || resolvesTo(rewrite, *text, *moved))
        return std::nullopt;

    // White space around the target is set aside here and put back around the new one.
    const QStringView whole(*text);
    const qsizetype leadEnd = leadingWhitespace(whole);
    qsizetype coreEnd = whole.size();
    int units = 0;
    while (coreEnd > leadEnd && text::isWhiteSpace(text::scalarBefore(whole, coreEnd, &units)))
        coreEnd -= units;
    const QStringView lead = whole.first(leadEnd);
    const QStringView core = whole.sliced(leadEnd, coreEnd - leadEnd);
    const QStringView trail = whole.sliced(coreEnd);

    const QList<QStringView> pieces = core.split(u'/');
    const QStringView written = pieces.last();
    const std::optional<QString> newName = wikiName(written, moved->filename);

    // A folder whose name cannot stand in a wiki link becomes an empty entry, which rules out
    // every candidate that would need it.
    const QStringList& components = moved->folder.components;
    std::vector<std::optional<QString>> safe;
    for (const QString& c : components)
        safe.push_back(isWikiSafe(c) ? std::optional(c) : std::nullopt);

    using Candidate = std::vector<std::optional<QString>>;
    std::vector<Candidate> candidates;
    // A link written with folders keeps that form. If the depth is unchanged, each folder that
    // still matches keeps its spelling: "Work/Old/Trip" for a note now in Work/New becomes
    // "Work/New/Trip".
    if (core.contains(u'/')) {
        Candidate c;
        if (pieces.size() - 1 == components.size()) {
            for (qsizetype i = 0; i < components.size(); ++i) {
                const QStringView piece = pieces[i];
                c.push_back(foldedEqual(text::trimmedWhitespace(piece), components[i]) ? std::optional(piece.toString()) : safe[i]);
            }
        } else {
            c = safe;
        }
        c.push_back(newName);
        candidates.push_back(std::move(c));
    } else {
        // A link written as a bare name stays bare if that still finds the file, and otherwise
        // gets the full folder path.
        candidates.push_back({newName});
        Candidate c = safe;
        c.push_back(newName);
        candidates.push_back(std::move(c));
    }
    // A note of the root that the bare name no longer finds (another of its name now lies
    // nearer) is still named by the rooted form.
    if (components.isEmpty())
        candidates.push_back({QString(), newName});
    // The first candidate that really leads to the moved file is used, so the order above is the
    // order of preference. If none does, the link stays as it was.
    for (const Candidate& c : candidates) {
        if (std::any_of(c.begin(), c.end(), [](const auto& entry) { return !entry; }))
            continue;
        QStringList entries;
        for (const auto& entry : c)
            entries.append(*entry);
        // An empty first entry yields the rooted form: joined with "Trip" it reads "/Trip".
        const QString joined = entries.join(u'/');
        if (resolvesTo(rewrite, joined, *moved))
            return lead.toString() + joined + trail.toString();
    }
    return std::nullopt;
}

// Reads `target` as the note will read it from its new folder, with everything moved, and asks
// whether the file chosen is exactly `expected`.
bool LinkRewriting::resolvesTo(const Rewrite& rewrite, QStringView target, const ImageFile& expected)
{
    const std::optional<WikiTargets::Target> parsed = WikiTargets::parseTarget(target);
    if (!parsed)
        return false;
    const FolderPath& from = rewrite.note.to.folder;
    // Notes and pictures are looked up separately, so a name of the other kind cannot reach the
    // expected file and is refused at once.
    if (NoteFile::isNote(expected.filename)) {
        if (isPictureName(parsed->name))
            return false;
        const QString name = WikiTargets::noteName(parsed->name);
        const std::vector<NotePath> notes = rewrite.after.notesNamed(WikiTargets::fold(name));
        // When no note is picked the result is empty, and an empty optional does not equal any
        // path.
        return WikiTargets::pickNote(notes, parsed->folders, from, name) == NotePath(expected.folder, expected.filename);
    }
    if (!isPictureName(parsed->name))
        return false;
    return WikiTargets::pickImage(rewrite.after.imagesNamed(WikiTargets::fold(parsed->name)), parsed->folders, from,
                                  parsed->name)
        == expected;
}

// The last part of a wiki target for the file's new name, or nothing when that name holds a
// character a wiki link cannot.
std::optional<QString> LinkRewriting::wikiName(QStringView written, const QString& newFilename)
{
    const QStringView w = text::trimmedWhitespace(written);
    if (NoteFile::isNote(newFilename)) {
        const QStringView stem = text::deletingPathExtension(newFilename);
        const QString base = stem.isEmpty() ? newFilename : stem.toString();
        const QString writtenName = WikiTargets::noteName(w.toString());
        // A name that still matches is returned as it was written, with its own spelling and white
        // space.
        if (foldedEqual(writtenName, base))
            return written.toString();
        // Whatever followed the name in the old writing is kept: "Trip.md", whose name part is
        // "Trip", becomes "Journey.md", while a plain "Trip" becomes "Journey". This relies on the
        // name part being the beginning of `w`.
        const QString name = base + w.sliced(writtenName.size()).toString();
        return isWikiSafe(name) ? std::optional(name) : std::nullopt;
    }
    // A picture is named with its extension, so the whole file name is compared and written.
    if (foldedEqual(w, newFilename))
        return written.toString();
    return isWikiSafe(newFilename) ? std::optional(newFilename) : std::nullopt;
}

}  // namespace pennwick
