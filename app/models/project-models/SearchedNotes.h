#pragma once

#include "core/project-model/LibraryState.h"

#include <qcoro/qcorotask.h>

#include <unordered_set>

namespace pennwick {

// The project's notes as the folder's search takes them. The paths are gathered at once,
// on the calling thread, which costs little; hashing them into the set takes several
// frames with tens of thousands of notes, so that is done on the shared pool.
QCoro::Task<std::unordered_set<NotePath>> searchedNotes(const LibraryState& state);

}  // namespace pennwick
