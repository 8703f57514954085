#include "platform/rooted-fs/LocalFileSystem.h"

#include <QFile>

#include <algorithm>
#include <array>

#include <sys/vfs.h>

namespace pennwick {

bool isLocalFileSystem(const QString& path)
{
    struct statfs facts {};
    if (::statfs(QFile::encodeName(path).constData(), &facts) != 0)
        return false;
    // The magic numbers of linux/magic.h and of the file systems' own sources.
    constexpr std::array<unsigned long, 12> remote = {
        0x6969,      // NFS
        0x517B,      // SMB
        0xFF534D42,  // CIFS
        0xFE534D42,  // SMB2
        0x65735546,  // FUSE
        0x01021997,  // 9P
        0x00C36400,  // Ceph
        0x5346414F,  // AFS
        0x6B414653,  // kAFS
        0x73757245,  // Coda
        0x564C,      // NCP
        0x01161970,  // GFS2
    };
    const auto type = static_cast<unsigned long>(facts.f_type) & 0xFFFFFFFFUL;
    return std::find(remote.begin(), remote.end(), type) == remote.end();
}

}  // namespace pennwick
