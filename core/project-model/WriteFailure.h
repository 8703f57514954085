#pragma once

#include "core/file-error/FileError.h"

#include <cstdint>
#include <variant>

class QDebug;

namespace pennwick {

// Why a write of the project failed; the only failure that leaves a write.
enum class WriteFailure {
    nameTaken,
    invalidName,
    intoItself,
    missing,
    notPermitted,
    tooLarge,
    tooManyPixels,
    failed,
    nameTooLong,      // longer than the file system takes
    linkNotFollowed,  // the way there goes through a symbolic link
    linksLeft,        // the items moved, but some notes still link to their old places
};

// Prints WriteFailure::nameTaken and so on, as log lines carry it.
QDebug operator<<(QDebug debug, WriteFailure failure);

// Any error a write may meet: one of ours already, or one the platform reported.
using AnyError = std::variant<WriteFailure, PlatformError>;

namespace WriteFailures {
WriteFailure forCode(std::int64_t fileErrorCode);
WriteFailure from(const AnyError& error);
}  // namespace WriteFailures

}  // namespace pennwick
