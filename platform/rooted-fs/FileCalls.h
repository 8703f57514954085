#pragma once

// The small system-call helpers the rooted folder is made of.

#include "core/text/Expected.h"
#include "platform/file-error/ErrnoErrors.h"
#include "platform/rooted-fs/Descriptor.h"
#include "platform/rooted-fs/EntryFacts.h"
#include "platform/rooted-fs/RootedPath.h"

#include <QByteArray>
#include <QByteArrayView>

#include <chrono>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace pennwick::filecalls {

// Where we keep a note's creation date, in nanoseconds since 1970, so it survives the
// replacements every save makes.
inline constexpr char createdAttribute[] = "user.app.corvalo.pennwick.created";

Unexpected<PlatformError> failure(int error, ErrnoErrors::Operation op, const RootedPath& path);

// A regular file's first bytes, as many as `buffer` holds, read into it through the
// descriptor its facts come from: how many were read, none when the file could not be
// opened or read.
struct PrefixRequest {
    std::span<char> buffer;
    std::optional<qint64>* read = nullptr;
};

// Facts from a statx answer; the attributes are read only from `openFile`, a regular
// file's descriptor, or not at all with -1.
EntryFacts factsFrom(const struct statx& s, int openFile);
// The facts of `name` in `folder` (an empty name: of `folder` itself), not following it;
// of a regular file, also its first bytes when asked for.
std::optional<EntryFacts> factsAt(int folder, const char* name, const PrefixRequest* prefix = nullptr);
// The same for a name a listing gave, with the type the listing told (a dirent d_type):
// a regular file is opened at once and its facts come from the open file alone.
std::optional<EntryFacts> factsOfListed(int folder, const char* name, unsigned char type,
                                        const PrefixRequest* prefix = nullptr);
// The facts of an open file.
std::optional<EntryFacts> factsOf(int fd);

// The creation date the file records, else its birth time, else its modification date.
Instant createdOf(int fd);
bool setCreated(int fd, Instant created);
// Copies every user.* attribute; the creation record too unless told not to. Returns
// 0 or the errno that stopped it (a file system without attributes is not an error).
int copyUserAttributes(int from, int to, bool withCreated);
// Copies who may use the file beyond its mode: the POSIX access list (removing one the new
// file inherited from its folder when the old had none) and the security.* attributes,
// as far as this process may set them. What cannot be set is logged, never an error: the
// mode still holds.
void copyAccessAttributes(int from, int to);

// Every name of the open folder as bytes, "." and ".." left out; none and errno set
// when it cannot be listed.
std::optional<std::vector<QByteArray>> listNames(int folder);
// The same with the type of each, as the listing tells it (DT_UNKNOWN where it does not).
using ListedName = std::pair<QByteArray, unsigned char>;
std::optional<std::vector<ListedName>> listTyped(int folder);

// Writes all the bytes; 0 or the errno.
int writeAll(int fd, QByteArrayView bytes);
// Reads until `limit` bytes or the end, or, given the file's measured `size`, until that
// many were read; none and errno set on failure.
std::optional<QByteArray> readUpTo(int fd, qint64 limit, std::optional<qint64> size = std::nullopt);
// The same into `buffer`, until it is full: how many bytes were read.
std::optional<qint64> readInto(int fd, std::span<char> buffer, std::optional<qint64> size = std::nullopt);

// Waits, up to `patience`, until no one holds the nameless file behind `fd` open for
// writing. False when writers remain or the system cannot tell.
bool awaitNoWriters(int fd, std::chrono::milliseconds patience);

// A new hidden temporary file in the folder, reserved for this process until released.
struct Temporary {
    Descriptor fd;
    QByteArray name;
};
std::optional<Temporary> createTemporary(int folder, int mode);
// Gives a written file in the folder a name that must be free, never replacing what is
// there; 0 or the errno.
int takeFreeName(int folder, const QByteArray& from, const QByteArray& to);

// Reserves another name for a temporary file of this process; false when it is taken.
bool reserveTemporary(const QByteArray& name);
void releaseTemporary(const QByteArray& name);
bool isTemporaryInUse(const QByteArray& name);
bool isTemporaryName(QByteArrayView name);

}  // namespace pennwick::filecalls
