#include "core/file-error/PlatformError.h"

#include "core/file-error/FileError.h"

#include <QDebug>

#include <string.h>

namespace pennwick {

namespace {

// What a code of ours is called, as the code names it; empty for a number we never give.
const char* fileErrorName(std::int64_t code)
{
    using namespace FileError;
    switch (code) {
    case fileNoSuchFile: return "fileNoSuchFile";
    case fileLocking: return "fileLocking";
    case fileReadUnknown: return "fileReadUnknown";
    case fileReadNoPermission: return "fileReadNoPermission";
    case fileReadCorruptFile: return "fileReadCorruptFile";
    case fileReadNoSuchFile: return "fileReadNoSuchFile";
    case fileReadInapplicableStringEncoding: return "fileReadInapplicableStringEncoding";
    case fileReadUnknownStringEncoding: return "fileReadUnknownStringEncoding";
    case fileReadTooLarge: return "fileReadTooLarge";
    case fileWriteUnknown: return "fileWriteUnknown";
    case fileWriteNoPermission: return "fileWriteNoPermission";
    case fileWriteInvalidFileName: return "fileWriteInvalidFileName";
    case fileWriteFileExists: return "fileWriteFileExists";
    case fileWriteOutOfSpace: return "fileWriteOutOfSpace";
    case fileWriteVolumeReadOnly: return "fileWriteVolumeReadOnly";
    case fileWriteNameTooLong: return "fileWriteNameTooLong";
    case fileLinkNotFollowed: return "fileLinkNotFollowed";
    }
    return nullptr;
}

// The system's words for an errno, the same in every locale, so that a log reads alike
// wherever it was written.
const char* errnoText(std::int64_t code)
{
    if (code <= 0 || code > 4095)
        return nullptr;
    return ::strerrordesc_np(int(code));
}

}  // namespace

QDebug operator<<(QDebug debug, const PlatformError& error)
{
    const QDebugStateSaver saver(debug);
    debug.nospace().noquote() << "PlatformError(" << error.domain << ", " << error.code;
    const char* text = error.domain == FileError::domain()        ? fileErrorName(error.code)
                       : error.domain == FileError::posixDomain() ? errnoText(error.code)
                                                                  : nullptr;
    if (text)
        debug << ": " << text;
    debug << ')';
    return debug;
}

}  // namespace pennwick
