#pragma once

#include <QString>

#include <cstdint>
#include <utility>

namespace pennwick {

// An error reported by a platform service: a domain and a code, as the file layer
// reports them. File errors use the FileError domain and the codes below, which keep
// the numbers the desktop file APIs are known by so stored logs and tables line up.
struct PlatformError {
    QString domain;
    std::int64_t code = 0;
    QString message;
    friend bool operator==(const PlatformError& a, const PlatformError& b)
    {
        return a.domain == b.domain && a.code == b.code;
    }
};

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
