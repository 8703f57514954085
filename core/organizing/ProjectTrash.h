#pragma once

#include "core/project-model/LibraryEvent.h"
#include "core/project-model/Paths.h"
#include "core/project-model/FolderSelection.h"
#include "core/project-model/ProjectItem.h"
#include "core/project-model/ProjectSearch.h"
#include "core/project-model/Trash.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <unordered_set>
#include <vector>

namespace pennwick {

// One item in the Trash with the place it came from.
struct TrashedItem {
    ProjectItem item;      // its place before it was trashed, outside the Trash
    ProjectItem location;  // where it lies inside the Trash now

    std::size_t hash() const;
    friend bool operator==(const TrashedItem&, const TrashedItem&) = default;
};

// What the question before deleting for good is about.
class DeletionQuestion {
public:
    enum class Kind { note, notes, emptyTrash };

    static DeletionQuestion note(QString title) { return DeletionQuestion(Kind::note, std::move(title), 1); }
    static DeletionQuestion notes(std::int64_t count) { return DeletionQuestion(Kind::notes, {}, count); }
    static DeletionQuestion emptyTrash(std::int64_t notes) { return DeletionQuestion(Kind::emptyTrash, {}, notes); }

    Kind kind() const { return kind_; }
    // The one note's title; empty for the other cases.
    const QString& title() const { return title_; }
    // How many notes: the deleted ones, or all in the Trash when emptying it.
    std::int64_t count() const { return count_; }

    friend bool operator==(const DeletionQuestion& a, const DeletionQuestion& b);

private:
    DeletionQuestion(Kind k, QString t, std::int64_t n) : kind_(k), title_(std::move(t)), count_(n) {}
    Kind kind_;
    QString title_;
    std::int64_t count_;
};

// The Trash is the folder ".trash" at the root; a trashed item keeps its whole former
// path below it.
namespace ProjectTrash {

const QString& name();
const FolderPath& folder();

// The folder's first component is ".trash" (the Trash folder itself included).
bool contains(const FolderPath& path);
// A note whose folder lies in the Trash, or a folder inside it other than the Trash.
bool isTrashed(const ProjectItem& item);

ProjectItem destination(const ProjectItem& item);
FolderPath destinationFolder(const FolderPath& path);
// The place a trashed item came from; none for anything not inside the Trash.
std::optional<ProjectItem> originalLocation(const ProjectItem& item);
// The place itself with its last name made free among `taken` (letter case ignored).
ProjectItem putBackTarget(const ProjectItem& place, const QStringList& taken);
// The folders inside the Trash that hold the item, deepest first, the Trash excluded.
std::vector<FolderPath> enclosingFolders(const ProjectItem& item);

// The selected trashed notes that the Trash holds, in path order, with their places.
std::vector<TrashedItem> itemsToPutBack(const std::unordered_set<NotePath>& selected, const TrashState& trash);
std::optional<DeletionQuestion> deletionQuestion(const std::unordered_set<NotePath>& selected,
                                                 const TrashState& trash);

// The folder a listed note is labelled with: where a trashed note came from, or while
// searching the note's own folder; none otherwise.
std::optional<FolderPath> originalFolder(const NotePath& note, const ProjectSearch& search);
// Whether the note list shows each note's folder: while searching, and in the Trash.
bool showsFolders(const ProjectSearch& search, const FolderSelection& selected);

}  // namespace ProjectTrash

namespace TrashStates {
// Follows a trashRead (each one replaces the whole state; paths outside ".trash" are
// ignored) and the trashRead events of a batch; whether the state changed.
bool applying(TrashState& trash, const LibraryEvent& event);
// Asked before emptying; none when there is nothing to empty.
std::optional<DeletionQuestion> emptyTrashQuestion(const TrashState& trash);
}  // namespace TrashStates

}  // namespace pennwick

PENNWICK_STD_HASH(pennwick::TrashedItem);
