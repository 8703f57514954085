/*
 * Runs a table of errno values through fromErrno and compares the resulting code and domain. The
 * same errno can appear once for reading and once for writing, because the operation helps choose
 * the code.
 */
#include "platform/file-error/ErrnoErrors.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace pennwick;

TEST(ErrnoErrors, FromErrnoKeepsTheMeaning)
{
    using Op = ErrnoErrors::Operation;
    struct Case { int error; Op op; std::int64_t code; };
    // EEXIST gives fileWriteFileExists for a write but falls back to fileReadUnknown for a read.
    // EIO and EXDEV have no case of their own in fromErrno and check the fallback.
    const Case cases[] = {
        {EEXIST, Op::writing, FileError::fileWriteFileExists},
        {ENOENT, Op::writing, FileError::fileNoSuchFile},
        {ENOENT, Op::reading, FileError::fileReadNoSuchFile},
        {EACCES, Op::writing, FileError::fileWriteNoPermission},
        {EPERM, Op::reading, FileError::fileReadNoPermission},
        {EROFS, Op::writing, FileError::fileWriteVolumeReadOnly},
        {ENOSPC, Op::writing, FileError::fileWriteOutOfSpace},
        {ENAMETOOLONG, Op::writing, FileError::fileWriteNameTooLong},
        {EIO, Op::writing, FileError::fileWriteUnknown},
        {EIO, Op::reading, FileError::fileReadUnknown},
        {ENOTDIR, Op::reading, FileError::fileReadNoSuchFile},
        {EEXIST, Op::reading, FileError::fileReadUnknown},
        {ENOTEMPTY, Op::writing, FileError::fileWriteFileExists},
        {ELOOP, Op::writing, FileError::fileLinkNotFollowed},
        {ELOOP, Op::reading, FileError::fileReadNoPermission},
        {ENOTSUP, Op::writing, FileError::fileWriteNoPermission},
        {EFBIG, Op::reading, FileError::fileReadTooLarge},
        {EXDEV, Op::writing, FileError::fileWriteUnknown},
        {EWOULDBLOCK, Op::writing, FileError::fileLocking},
    };
    for (const auto& c : cases) {
        const PlatformError e = ErrnoErrors::fromErrno(c.error, c.op);
        EXPECT_EQ(e.domain, FileError::domain());
        // Prints the errno on a mismatch, as the loop alone would not tell which row failed.
        EXPECT_EQ(e.code, c.code) << c.error;
    }
}
