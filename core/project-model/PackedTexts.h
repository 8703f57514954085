#pragma once

#include "core/project-model/NoteEntry.h"

#include <vector>

namespace pennwick {

// Gives the notes read together their file names and excerpts as pieces of two shared
// arrays, one for the names and one for the excerpts, instead of two arrays of their own
// each. An open project keeps every note's name and excerpt, made on the threads that
// read the folders: made one by one, they lay scattered among what those threads read
// and let go, and kept those pages in memory long after the open. A piece behaves as any
// text: copies share it, and a change copies it out first. The arrays go with their last
// piece.
void packTexts(std::vector<NoteEntry>& notes);

}  // namespace pennwick
