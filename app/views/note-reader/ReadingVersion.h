#pragma once

#include "core/preferences/PreferenceValues.h"
#include "core/project-model/Paths.h"

#include <memory>

namespace pennwick {

struct WikiTargets;

// What a reading depends on besides the text itself; a new version means a new reading.
struct ReadingVersion {
    int reloads = 0;
    FolderPath folder;
    std::shared_ptr<const WikiTargets> targets;
    TextSize size = TextSize::medium;
    NoteFont font = NoteFont::system;

    friend bool operator==(const ReadingVersion& a, const ReadingVersion& b);
};

}  // namespace pennwick
