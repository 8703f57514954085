#include "platform/file-error/ErrnoErrors.h"

#include <cerrno>

namespace pennwick::ErrnoErrors {

PlatformError fromErrno(int error, Operation operation, QString message)
{
    using namespace FileError;
    const bool reading = operation == Operation::reading;
    Code code = reading ? fileReadUnknown : fileWriteUnknown;
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        code = reading ? fileReadNoSuchFile : fileNoSuchFile;
        break;
    case EEXIST:
    case ENOTEMPTY:
        code = reading ? fileReadUnknown : fileWriteFileExists;
        break;
    case EACCES:
    case EPERM:
    // A file system that keeps no extended attributes refuses the step.
    case ENOTSUP:
        code = reading ? fileReadNoPermission : fileWriteNoPermission;
        break;
    // A symbolic link met where the project's paths never follow one: reading finds
    // nothing it may read there, a write says why.
    case ELOOP:
        code = reading ? fileReadNoPermission : fileLinkNotFollowed;
        break;
    case EROFS:
        code = fileWriteVolumeReadOnly;
        break;
    case ENOSPC:
    case EDQUOT:
        code = fileWriteOutOfSpace;
        break;
    case ENAMETOOLONG:
        code = reading ? fileReadUnknown : fileWriteNameTooLong;
        break;
    case EILSEQ:
        code = reading ? fileReadUnknown : fileWriteInvalidFileName;
        break;
    case EFBIG:
        code = reading ? fileReadTooLarge : fileWriteUnknown;
        break;
    case EWOULDBLOCK:
        code = fileLocking;
        break;
    default:
        break;
    }
    return PlatformError{domain(), code, std::move(message)};
}

}  // namespace pennwick::ErrnoErrors
