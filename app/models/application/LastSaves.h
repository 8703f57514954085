#pragma once

#include <QString>

#include <chrono>

namespace pennwick {

class OpenNote;

// The program ends at once and for good (its window system went away) while edits wait to
// reach the disk: every note with unsaved edits is written to its file as its autosave
// would write it, and a note whose file cannot take them, or changed or went on disk under
// them, is kept as a copy in `copiesFolder`, as when the program is told to end with no one
// to ask. Blocks: at most about `patience` for the writes on the note writer's thread (a
// write that takes longer is copied instead), then the copies, written on this thread. For
// the GUI thread, where the documents live, once its event loop will never run again.
void saveBeforeEnd(const OpenNote& openNote, const QString& copiesFolder, std::chrono::milliseconds patience);

}  // namespace pennwick
