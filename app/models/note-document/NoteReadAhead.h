#pragma once

#include "app/models/note-document/NoteDocument.h"

#include <QString>

#include <optional>

namespace pennwick {

struct NoteLocation;

// A note read and built before anyone asked to open it: the note file named on the command
// line, started while the program itself starts, so that the window that shows it waits
// for what is left of the work rather than for all of it once the folder has opened.
// Runs on a thread of its own made by the caller, at the caller's priority: the user waits
// for this note, and the writer's thread sits below the window's.
namespace NoteReadAhead {

// Starts reading the note file at `absolutePath`, which lies directly in its notes folder.
// The text document belongs to the calling thread once built. Replaces any earlier one.
void start(const QString& absolutePath);

// The note read ahead for `location`, waited for; none when none was read for that file,
// the read failed, or the file no longer holds what was read (whoever asks reads it
// again). Blocks, for the writer's thread. A read ahead is given once: the first open of
// any note lets it go.
std::optional<NoteDocument::Loaded> take(const NoteLocation& location);

// Waits until the note being read ahead, if any, is built (for tests).
void wait();

// Waits for a note still read ahead and lets it go, on the thread its text document
// belongs to: the program ends before anyone took it, and its thread must not outlive the
// application it builds for.
void discard();

}  // namespace NoteReadAhead
}  // namespace pennwick
