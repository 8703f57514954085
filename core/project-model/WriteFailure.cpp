/*
 * Reduces the errors a write may meet to one of the WriteFailure reasons, and prints those reasons
 * for log lines. A WriteFailure given to from() comes back as it is, while a PlatformError goes on
 * to forCode() only if it belongs to the domain of FileError. Whatever neither step recognises
 * ends as WriteFailure::failed, so a caller gets a reason for unknown codes too.
 */
#include "core/project-model/WriteFailure.h"

#include <QDebug>

namespace pennwick {

WriteFailure WriteFailures::forCode(std::int64_t code)
{
    switch (code) {
    case FileError::fileWriteFileExists:
        return WriteFailure::nameTaken;
    case FileError::fileWriteInvalidFileName:
        return WriteFailure::invalidName;
    case FileError::fileWriteNameTooLong:
        return WriteFailure::nameTooLong;
    case FileError::fileLinkNotFollowed:
        return WriteFailure::linkNotFollowed;
    case FileError::fileNoSuchFile:
    case FileError::fileReadNoSuchFile:
        return WriteFailure::missing;
    case FileError::fileWriteNoPermission:
    case FileError::fileWriteVolumeReadOnly:
    case FileError::fileReadNoPermission:
    case FileError::fileLocking:
        return WriteFailure::notPermitted;
    default:
        return WriteFailure::failed;
    }
}

WriteFailure WriteFailures::from(const AnyError& error)
{
    // get_if gives null when the variant holds the PlatformError, so the std::get below finds that
    // alternative.
    if (const auto* failure = std::get_if<WriteFailure>(&error))
        return *failure;
    const auto& platform = std::get<PlatformError>(error);
    // Codes have meaning only within their domain: a posix 13 ends as failed here rather than
    // being compared with FileError's numbers.
    if (platform.domain != FileError::domain())
        return WriteFailure::failed;
    return forCode(platform.code);
}

QDebug operator<<(QDebug debug, WriteFailure value)
{
    // Stays in place for a value outside the enumerators. The switch has no default, so compilers
    // that check enum switches can report an enumerator added without a name.
    const char* name = "unknown";
    switch (value) {
    case WriteFailure::nameTaken:
        name = "nameTaken";
        break;
    case WriteFailure::invalidName:
        name = "invalidName";
        break;
    case WriteFailure::intoItself:
        name = "intoItself";
        break;
    case WriteFailure::missing:
        name = "missing";
        break;
    case WriteFailure::notPermitted:
        name = "notPermitted";
        break;
    case WriteFailure::tooLarge:
        name = "tooLarge";
        break;
    case WriteFailure::tooManyPixels:
        name = "tooManyPixels";
        break;
    case WriteFailure::failed:
        name = "failed";
        break;
    case WriteFailure::nameTooLong:
        name = "nameTooLong";
        break;
    case WriteFailure::linkNotFollowed:
        name = "linkNotFollowed";
        break;
    case WriteFailure::linksLeft:
        name = "linksLeft";
        break;
    }
    // Restores the caller's spacing and quoting on return, so that nospace() and noquote() do not
    // leak into the rest of the log line.
    const QDebugStateSaver saver(debug);
    debug.nospace().noquote() << "WriteFailure::" << name;
    return debug;
}

}  // namespace pennwick
