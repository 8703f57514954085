#include "core/project-model/WriteFailure.h"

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
    if (const auto* failure = std::get_if<WriteFailure>(&error))
        return *failure;
    const auto& platform = std::get<PlatformError>(error);
    if (platform.domain != FileError::domain())
        return WriteFailure::failed;
    return forCode(platform.code);
}

}  // namespace pennwick
