#pragma once

#include "core/project-model/FolderSelection.h"
#include "core/project-model/LibraryState.h"
#include "core/project-model/NoteEntry.h"
#include "core/project-model/Paths.h"
#include "core/project-model/ProjectItem.h"
#include "core/project-model/Relocation.h"
#include "core/project-model/WriteFailure.h"
#include "core/text/Expected.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pennwick {

// A note's move: where it was and where it is afterwards.
struct NoteMove {
    NotePath from;
    NotePath to;

    std::size_t hash() const;
    friend bool operator==(const NoteMove&, const NoteMove&) = default;
};

// One step in which the rest of the application follows a move.
struct RelocationStep {
    std::unordered_map<ProjectItem, ProjectItem> moves;  // old place to new place
    std::optional<NoteMove> openNote;                    // the open note's move, in this step

    friend bool operator==(const RelocationStep&, const RelocationStep&) = default;

    // The steps of a performed relocation: at most two, the open note's move first and
    // alone, so the open note is re-pointed before anything else changes.
    static std::vector<RelocationStep> steps(const Relocation& relocation, const std::optional<NotePath>& openNote);
};

// The question asked before trashing folders that hold notes.
class TrashQuestion {
public:
    enum class Kind { folder, items };

    // One folder: its name (empty for the root) and the notes in and below it.
    static TrashQuestion folder(QString name, std::int64_t notes) { return TrashQuestion(Kind::folder, std::move(name), notes); }
    // Several items, at least one a folder holding notes.
    static TrashQuestion items(std::int64_t count) { return TrashQuestion(Kind::items, {}, count); }

    Kind kind() const { return kind_; }
    const QString& name() const { return name_; }
    // The folder's notes, or the number of items.
    std::int64_t count() const { return count_; }

    friend bool operator==(const TrashQuestion& a, const TrashQuestion& b);

private:
    TrashQuestion(Kind k, QString n, std::int64_t c) : kind_(k), name_(std::move(n)), count_(c) {}
    Kind kind_;
    QString name_;
    std::int64_t count_;
};

// What to do before trashing: ask first, or trash now.
class TrashStep {
public:
    static TrashStep ask(TrashQuestion question) { return TrashStep(std::move(question)); }
    static TrashStep now() { return TrashStep(std::nullopt); }

    bool asks() const { return question_.has_value(); }
    const std::optional<TrashQuestion>& question() const { return question_; }

    friend bool operator==(const TrashStep&, const TrashStep&) = default;

private:
    explicit TrashStep(std::optional<TrashQuestion> q) : question_(std::move(q)) {}
    std::optional<TrashQuestion> question_;
};

namespace ProjectItems {
// The note is the item, or lies in the folder item or below it.
bool matches(const ProjectItem& item, const NotePath& note);
}  // namespace ProjectItems

// Plans of the organizing commands. Each tests everything before it answers, and a
// refusal changes nothing.
namespace Organizing {

// The names used in a folder: its child folders, then the notes the library lists there.
QStringList takenNames(const FolderPath& folder, const LibraryState& state);

// Each note that does not already lie in `destination`, to the same name there. Refuses
// a missing destination and a name taken there or by another moving note (letter case
// ignored).
Expected<std::unordered_map<NotePath, NotePath>, WriteFailure>
moveNotes(const std::unordered_set<NotePath>& notes, const FolderPath& destination, const LibraryState& state);

// The folder's new path inside `destination`; none when it already lies there.
Expected<std::optional<FolderPath>, WriteFailure>
moveFolder(const FolderPath& folder, const FolderPath& destination, const LibraryState& state);

// The plan of a drop; none when nothing can or needs to move.
std::optional<Relocation> moveItems(const std::vector<ProjectItem>& items, const FolderSelection& target,
                                    const LibraryState& state);

// Whether the items may go to the Trash: none of them the project folder, the Trash or
// anything in it. The one rule for it, asked to offer and to start the command, and again
// by the folder when the write runs.
Expected<void, WriteFailure> checkTrashable(const std::vector<ProjectItem>& items);

// What trashing items that may be trashed asks first, if anything.
TrashStep trashStep(const std::vector<ProjectItem>& items, const LibraryState& state);

// The colour every listed note among `notes` has; none when they differ or none is listed.
std::optional<NoteColor> sharedColor(const std::unordered_set<NotePath>& notes, const LibraryState& state);

}  // namespace Organizing

}  // namespace pennwick

PENNWICK_STD_HASH(pennwick::NoteMove);
