/*
 * Reads and writes a note's label as decimal text in an extended attribute, through a file
 * descriptor the caller opened and keeps. Reading turns every failure into 0, while writing checks
 * the range first and reports errors.
 */
#include "platform/note-label/NoteLabel.h"

#include <QString>

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace pennwick::NoteLabel {

int read(int fd)
{
    char value[8];
    const ssize_t n = ::fgetxattr(fd, attribute, value, sizeof value);
    // Negative covers a missing attribute and a value too big for the buffer. Three digits at most
    // keep the sum below 1000, so it cannot overflow: "12" gives 1, then 1 * 10 + 2 = 12.
    if (n <= 0 || n > 3)
        return 0;
    int number = 0;
    for (ssize_t i = 0; i < n; ++i) {
        if (value[i] < '0' || value[i] > '9')
            return 0;
        number = number * 10 + (value[i] - '0');
    }
    return number;
}

Expected<void, PlatformError> write(int fd, int number)
{
    if (number < 0 || number > largest)
        return Unexpected(FileError::make(FileError::fileWriteUnknown,
                                          QStringLiteral("There is no label number %1.").arg(number)));
    struct stat before {};
    if (::fstat(fd, &before) != 0)
        return Unexpected(ErrnoErrors::fromErrno(errno, ErrnoErrors::Operation::writing));
    const std::string value = std::to_string(number);
    if (::fsetxattr(fd, attribute, value.data(), value.size(), 0) != 0) {
        // Saved at once, because building the message may change errno.
        const int error = errno;
        return Unexpected(ErrnoErrors::fromErrno(error, ErrnoErrors::Operation::writing,
                                               QStringLiteral("The label could not be stored.")));
    }
    // Linux leaves the modification date alone when an attribute changes; a file system
    // that does not is set back, so lists do not take a colour for an edit.
    struct stat after {};
    if (::fstat(fd, &after) == 0
        && (after.st_mtim.tv_sec != before.st_mtim.tv_sec || after.st_mtim.tv_nsec != before.st_mtim.tv_nsec)) {
        // UTIME_OMIT leaves the access time alone.
        const struct timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
        ::futimens(fd, times);
    }
    return {};
}

}  // namespace pennwick::NoteLabel
