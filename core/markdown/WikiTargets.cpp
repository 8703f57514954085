/*
 * Resolves wiki links to the notes and pictures of a project. Paths are kept under their folded
 * names in two tables, one for notes and one for pictures; a link's target is split into folders
 * and a name, the name is folded and looked up, and one of the paths found is picked by folder,
 * spelling and depth. A link that finds nothing still gets a destination, built from its own
 * words. WikiLinks finds the links of a line and passes the one at a position through these steps.
 * Folding must be the same for storing and looking up, so lookups by name expect a name already
 * folded.
 */
#include "core/markdown/WikiTargets.h"

#include "core/markdown/InlineStyles.h"
#include "core/markdown/NoteLink.h"
#include "core/project-model/NoteFile.h"
#include "core/text/PathExtension.h"
#include "core/text/Text.h"

#include <algorithm>

namespace pennwick {
namespace {

template <typename Path>
std::vector<Path> every(const TargetsByName<Path>& byName)
{
    std::vector<Path> all;
    byName.forEach([&](const Path& path) { all.push_back(path); });
    return all;
}

QString trimSpaces(QStringView piece) { return text::trimmedWhitespace(piece).toString(); }

// Composed after folding, so that two spellings of one accented letter compare equal.
QString caseless(QStringView s) { return text::nfc(text::caseFold(s)); }

// How closely a candidate's name matches the name as written: the same name first, then
// the same but for letter case; diacritics and width only count last.
int nameCloseness(const QString& name, QStringView written)
{
    if (text::equal(name, written))
        return 0;
    return caseless(name) == caseless(written) ? 1 : 2;
}

// The candidates are taken to share the folded name already; it is not checked here. Each step
// narrows the choice: the folders written, the closest spelling, the linking note's own folder,
// then the least depth. The pointers refer into `candidates`, and only the result is a copy.
template <typename Path>
std::optional<Path> pick(std::span<const Path> candidates, const std::optional<QStringList>& folders,
                         const FolderPath& linkingFolder, QStringView written)
{
    std::vector<const Path*> filtered;
    for (const Path& c : candidates) {
        // No folders means that none were written and all candidates pass; an empty list lets only
        // those at the top of the project through. The list must hold folded names, as only the
        // candidate's side is folded here.
        if (folders) {
            if (c.folder.components.size() != folders->size())
                continue;
            bool same = true;
            for (qsizetype i = 0; same && i < folders->size(); ++i)
                same = WikiTargets::fold(c.folder.components[i]) == (*folders)[i];
            if (!same)
                continue;
        }
        filtered.push_back(&c);
    }
    // Spelling is weighed before the linking folder: for "Plan" written in folder A, B/Plan wins
    // over A/plan. An empty `written` skips this step.
    if (!written.isEmpty() && filtered.size() > 1) {
        std::vector<int> closeness;
        closeness.reserve(filtered.size());
        for (const Path* c : filtered)
            closeness.push_back(nameCloseness(targetName(*c), written));
        const int closest = *std::min_element(closeness.begin(), closeness.end());
        std::vector<const Path*> named;
        for (std::size_t k = 0; k < filtered.size(); ++k)
            if (closeness[k] == closest)
                named.push_back(filtered[k]);
        filtered = std::move(named);
    }
    std::vector<const Path*> own;
    for (const Path* c : filtered)
        if (c->folder == linkingFolder)
            own.push_back(c);
    // The linking folder is a preference, not a condition: with nothing there, the others stay in
    // play.
    const std::vector<const Path*>& pool = own.empty() ? filtered : own;
    if (pool.empty())
        return std::nullopt;
    const Path* best = pool.front();
    for (const Path* c : pool) {
        const qsizetype depth = c->folder.components.size();
        const qsizetype bestDepth = best->folder.components.size();
        // The description settles equal depths, so that the choice does not hang on the order in
        // which the paths were added.
        if (depth < bestDepth || (depth == bestDepth && text::less(c->description(), best->description())))
            best = c;
    }
    return *best;
}

}  // namespace

// The set yields pictures in no fixed order, so their order under one name may vary.
WikiTargets::WikiTargets(const std::vector<NotePath>& noteList, const std::unordered_set<ImageFile>& imageSet)
{
    for (const NotePath& n : noteList)
        addNote(n);
    for (const ImageFile& i : imageSet)
        addImage(i);
}

// One instance, made on the first call and kept to the program's end, so the reference stays
// valid.
const WikiTargets& WikiTargets::empty()
{
    static const WikiTargets e;
    return e;
}

QString WikiTargets::fold(QStringView name) { return text::foldCaseDiacriticsWidth(name); }

bool WikiTargets::addNote(const NotePath& note) { return notesByName.add(note); }
bool WikiTargets::addNote(const SharedEntry& entry) { return notesByName.hold(entry); }
bool WikiTargets::addImage(const ImageFile& image) { return imagesByName.add(image); }
bool WikiTargets::removeNote(const NotePath& note) { return notesByName.remove(note); }
bool WikiTargets::removeImage(const ImageFile& image) { return imagesByName.remove(image); }
bool WikiTargets::contains(const NotePath& note) const { return notesByName.contains(note); }
bool WikiTargets::contains(const ImageFile& image) const { return imagesByName.contains(image); }
std::vector<NotePath> WikiTargets::notes() const { return every(notesByName); }
std::vector<ImageFile> WikiTargets::images() const { return every(imagesByName); }

bool operator==(const WikiTargets& a, const WikiTargets& b)
{
    return a.notesByName == b.notesByName && a.imagesByName == b.imagesByName;
}

// Works on a copy and leaves this object as it was.
WikiTargets WikiTargets::applying(const Relocation& relocation) const
{
    WikiTargets copy = *this;
    if (relocation.isNotes()) {
        // All old paths go before any new one comes. With the moves A to B and B to A, a single
        // pass would remove the B it had just put in and end with A alone.
        for (const auto& [from, to] : relocation.noteMoves())
            copy.removeNote(from);
        for (const auto& [from, to] : relocation.noteMoves())
            copy.addNote(to);
        return copy;
    }
    const FolderPath& from = relocation.folderMove().from;
    const FolderPath& to = relocation.folderMove().to;
    // Puts `to` in place of the leading `from`: with A/B moved to C, the folder A/B/D becomes C/D.
    // The folder given must lie in `from`, as only the number of leading components is used.
    const auto moved = [&](const FolderPath& folder) {
        FolderPath result = to;
        result.components.append(folder.components.mid(from.components.size()));
        return result;
    };
    // Sorted so the re-added order does not depend on hashing.
    std::vector<NotePath> movedNotes;
    notesByName.forEach([&](const NotePath& n) {
        if (from.contains(n.folder))
            movedNotes.push_back(n);
    });
    std::sort(movedNotes.begin(), movedNotes.end());
    std::vector<ImageFile> movedImages;
    imagesByName.forEach([&](const ImageFile& i) {
        if (from.contains(i.folder))
            movedImages.push_back(i);
    });
    std::sort(movedImages.begin(), movedImages.end(),
              [](const ImageFile& a, const ImageFile& b) { return text::less(a.description(), b.description()); });
    // Here too the removals come first, as a new path may equal an old one that is still to be
    // removed.
    for (const NotePath& n : movedNotes)
        copy.removeNote(n);
    for (const ImageFile& i : movedImages)
        copy.removeImage(i);
    for (const NotePath& n : movedNotes)
        copy.addNote(NotePath(moved(n.folder), n.filename));
    for (const ImageFile& i : movedImages)
        copy.addImage(ImageFile(moved(i.folder), i.filename));
    return copy;
}

// "Work / Plan" gives the name "Plan" and the one folder "Work", folded; the name itself stays as
// written, for the comparison of spellings. A blank last piece gives no target.
std::optional<WikiTargets::Target> WikiTargets::parseTarget(QStringView target)
{
    QStringList pieces;
    for (QStringView piece : target.split(u'/', Qt::SkipEmptyParts))
        pieces.append(trimSpaces(piece));
    if (pieces.isEmpty() || pieces.last().isEmpty())
        return std::nullopt;
    Target result;
    result.name = pieces.takeLast();
    // The slash decides, not the number of pieces: "/Plan" gives an empty folder list, which means
    // the top of the project, while "Plan" gives no list and may be found anywhere.
    if (target.contains(u'/')) {
        QStringList folded;
        for (const QString& p : pieces)
            folded.append(fold(p));
        result.folders = folded;
    }
    return result;
}

// Cuts off a note's extension only, and only when something is left before it; other names come
// back whole.
QString WikiTargets::noteName(const QString& name)
{
    if (NoteFile::noteExtensions().contains(text::lowercased(text::pathExtension(name)))) {
        const QStringView base = text::deletingPathExtension(name);
        if (!base.isEmpty())
            return base.toString();
    }
    return name;
}

std::optional<NotePath> WikiTargets::pickNote(std::span<const NotePath> candidates,
                                              const std::optional<QStringList>& folders,
                                              const FolderPath& linkingFolder, QStringView written)
{
    return pick(candidates, folders, linkingFolder, written);
}

std::optional<ImageFile> WikiTargets::pickImage(std::span<const ImageFile> candidates,
                                                const std::optional<QStringList>& folders,
                                                const FolderPath& linkingFolder, QStringView written)
{
    return pick(candidates, folders, linkingFolder, written);
}

namespace {

bool hasImageExtension(QStringView name)
{
    return NoteFile::imageExtensions().contains(text::lowercased(text::pathExtension(name)));
}

}  // namespace

// Looks the target up first, and makes a path from the written words only when that finds nothing.
// The result is relative to the linking folder either way.
QString WikiTargets::destination(const WikiLink& link, QStringView text, const FolderPath& linkingFolder) const
{
    const QString t = link.targetText(text).value_or(QString());
    QStringList parts;
    for (QStringView piece : QStringView(t).split(u'/', Qt::SkipEmptyParts)) {
        QString trimmed = trimSpaces(piece);
        if (!trimmed.isEmpty())
            parts.append(std::move(trimmed));
    }
    const QString last = parts.isEmpty() ? t : parts.last();

    const auto resolved = [&]() -> std::optional<std::pair<FolderPath, QString>> {
        const auto target = parseTarget(t);
        if (!target)
            return std::nullopt;
        // The extension chooses the table: pictures are looked up by their whole file name, notes
        // by their title.
        if (hasImageExtension(last)) {
            if (!hasImageExtension(target->name))
                return std::nullopt;
            const auto candidates = imagesNamed(fold(target->name));
            if (!candidates)
                return std::nullopt;
            if (auto image = pickImage(*candidates, target->folders, linkingFolder, target->name))
                return std::pair(image->folder, image->filename);
            return std::nullopt;
        }
        // A target that names a picture is never resolved as a note.
        if (hasImageExtension(target->name))
            return std::nullopt;
        // Notes are held by title, so the extension goes before both the lookup and the comparison
        // of spellings.
        const QString name = noteName(target->name);
        const auto candidates = notesNamed(fold(name));
        if (!candidates)
            return std::nullopt;
        if (auto note = pickNote(*candidates, target->folders, linkingFolder, name))
            return std::pair(note->folder, note->filename);
        return std::nullopt;
    }();
    if (resolved)
        return NoteLink::relativePath(resolved->first, resolved->second, linkingFolder);

    // Without a slash the path lies beside the linking note, with one it counts from the top of
    // the project: from folder Home, "Plan" leads to Home/Plan.md and "Work/Plan" to Work/Plan.md.
    FolderPath folder = linkingFolder;
    if (t.contains(u'/'))
        folder = FolderPath(parts.mid(0, std::max<qsizetype>(parts.size() - 1, 0)));
    const QString filename = text::hasPathExtension(last) ? last : last + QStringLiteral(".md");
    return NoteLink::relativePath(folder, filename, linkingFolder);
}

// The styles decide where links are, with the fence taken into account, and parse() then splits
// each into its parts. The whole line is passed with the style's bounds, so the ranges count from
// the line's start.
std::vector<WikiLink> WikiLinks::links(QStringView line, const std::optional<CodeFence>& fence)
{
    std::vector<WikiLink> result;
    for (const MarkdownStyle& style : MarkdownStyle::styles(line, fence, LineRole::plain())) {
        if (style.kind.styleCase() != MarkdownStyle::Case::wikiLink)
            continue;
        if (auto link = WikiLink::parse(line, style.range.lower, style.range.upper))
            result.push_back(*link);
    }
    return result;
}

// `location` counts from the line's start, like the links' ranges. Their upper end is exclusive:
// for ‹[[a]]› at 0, positions 0 to 4 lead to the link and 5 does not.
std::optional<QUrl> WikiLinks::url(qsizetype location, QStringView line, const std::optional<CodeFence>& fence,
                                   const FolderPath& noteFolder, const WikiTargets& targets)
{
    for (const WikiLink& link : links(line, fence))
        if (link.range.contains(location))
            return NoteLink::url(targets.destination(link, line, noteFolder));
    return std::nullopt;
}

// Expects a folded title without a note's extension, as noteName() and fold() give it.
std::optional<std::vector<NotePath>> WikiTargets::notesNamed(const QString& foldedName) const
{
    return notesByName.named(foldedName);
}

// Expects the folded file name with its extension, which noteName() must not have touched.
std::optional<std::vector<ImageFile>> WikiTargets::imagesNamed(const QString& foldedName) const
{
    return imagesByName.named(foldedName);
}

}  // namespace pennwick
