#pragma once

#include "core/markdown/WikiTargets.h"
#include "core/project-model/LibraryState.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace pennwick {

// The wiki targets follow the notes and images the state's last `apply` touched, which
// is all that wiki links resolve against: each touched path is a target exactly when the
// state holds it. A saved note costs one lookup and a folder read costs the notes it
// moved, never the project: a first read arrives in many batches, each of which would
// otherwise pay for all the notes before it. `targets` held the state before that apply;
// whether they changed.
bool followTouched(WikiTargets& targets, const LibraryState& after);

// The notes and images the state touched since someone last took them, each with whether
// the state held it then: what a copy of the project's notes kept elsewhere (off the
// window's thread) follows to be brought up to date, as the library's own targets do.
// Kept only once taken, and then only while few: many touched at once (a project read
// anew) make the copy be made again, which costs no more than following them.
class TouchedSince {
public:
    struct Taken {
        bool whole = true;  // nothing to follow: the copy is made anew from the state
        std::vector<std::pair<NotePath, bool>> notes;
        std::vector<std::pair<ImageFile, bool>> images;
    };

    // From the state's last `apply`.
    void follow(const LibraryState& after);
    // The project begins again.
    void restart();
    // What was touched since the last call, and from now on it is kept.
    Taken take();

    static constexpr std::size_t mostKept = 100'000;

private:
    bool kept_ = false;
    Taken taken_;
};

}  // namespace pennwick
