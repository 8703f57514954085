#pragma once

#include "core/project-model/FolderSelection.h"
#include "core/project-model/LibraryEvent.h"
#include "core/project-model/NoteEntry.h"
#include "core/project-model/NoteSort.h"
#include "core/project-model/NoteTable.h"
#include "core/project-model/Paths.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace pennwick {

// One row of the sidebar's folder tree. A node's children are shared, never changed, by
// the trees built after it, so an event rebuilds only the nodes between what it touched
// and the root, and comparing two trees skips the subtrees they share.
class FolderNode {
public:
    using Nodes = std::shared_ptr<const std::vector<FolderNode>>;

    // No children and an empty list are the same: a node never holds an empty list.
    explicit FolderNode(FolderPath path, std::vector<FolderNode> children = {});
    FolderNode(FolderPath path, Nodes children);

    const FolderPath& path() const { return path_; }
    bool hasChildren() const { return children_ != nullptr; }
    const std::vector<FolderNode>& children() const;  // empty when it has none

    std::size_t hash() const;
    friend bool operator==(const FolderNode& a, const FolderNode& b);

private:
    FolderPath path_;
    Nodes children_;
};

bool equalNodes(const FolderNode::Nodes& a, const FolderNode::Nodes& b);

// The in-memory index of the open project, reduced from the events of its folder. Every
// rule is idempotent: an event whose effect is already there changes nothing and reports
// no change. An event costs time in proportion to what it touches, not to the project.
class LibraryState {
public:
    class Phase {
    public:
        enum class Kind { failed, loading, ready };

        static Phase failed(LibraryFailure f) { return Phase(Kind::failed, f); }
        static Phase loading() { return Phase(Kind::loading, {}); }
        static Phase ready() { return Phase(Kind::ready, {}); }

        Kind kind() const { return kind_; }
        std::optional<LibraryFailure> failure() const;

        friend bool operator==(const Phase&, const Phase&) = default;

    private:
        Phase(Kind k, LibraryFailure f) : kind_(k), failure_(k == Kind::failed ? f : LibraryFailure{}) {}
        Kind kind_;
        LibraryFailure failure_;
    };

    template <typename T>
    using FolderIndex = std::unordered_map<FolderPath, std::unordered_set<T>>;
    // Every note of the project by its path, and each folder's by their file names.
    using Notes = NoteTable;

    // A project that has just been opened. Folder names are ordered for `collationLocale`
    // (an ICU locale name; empty means the system's).
    explicit LibraryState(QString collationLocale = {});
    static LibraryState initial(QString collationLocale = {}) { return LibraryState(std::move(collationLocale)); }

    // Reduces one event into the state; whether anything changed.
    bool apply(const LibraryEvent& event);
    // The notes whose entries the last `apply` put, changed or took away, whatever the
    // event was: a listing of many folders names only the notes it moved. A note may
    // come more than once.
    const std::vector<NotePath>& touchedNotes() const { return touched_; }
    // The images the last `apply` put or took away, each possibly more than once.
    const std::vector<ImageFile>& touchedImages() const { return touchedImages_; }

    // The folder's direct children, ordered by name the way the file manager orders them.
    std::vector<FolderPath> subfolders(const FolderPath& of) const;
    // The notes of a selection in no particular order: all of them, a folder's own, or none
    // for the Trash, whose notes the trash state holds.
    std::vector<NoteEntry> notes(const FolderSelection& of) const;
    // The same entries where the state holds them, valid until it next changes.
    std::vector<const NoteEntry*> noteEntries(const FolderSelection& of) const;
    // The same in the order of the note sort, titles compared for the state's locale.
    std::vector<NoteEntry> notes(const FolderSelection& of, const NoteSort& sortedBy) const;
    std::int64_t noteCount(const FolderSelection& of) const;
    std::unordered_set<NotePath> notePaths(const FolderPath& in) const;

    const Phase& phase() const { return phase_; }
    const std::unordered_set<FolderPath>& folders() const { return folders_; }
    const Notes& notes() const { return notes_; }
    const std::unordered_set<FolderPath>& unreadable() const { return unreadable_; }
    // The names the folder's last reading left out (FolderContents::leftOut).
    QStringList leftOut(const FolderPath& folder) const;
    // Every folder whose last reading left names out, with them.
    const std::unordered_map<FolderPath, QStringList>& leftOutByFolder() const { return leftOut_; }
    const std::unordered_set<ImageFile>& images() const { return images_; }
    // The shown folder tree below the root.
    const std::vector<FolderNode>& tree() const;
    const FolderNode::Nodes& sharedTree() const;

    // Indexes kept by `apply`: a key is present only while its set is not empty.
    const NoteTable::Folders& notesIn() const { return notes_.folders(); }
    const FolderIndex<ImageFile>& imagesIn() const { return imagesIn_; }
    const FolderIndex<FolderPath>& foldersIn() const { return foldersIn_; }

    // How many notes each folder holds of its own, for folders that hold any. Worked out
    // again only after notes came or went, and shared until then. Reading them fills a
    // cache: like every value of the library, a state belongs to one thread at a time.
    using NoteCounts = std::unordered_map<FolderPath, std::int64_t>;
    const std::shared_ptr<const NoteCounts>& noteCounts() const;

    const QString& collationLocale() const { return locale_; }

    // Compares what the state knows; the tree and the indexes follow from it.
    friend bool operator==(const LibraryState& a, const LibraryState& b);

private:
    struct Flags {
        bool changed = false;
        bool treeChanged = false;
    };

    // What the tree needs of one folder, kept between events.
    struct Shape {
        std::vector<FolderPath> children;  // ordered by name
        std::vector<FolderPath> added;     // children not yet put in order
        FolderNode::Nodes nodes;           // the shown nodes of the children
        bool holdsNotesBelow = false;      // some folder strictly below holds a note
        bool attachmentsName = false;
        bool dirty = false;
        bool listed = false;  // a listing of the folder was applied
    };

    void applyEvent(const LibraryEvent& event, Flags& flags);
    void readFolder(const LibraryEvent& listing, Flags& flags);
    void markUnreadable(const FolderPath& folder, Flags& flags);

    void ensureFolder(const FolderPath& folder, Flags& flags);
    void addSubfolder(const FolderPath& child, Flags& flags);
    void insertFolder(const FolderPath& folder);
    void removeFolder(const FolderPath& folder, Flags& flags, bool parentGoing = false);
    void putNote(const NoteEntry& entry, Flags& flags);
    void removeNote(const NotePath& path, Flags& flags);
    void addImage(const ImageFile& image, Flags& flags);
    void removeImage(const ImageFile& image, Flags& flags);
    void setPhase(Phase phase, Flags& flags);

    void markDirty(const FolderPath& folder);
    void putInOrder(Shape& shape) const;
    void refresh(Shape& shape);
    bool precedes(const FolderPath& a, const FolderPath& b) const;

    Phase phase_ = Phase::loading();
    std::unordered_set<FolderPath> folders_;
    NoteTable notes_;
    std::unordered_set<FolderPath> unreadable_;
    std::unordered_map<FolderPath, QStringList> leftOut_;
    std::unordered_set<ImageFile> images_;
    FolderIndex<ImageFile> imagesIn_;
    FolderIndex<FolderPath> foldersIn_;
    std::unordered_map<FolderPath, Shape> shapes_;
    mutable std::shared_ptr<const NoteCounts> counts_;
    // The folder whose notes a listing said would follow apart, and how many: its own
    // set of names is made with room for them once the first comes.
    std::optional<std::pair<FolderPath, std::size_t>> comingApart_;
    std::vector<NotePath> touched_;
    std::vector<ImageFile> touchedImages_;
    QString locale_;
};

// The name tests of the project's index.
namespace LibraryNames {
bool isHidden(QStringView name);
// No component is hidden; the root is shown.
bool isShownFolder(const FolderPath& folder);
// Some component is "Attachments" in any letter case.
bool isAttachmentsPath(const FolderPath& folder);
}  // namespace LibraryNames

}  // namespace pennwick

PENNWICK_STD_HASH(pennwick::FolderNode);
