#pragma once

#include "core/preferences/PreferenceValues.h"

#include <memory>

namespace pennwick {

struct FolderPath;
struct WikiTargets;

// What a reading depends on besides the text itself; a new version means a new reading.
// Its folder and targets are shared, never changed: each reading thread takes a copy.
struct ReadingVersion {
    int reloads = 0;
    // Never null; the project folder until a note's folder is set.
    std::shared_ptr<const FolderPath> folder = projectFolder();
    std::shared_ptr<const WikiTargets> targets;
    TextSize size = TextSize::medium;
    NoteFont font = NoteFont::system;

    static std::shared_ptr<const FolderPath> projectFolder();
    friend bool operator==(const ReadingVersion& a, const ReadingVersion& b);
};

}  // namespace pennwick
