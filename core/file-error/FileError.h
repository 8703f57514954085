#pragma once

#include "core/file-error/PlatformError.h"

#include <QString>

#include <cstdint>
#include <utility>

namespace pennwick {

namespace FileError {

inline const QString& domain()
{
    static const QString d = QStringLiteral("app.corvalo.pennwick.file-error");
    return d;
}
inline const QString& posixDomain()
{
    static const QString d = QStringLiteral("posix");
    return d;
}

enum Code : std::int64_t {
    fileNoSuchFile = 4,
    fileLocking = 255,
    fileReadUnknown = 256,
    fileReadNoPermission = 257,
    fileReadCorruptFile = 259,
    fileReadNoSuchFile = 260,
    fileReadInapplicableStringEncoding = 261,
    fileReadUnknownStringEncoding = 262,
    fileReadTooLarge = 263,
    fileWriteUnknown = 512,
    fileWriteNoPermission = 513,
    fileWriteInvalidFileName = 514,
    fileWriteFileExists = 516,
    fileWriteOutOfSpace = 640,
    fileWriteVolumeReadOnly = 642,
    // Ours, where the desktop APIs have no code of their own: a name longer than the file
    // system takes, and a symbolic link met where the project's paths never follow one.
    fileWriteNameTooLong = 530,
    fileLinkNotFollowed = 531,
};

inline PlatformError make(Code code, QString message = {}) { return PlatformError{domain(), code, std::move(message)}; }

}  // namespace FileError
}  // namespace pennwick
