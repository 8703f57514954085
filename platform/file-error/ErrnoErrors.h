#pragma once

#include "core/file-error/FileError.h"

#include <QString>

namespace pennwick::ErrnoErrors {

enum class Operation { reading, writing };

// The file error that an errno from a read or a write stands for.
PlatformError fromErrno(int error, Operation operation, QString message = {});

}  // namespace pennwick::ErrnoErrors
