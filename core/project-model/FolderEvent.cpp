/*
 * Turns a batch of file watcher events into the checks a project needs. Each event is first judged
 * alone, by its flags and its path relative to the root, and yields one item of work or none. The
 * batch is then thinned: repeats go, and so do items that a rescan or folder check higher up
 * covers. An item that calls for a check of the root replaces the whole batch. What is left keeps
 * the order in which it first appeared.
 */
#include "core/project-model/FolderEvent.h"
#include "core/project-model/FolderWork.h"

#include "core/project-model/LibraryState.h"
#include "core/project-model/NoteFile.h"
#include "core/text/Text.h"

#include <algorithm>
#include <unordered_set>

namespace pennwick {

bool operator==(const FolderEvent& a, const FolderEvent& b) { return text::equal(a.path, b.path) && a.flags == b.flags; }

// Feeds the same three parts that equality compares, since the set in work finds repeats by both.
// A part added to one must be added to the other.
std::size_t FolderWork::hash() const
{
    Hasher h;
    h.add(static_cast<std::size_t>(kind_));
    folder_.feed(h);
    h.addText(filename_);
    return h.result();
}

bool operator==(const FolderWork& a, const FolderWork& b)
{
    return a.kind_ == b.kind_ && a.folder_ == b.folder_ && text::equal(a.filename_, b.filename_);
}

namespace {

bool anyHidden(const QStringList& components)
{
    return std::any_of(components.begin(), components.end(), [](const QString& c) { return LibraryNames::isHidden(c); });
}

QStringList withoutLast(const QStringList& components)
{
    // An empty list is returned as it is, because a count of -1 would be out of range.
    return components.isEmpty() ? components : components.first(components.size() - 1);
}

bool isStructural(const FolderSignals& f) { return f.isCreated || f.isRemoved || f.isRenamed; }

QStringView withoutTrailingSlash(QStringView path)
{
    // The size test keeps the path "/" whole.
    if (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

// Whether some folder of `covered` is a strict ancestor of `folder`, or `folder` itself
// when `orItself` is set.
bool coveredBy(const std::unordered_set<FolderPath>& covered, const FolderPath& folder, bool orItself)
{
    if (covered.empty())
        return false;
    // Grows from the root downwards: for A/B it looks up the root, then A, and A/B only when
    // orItself is set. The cost follows the depth of the folder, not the size of the set.
    FolderPath prefix;
    const qsizetype depth = folder.components.size();
    for (qsizetype n = 0; n < depth + (orItself ? 1 : 0); ++n) {
        if (covered.contains(prefix))
            return true;
        if (n < depth)
            prefix.components.append(folder.components[n]);
    }
    return false;
}

}  // namespace

// Paths are compared exactly as the watcher reports them: the file system tells names
// apart by their code units, so two spellings of one name are two different files.
std::optional<QStringList> FolderChange::relativePath(QStringView path, QStringView root)
{
    root = withoutTrailingSlash(root);
    path = withoutTrailingSlash(path);
    // The root itself gives an empty list, which callers must tell apart from no value, meaning a
    // path outside the root.
    if (path == root)
        return QStringList{};
    // The slash at the end keeps "/notes" from matching "/notes-old/a.md". A root of "/" already
    // ends in one.
    const QString prefix = root == u"/" ? QStringLiteral("/") : root.toString() + u'/';
    if (!path.startsWith(prefix))
        return std::nullopt;
    return path.sliced(prefix.size()).toString().split(u'/', Qt::SkipEmptyParts);
}

bool FolderChange::trashMatters(const QStringList& components, const FolderSignals& flags)
{
    // For a file only the folders above it are tested here; its own name is left to the note test
    // below.
    if (anyHidden(flags.isFile ? withoutLast(components) : components))
        return false;
    if (flags.mustScanSubDirs)
        return true;
    if (flags.isSymlink)
        return false;
    // Images in the trash are not listed there.
    if (flags.isFile)
        return !components.isEmpty() && NoteFile::isNote(components.last());
    // With no components this is the trash folder itself being made, removed or renamed.
    return flags.isDirectory && isStructural(flags);
}

std::optional<FolderWork> FolderChange::workForEvent(const FolderEvent& event, QStringView root)
{
    const FolderSignals& flags = event.flags;
    // These flags are tested before the path, so they lead to a root check even for an event
    // outside the root.
    if (flags.userDropped || flags.kernelDropped || flags.rootChanged)
        return FolderWork::checkRoot();
    const std::optional<QStringList> components = relativePath(event.path, root);
    if (!components) {
        // A re-scan of a folder that holds the project covers the project too.
        if (flags.mustScanSubDirs && relativePath(root, event.path))
            return FolderWork::checkRoot();
        return std::nullopt;
    }
    // Settled before the test for hidden names below. Only the first component counts, so a .trash
    // deeper down gets no special treatment.
    if (!components->isEmpty() && components->first() == u".trash") {
        if (trashMatters(components->sliced(1), flags))
            return FolderWork::readTrash();
        return std::nullopt;
    }
    const FolderPath folder(flags.isFile ? withoutLast(*components) : *components);
    if (anyHidden(folder.components))
        return std::nullopt;
    // Comes before the tests of link and type, so a demand for a rescan is met whatever kind of
    // item the event names.
    if (flags.mustScanSubDirs)
        return FolderWork::rescan(folder);
    if (flags.isSymlink)
        return std::nullopt;
    // A folder event that reports no creation, removal or renaming leads to no work.
    if (!flags.isFile) {
        if (!flags.isDirectory || !isStructural(flags))
            return std::nullopt;
        return folder.isRoot() ? FolderWork::checkRoot() : FolderWork::checkFolder(folder);
    }
    // An event that calls the root a file has no name to take below.
    if (components->isEmpty())
        return std::nullopt;
    const QString& name = components->last();
    if (NoteFile::isNote(name))
        return FolderWork::checkNote(NotePath(folder, name));
    if (NoteFile::isImage(name))
        return FolderWork::checkImage(ImageFile(folder, name));
    return std::nullopt;
}

std::vector<FolderWork> FolderChange::work(const std::vector<FolderEvent>& events, QStringView root)
{
    std::vector<FolderWork> items;
    items.reserve(events.size());
    for (const FolderEvent& event : events) {
        std::optional<FolderWork> item = workForEvent(event, root);
        if (!item)
            continue;
        // Checking the root makes the other items needless, so those already gathered and the
        // events still to come are passed over.
        if (item->kind() == FolderWork::Kind::checkRoot)
            return {FolderWork::checkRoot()};
        items.push_back(std::move(*item));
    }

    // Both sets are filled before anything is dropped, because the covering item may come later in
    // the batch than what it covers.
    std::unordered_set<FolderPath> rescanned, covered;
    for (const FolderWork& item : items) {
        if (item.kind() == FolderWork::Kind::rescan)
            rescanned.insert(item.folder());
        if (item.kind() == FolderWork::Kind::rescan || item.kind() == FolderWork::Kind::checkFolder)
            covered.insert(item.folder());
    }

    std::vector<FolderWork> result;
    std::unordered_set<FolderWork> kept;
    bool trashKept = false;
    for (FolderWork& item : items) {
        bool dropped = false;
        switch (item.kind()) {
        case FolderWork::Kind::rescan:
            // Only strict ancestors count, as the folder is itself in the set and would otherwise
            // drop its own rescan.
            dropped = coveredBy(covered, item.folder(), false);
            break;
        case FolderWork::Kind::checkFolder:
            // A rescan of the same folder replaces its check, but a check never replaces a rescan.
            dropped = rescanned.contains(item.folder()) || coveredBy(covered, item.folder(), false);
            break;
        case FolderWork::Kind::checkNote:
        case FolderWork::Kind::checkImage:
            // The folder itself counts here: with a rescan of A, both A/x.md and A/B/y.md need no
            // check of their own.
            dropped = coveredBy(covered, item.folder(), true);
            break;
        case FolderWork::Kind::checkRoot:
        case FolderWork::Kind::readTrash:
            break;
        }
        // The set takes a copy, so the item is still whole when its kind is read and it is moved
        // into the result.
        if (dropped || !kept.insert(item).second)
            continue;
        trashKept = trashKept || item.kind() == FolderWork::Kind::readTrash;
        result.push_back(std::move(item));
    }
    // Reading the whole tree again reads the trash too.
    if (rescanned.contains(FolderPath::root()) && !trashKept)
        result.push_back(FolderWork::readTrash());
    return result;
}

}  // namespace pennwick
