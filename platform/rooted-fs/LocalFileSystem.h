#pragma once

#include <QString>

namespace pennwick {

// Whether every change of the files at `path` passes through this computer's kernel, so
// that watching them tells of each one. Not so on a network share, where another computer
// writes, nor on a file system served from user space (a sync folder's, for one), whose
// server may change files behind the kernel's back. False when it cannot be told.
bool isLocalFileSystem(const QString& path);

}  // namespace pennwick
