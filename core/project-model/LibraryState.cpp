#include "core/project-model/LibraryState.h"

#include "core/project-model/NoteFile.h"
#include "core/project-model/PackedTexts.h"
#include "core/text/LocalizedOrder.h"
#include "core/text/Text.h"

#include <algorithm>
#include <utility>

namespace pennwick {

namespace {

const std::vector<FolderNode>& noNodes()
{
    static const std::vector<FolderNode> none;
    return none;
}

FolderNode::Nodes shared(std::vector<FolderNode> nodes)
{
    if (nodes.empty())
        return nullptr;
    return std::make_shared<const std::vector<FolderNode>>(std::move(nodes));
}

FolderPath parentOf(const FolderPath& folder) { return *folder.parent(); }

// File names as paths compare and hash them: canonically equivalent names are one name.
struct NameHash {
    std::size_t operator()(QStringView name) const { return text::hash(name); }
};
struct SameName {
    bool operator()(QStringView a, QStringView b) const { return text::equal(a, b); }
};

// Calls `remove` for each item listed under `folder` that `keep` refuses; the list is
// copied first, since removing changes the index.
template <typename Item, typename Keep, typename Remove>
void removeUnkept(const std::unordered_map<FolderPath, std::unordered_set<Item>>& index, const FolderPath& folder,
                  Keep keep, Remove remove)
{
    auto listed = index.find(folder);
    if (listed == index.end())
        return;
    std::vector<Item> gone;
    for (const Item& item : listed->second)
        if (!keep(item))
            gone.push_back(item);
    for (const Item& item : gone)
        remove(item);
}

}  // namespace

// Folder nodes

FolderNode::FolderNode(FolderPath path, std::vector<FolderNode> children)
    : path_(std::move(path)), children_(shared(std::move(children)))
{
}

FolderNode::FolderNode(FolderPath path, Nodes children) : path_(std::move(path)), children_(std::move(children))
{
    if (children_ && children_->empty())
        children_ = nullptr;
}

const std::vector<FolderNode>& FolderNode::children() const { return children_ ? *children_ : noNodes(); }

std::size_t FolderNode::hash() const
{
    Hasher h;
    path_.feed(h);
    h.add(children_ ? 1 : 0);
    for (const FolderNode& child : children())
        h.add(child.hash());
    return h.result();
}

bool equalNodes(const FolderNode::Nodes& a, const FolderNode::Nodes& b)
{
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    return *a == *b;
}

bool operator==(const FolderNode& a, const FolderNode& b)
{
    return a.path_ == b.path_ && equalNodes(a.children_, b.children_);
}

// Name tests

bool LibraryNames::isHidden(QStringView name) { return name.startsWith(u'.'); }

bool LibraryNames::isShownFolder(const FolderPath& folder)
{
    return std::none_of(folder.components.begin(), folder.components.end(),
                        [](const QString& c) { return isHidden(c); });
}

bool LibraryNames::isAttachmentsPath(const FolderPath& folder)
{
    return std::any_of(folder.components.begin(), folder.components.end(),
                       [](const QString& c) { return NoteFile::isAttachmentsFolder(c); });
}

// Library state

std::optional<LibraryFailure> LibraryState::Phase::failure() const
{
    if (kind_ != Kind::failed)
        return std::nullopt;
    return failure_;
}

LibraryState::LibraryState(QString collationLocale) : locale_(std::move(collationLocale))
{
    folders_.insert(FolderPath::root());
    shapes_.emplace(FolderPath::root(), Shape{});
}

const std::vector<FolderNode>& LibraryState::tree() const
{
    const FolderNode::Nodes& nodes = sharedTree();
    return nodes ? *nodes : noNodes();
}

const FolderNode::Nodes& LibraryState::sharedTree() const { return shapes_.at(FolderPath::root()).nodes; }

bool operator==(const LibraryState& a, const LibraryState& b)
{
    return a.phase_ == b.phase_ && a.folders_ == b.folders_ && a.notes_ == b.notes_ && a.unreadable_ == b.unreadable_ &&
           a.images_ == b.images_ && a.leftOut_ == b.leftOut_;
}

bool LibraryState::apply(const LibraryEvent& event)
{
    Flags flags;
    touched_.clear();
    touchedImages_.clear();
    applyEvent(event, flags);
    if (flags.treeChanged)
        refresh(shapes_.at(FolderPath::root()));
    return flags.changed;
}

void LibraryState::applyEvent(const LibraryEvent& event, Flags& flags)
{
    using Kind = LibraryEvent::Kind;
    switch (event.kind()) {
    case Kind::folderRead:
        readFolder(event, flags);
        break;
    case Kind::noteRead: {
        const NoteEntry& entry = event.entry();
        if (!NoteFile::isNote(entry.path.filename) || !LibraryNames::isShownFolder(entry.path.folder))
            break;
        ensureFolder(entry.path.folder, flags);
        putNote(entry, flags);
        break;
    }
    case Kind::noteGone:
        removeNote(event.notePath(), flags);
        break;
    case Kind::imageRead: {
        const ImageFile& image = event.image();
        if (!NoteFile::isImage(image.filename) || !LibraryNames::isShownFolder(image.folder))
            break;
        ensureFolder(image.folder, flags);
        addImage(image, flags);
        break;
    }
    case Kind::imageGone:
        removeImage(event.image(), flags);
        break;
    case Kind::folderGone:
        if (event.folder().isRoot())
            setPhase(Phase::failed(LibraryFailure::missing), flags);
        else
            removeFolder(event.folder(), flags);
        break;
    case Kind::folderUnreadable:
        markUnreadable(event.folder(), flags);
        break;
    case Kind::failed:
        setPhase(Phase::failed(event.failure()), flags);
        break;
    case Kind::trashRead:
        break;
    case Kind::batch:
        for (const LibraryEvent& inner : event.events())
            applyEvent(inner, flags);
        break;
    case Kind::loaded:
        setPhase(Phase::ready(), flags);
        break;
    }
}

void LibraryState::setPhase(Phase phase, Flags& flags)
{
    if (phase_ == phase)
        return;
    phase_ = phase;
    flags.changed = true;
}

void LibraryState::markUnreadable(const FolderPath& folder, Flags& flags)
{
    if (folder.isRoot()) {
        setPhase(Phase::failed(LibraryFailure::unreadable), flags);
        return;
    }
    // A hidden folder, the trash among them, never enters the project, not even as a
    // folder that cannot be listed.
    if (!LibraryNames::isShownFolder(folder))
        return;
    ensureFolder(folder, flags);
    if (unreadable_.insert(folder).second)
        flags.changed = true;
}

void LibraryState::readFolder(const LibraryEvent& listing, Flags& flags)
{
    const FolderPath& folder = listing.folder();
    const FolderContents& contents = listing.contents();
    const bool notesApart = listing.notesApart();
    if (!LibraryNames::isShownFolder(folder))
        return;
    ensureFolder(folder, flags);
    const bool firstListing = !std::exchange(shapes_.at(folder).listed, true);
    if (unreadable_.erase(folder) > 0)
        flags.changed = true;
    if (leftOut(folder) != contents.leftOut) {
        if (contents.leftOut.isEmpty())
            leftOut_.erase(folder);
        else
            leftOut_[folder] = contents.leftOut;
        flags.changed = true;
    }

    // What the state keeps of a folder read, it makes here: the reading threads' own
    // copies go with the event, and with them the pages they held in those threads' memory.
    const FolderPath here = *folders_.find(folder);

    // Child folders.
    std::unordered_set<FolderPath> children;
    children.reserve(static_cast<std::size_t>(contents.folders.size()));
    for (const QString& name : contents.folders)
        if (!LibraryNames::isHidden(name))
            children.insert(here.appending(QString(name.constData(), name.size())));
    removeUnkept(
        foldersIn_, folder, [&](const FolderPath& c) { return children.contains(c); },
        [&](const FolderPath& c) { removeFolder(c, flags); });
    for (const FolderPath& child : children)
        if (!folders_.contains(child))
            addSubfolder(child, flags);

    // Notes. The listing speaks only for its own folder, and names each note once; should
    // it name a path twice, the last entry stands, as it would after reading them in turn.
    // Notes that come apart are put by their own reads; the notes the folder held are
    // looked up only when it held any. Before the first listing of a folder whose notes
    // came before it, it holds only those, all named by the listing: going over a flat
    // folder's hundred thousand names for none to take away held the window for over a
    // hundred milliseconds.
    const NoteTable::FolderNotes* ownNotes = notes_.in(folder);
    const bool heldNone = !ownNotes;
    const bool heldOnlyItsOwn = heldNone || (firstListing && listing.notesCameBefore());
    if (!notesApart || !heldOnlyItsOwn) {
        // Every note kept is in this folder, so its file name alone tells it apart: no
        // path is copied or hashed whole for a folder's every note.
        std::unordered_map<QStringView, const NoteEntry*, NameHash, SameName> kept;
        kept.reserve(contents.notes.size());
        for (const NoteEntry& entry : contents.notes)
            if (NoteFile::isNote(entry.path.filename) && entry.path.folder == folder)
                kept[entry.path.filename] = &entry;
        if (ownNotes) {
            // Copied first, since removing changes the table.
            std::vector<NotePath> gone;
            for (const NoteEntry& entry : *ownNotes)
                if (!kept.contains(QStringView(entry.path.filename)))
                    gone.push_back(entry.path);
            for (const NotePath& path : gone)
                removeNote(path, flags);
        }
        if (!notesApart) {
            std::vector<const NoteEntry*> putting;
            putting.reserve(contents.notes.size());
            for (const NoteEntry& entry : contents.notes) {
                auto it = kept.find(QStringView(entry.path.filename));
                if (it != kept.end() && it->second == &entry)
                    putting.push_back(&entry);
            }
            // The notes new to the project are kept as copies whose names and excerpts
            // share two arrays made here. A folder that held none has only new notes.
            std::vector<NoteEntry> fresh;
            fresh.reserve(putting.size());
            for (const NoteEntry* entry : putting)
                if (heldNone || !notes_.contains(entry->path)) {
                    fresh.push_back(*entry);
                    fresh.back().path.folder = here;
                }
            packTexts(fresh);
            std::size_t at = 0;
            for (const NoteEntry* entry : putting) {
                const bool isFresh = at < fresh.size() && (heldNone || fresh[at].path == entry->path);
                putNote(isFresh ? fresh[at++] : *entry, flags);
            }
        }
    }

    // The notes that follow apart are given room now, in every table that will hold them:
    // growing a table of a hundred thousand notes rehashes them all in the one read that
    // finds it full, which held the window for that read alone. Once the listing is in,
    // the folder holds none but the notes it names.
    if (notesApart) {
        if (notes_.in(folder))
            notes_.reserve(folder, contents.notes.size());
        else
            comingApart_ = {folder, contents.notes.size()};
    }

    // Images.
    std::unordered_set<ImageFile> images;
    images.reserve(contents.images.size());
    for (const ImageFile& image : contents.images)
        if (NoteFile::isImage(image.filename) && image.folder == folder)
            images.insert(image);
    removeUnkept(
        imagesIn_, folder, [&](const ImageFile& i) { return images.contains(i); },
        [&](const ImageFile& i) { removeImage(i, flags); });
    for (const ImageFile& image : contents.images)
        if (images.contains(image))
            addImage(image, flags);
}

void LibraryState::ensureFolder(const FolderPath& folder, Flags& flags)
{
    // Known folders have known ancestors.
    if (folders_.contains(folder))
        return;
    for (const FolderPath& ancestor : folder.ancestors()) {
        if (folders_.contains(ancestor))
            continue;
        insertFolder(ancestor);
        flags.changed = true;
        flags.treeChanged = true;
    }
}

void LibraryState::addSubfolder(const FolderPath& child, Flags& flags)
{
    if (folders_.contains(child))
        return;
    insertFolder(child);
    flags.changed = true;
    flags.treeChanged = true;
}

// A new folder below a known parent (or the root itself).
void LibraryState::insertFolder(const FolderPath& folder)
{
    folders_.insert(folder);
    Shape& shape = shapes_[folder];
    shape = Shape{};
    if (folder.isRoot())
        return;
    shape.attachmentsName = NoteFile::isAttachmentsFolder(folder.components.last());
    const FolderPath parent = parentOf(folder);
    foldersIn_[parent].insert(folder);
    shapes_[parent].added.push_back(folder);
    markDirty(folder);
}

QStringList LibraryState::leftOut(const FolderPath& folder) const
{
    const auto found = leftOut_.find(folder);
    return found == leftOut_.end() ? QStringList() : found->second;
}

void LibraryState::removeFolder(const FolderPath& folder, Flags& flags, bool parentGoing)
{
    if (!folders_.contains(folder))
        return;
    leftOut_.erase(folder);
    if (auto children = foldersIn_.find(folder); children != foldersIn_.end()) {
        const std::unordered_set<FolderPath> below = children->second;
        for (const FolderPath& child : below)
            removeFolder(child, flags, true);
    }
    if (notes_.in(folder)) {
        notes_.eraseFolder(folder, [&](const NoteEntry& entry) { touched_.push_back(entry.path); });
        counts_.reset();
    }
    if (auto own = imagesIn_.find(folder); own != imagesIn_.end()) {
        for (const ImageFile& image : own->second) {
            images_.erase(image);
            touchedImages_.push_back(image);
        }
        imagesIn_.erase(own);
    }
    foldersIn_.erase(folder);
    folders_.erase(folder);
    unreadable_.erase(folder);
    shapes_.erase(folder);
    flags.changed = true;
    flags.treeChanged = true;
    if (folder.isRoot())
        return;

    const FolderPath parent = parentOf(folder);
    if (auto siblings = foldersIn_.find(parent); siblings != foldersIn_.end()) {
        siblings->second.erase(folder);
        if (siblings->second.empty())
            foldersIn_.erase(siblings);
    }
    // A parent on its way out drops its whole shape; only the top of a removal
    // needs its place in the order undone.
    if (parentGoing)
        return;
    Shape& shape = shapes_.at(parent);
    for (std::vector<FolderPath>* list : {&shape.children, &shape.added}) {
        auto it = std::find(list->begin(), list->end(), folder);
        if (it != list->end())
            list->erase(it);
    }
    markDirty(parent);
}

void LibraryState::putNote(const NoteEntry& entry, Flags& flags)
{
    const FolderPath& folder = entry.path.folder;
    const bool firstOfFolder = !notes_.in(folder);
    std::size_t room = 0;
    if (firstOfFolder && comingApart_ && comingApart_->first == folder)
        room = std::exchange(comingApart_, std::nullopt)->second;
    const NoteTable::Put put = notes_.put(entry, room);
    if (put == NoteTable::Put::same)
        return;
    touched_.push_back(entry.path);
    flags.changed = true;
    if (put == NoteTable::Put::changed)
        return;
    counts_.reset();
    if (firstOfFolder && LibraryNames::isAttachmentsPath(folder)) {
        flags.treeChanged = true;
        markDirty(folder);
    }
}

void LibraryState::removeNote(const NotePath& path, Flags& flags)
{
    if (!notes_.erase(path))
        return;
    counts_.reset();
    touched_.push_back(path);
    if (!notes_.in(path.folder) && LibraryNames::isAttachmentsPath(path.folder)) {
        flags.treeChanged = true;
        markDirty(path.folder);
    }
    flags.changed = true;
}

void LibraryState::addImage(const ImageFile& image, Flags& flags)
{
    if (!images_.insert(image).second)
        return;
    imagesIn_[image.folder].insert(image);
    touchedImages_.push_back(image);
    flags.changed = true;
}

void LibraryState::removeImage(const ImageFile& image, Flags& flags)
{
    if (images_.erase(image) == 0)
        return;
    touchedImages_.push_back(image);
    if (auto own = imagesIn_.find(image.folder); own != imagesIn_.end()) {
        own->second.erase(image);
        if (own->second.empty())
            imagesIn_.erase(own);
    }
    flags.changed = true;
}

// The folders whose shape must be worked out again: this one and every ancestor. The
// marks always reach the root, so the walk stops at the first folder already marked.
void LibraryState::markDirty(const FolderPath& folder)
{
    FolderPath path = folder;
    while (true) {
        auto it = shapes_.find(path);
        if (it != shapes_.end()) {
            if (it->second.dirty)
                return;
            it->second.dirty = true;
        }
        if (path.isRoot())
            return;
        path.components.removeLast();
    }
}

bool LibraryState::precedes(const FolderPath& a, const FolderPath& b) const
{
    return text::localizedStandardCompare(a.components.last(), b.components.last(), locale_) < 0;
}

void LibraryState::putInOrder(Shape& shape) const
{
    if (shape.added.empty())
        return;
    const auto less = [this](const FolderPath& a, const FolderPath& b) { return precedes(a, b); };
    // A few new names find their places; many (a folder's first listing) sort at once.
    if (shape.added.size() <= 8) {
        for (FolderPath& child : shape.added) {
            auto at = std::upper_bound(shape.children.begin(), shape.children.end(), child, less);
            shape.children.insert(at, std::move(child));
        }
    } else {
        shape.children.insert(shape.children.end(), std::make_move_iterator(shape.added.begin()),
                              std::make_move_iterator(shape.added.end()));
        std::stable_sort(shape.children.begin(), shape.children.end(), less);
    }
    shape.added.clear();
}

// An "Attachments" folder (in any letter case) is left out of the tree unless it, or a
// folder below it, holds a note. Only notes inside such a folder can change what is
// shown, so only they mark the tree; elsewhere holdsNotesBelow may lag, but nothing
// reads it there.
void LibraryState::refresh(Shape& shape)
{
    putInOrder(shape);
    std::vector<FolderNode> nodes;
    nodes.reserve(shape.children.size());
    bool holdsNotes = false;
    for (const FolderPath& child : shape.children) {
        Shape& below = shapes_.at(child);
        if (below.dirty)
            refresh(below);
        bool shown = !below.attachmentsName;
        if (below.holdsNotesBelow || notes_.in(child)) {
            holdsNotes = true;
            shown = true;
        }
        if (shown)
            nodes.emplace_back(child, below.nodes);
    }
    shape.nodes = shared(std::move(nodes));
    shape.holdsNotesBelow = holdsNotes;
    shape.dirty = false;
}

std::vector<FolderPath> LibraryState::subfolders(const FolderPath& of) const
{
    auto it = shapes_.find(of);
    if (it == shapes_.end())
        return {};
    return it->second.children;
}

std::vector<NoteEntry> LibraryState::notes(const FolderSelection& of) const
{
    std::vector<NoteEntry> result;
    const std::vector<const NoteEntry*> entries = noteEntries(of);
    result.reserve(entries.size());
    for (const NoteEntry* entry : entries)
        result.push_back(*entry);
    return result;
}

std::vector<const NoteEntry*> LibraryState::noteEntries(const FolderSelection& of) const
{
    std::vector<const NoteEntry*> result;
    switch (of.kind()) {
    case FolderSelection::Kind::allNotes:
        result.reserve(notes_.size());
        for (const auto& [folder, own] : notes_.folders())
            for (const NoteEntry& entry : own)
                result.push_back(&entry);
        break;
    case FolderSelection::Kind::trash:
        break;
    case FolderSelection::Kind::folder:
        if (const NoteTable::FolderNotes* own = notes_.in(*of.folderPath())) {
            result.reserve(own->size());
            for (const NoteEntry& entry : *own)
                result.push_back(&entry);
        }
        break;
    }
    return result;
}

std::vector<NoteEntry> LibraryState::notes(const FolderSelection& of, const NoteSort& sortedBy) const
{
    return sortedBy.sorted(notes(of), locale_);
}

std::int64_t LibraryState::noteCount(const FolderSelection& of) const
{
    switch (of.kind()) {
    case FolderSelection::Kind::allNotes:
        return static_cast<std::int64_t>(notes_.size());
    case FolderSelection::Kind::trash:
        return 0;
    case FolderSelection::Kind::folder:
        if (const NoteTable::FolderNotes* own = notes_.in(*of.folderPath()))
            return static_cast<std::int64_t>(own->size());
        return 0;
    }
    return 0;
}

const std::shared_ptr<const LibraryState::NoteCounts>& LibraryState::noteCounts() const
{
    if (!counts_) {
        auto counts = std::make_shared<NoteCounts>();
        counts->reserve(notes_.folders().size());
        for (const auto& [folder, paths] : notes_.folders())
            if (!paths.empty() && folders_.contains(folder))
                counts->emplace(folder, static_cast<std::int64_t>(paths.size()));
        counts_ = std::move(counts);
    }
    return counts_;
}

std::unordered_set<NotePath> LibraryState::notePaths(const FolderPath& in) const
{
    std::unordered_set<NotePath> paths;
    if (const NoteTable::FolderNotes* own = notes_.in(in)) {
        paths.reserve(own->size());
        for (const NoteEntry& entry : *own)
            paths.insert(entry.path);
    }
    return paths;
}

}  // namespace pennwick
