#pragma once

#include "core/text/Expected.h"
#include "platform/file-error/ErrnoErrors.h"

namespace pennwick::NoteLabel {

// A note's colour lives beside its content, as the label number 0-7 in an extended
// attribute of the file, so other programs keep it and it never changes the text.
inline constexpr char attribute[] = "user.app.corvalo.pennwick.label";
inline constexpr int largest = 7;

// The label number the open file carries: 0 when it carries none or the value is not a
// plain decimal number (so no colour); any other number is passed on as it is.
int read(int fd);

// Stores `number` (0-7) on the open file, leaving its content and modification date
// as they were. A file system without extended attributes refuses it as not permitted.
Expected<void, PlatformError> write(int fd, int number);

}  // namespace pennwick::NoteLabel
