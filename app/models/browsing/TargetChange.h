#pragma once

#include "core/markdown/WikiTargets.h"
#include "core/project-model/LibraryState.h"

namespace pennwick {

// The wiki targets follow the notes and images the state's last `apply` touched, which
// is all that wiki links resolve against: each touched path is a target exactly when the
// state holds it. A saved note costs one lookup and a folder read costs the notes it
// moved, never the project: a first read arrives in many batches, each of which would
// otherwise pay for all the notes before it. `targets` held the state before that apply;
// whether they changed.
bool followTouched(WikiTargets& targets, const LibraryState& after);

}  // namespace pennwick
