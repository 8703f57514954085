#pragma once

// What the preferences need to know of the open project to offer a folder for today's
// note, given by the window that knows the project and its folder tree.

#include "core/project-model/Paths.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace pennwick {

struct DailyFolderChoice {
    FolderPath folder;
    QString name;   // shown as written
    int depth = 0;  // 0 for the project folder, 1 for its folders, and so on
};

struct DailyFolderChoices {
    // The project's name while a project is open, none otherwise.
    std::function<std::optional<QString>()> projectName;
    // True when the project is open and its folder can be read.
    std::function<bool()> isAvailable;
    // The project folder first, then its folders in the tree's order.
    std::function<std::vector<DailyFolderChoice>()> folders;

    // No project: nothing to choose.
    static DailyFolderChoices none();
};

// How the chosen folder reads in the menu: "None yet" before any choice, the project's
// name (or nothing) for the project folder, otherwise its names joined by " › ".
QString dailyFolderLabel(const std::optional<FolderPath>& folder, const std::optional<QString>& projectName);

} // namespace pennwick
