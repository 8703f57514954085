#pragma once

#include <QString>

#include <cstdint>

class QDebug;

namespace pennwick {

// An error reported by a platform service: a domain and a code, as the file layer
// reports them. File errors use the FileError domain and its codes (FileError.h), which
// keep the numbers the desktop file APIs are known by so stored logs and tables line up.
struct PlatformError {
    QString domain;
    std::int64_t code = 0;
    QString message;
    friend bool operator==(const PlatformError& a, const PlatformError& b)
    {
        return a.domain == b.domain && a.code == b.code;
    }
};

// The error as a log line carries it: PlatformError(domain, code: what the code says), the
// name of one of our file error codes or the system's words for an errno; never its
// message, which may hold a note's name.
QDebug operator<<(QDebug debug, const PlatformError& error);

}  // namespace pennwick
