#pragma once

#include <QString>

#include <optional>

namespace pennwick {

// Why a sync folder named in the settings cannot be used. A folder that does not exist
// (yet) is not among them: the store waits for it.
enum class SyncFolderProblem {
    notAbsolute,     // empty, or a path relative to nowhere in particular
    tooLong,         // longer than the system takes for a path or for one name
    notAFolder,      // a file, a device or something else that is not a folder
    systemFolder,    // the system's own views (/proc, /sys, /dev, /run), not a place to keep files
    projectFolder,   // the notes folder itself: the store's files would sit among the notes
    insideProject,   // a folder of the project: the same, one level down
    holdsProject,    // the notes folder lies inside it: the store's files beside the notes
};

// The problem's name in log lines: "notAbsolute", "tooLong" and so on.
QString syncFolderProblemName(SyncFolderProblem problem);

// The problem of the folder `path` names (as the settings hold it, "~/" already made the
// home folder), seen from the project folder `project` when one is open.
std::optional<SyncFolderProblem> syncFolderProblem(const QString& path, const std::optional<QString>& project);

}  // namespace pennwick
