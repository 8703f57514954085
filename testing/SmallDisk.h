#pragma once

// A file system of its own, small enough to fill, for the tests of what a full disk does
// to writes: a tmpfs, which only root may mount (tests skip without it).

#include <QByteArray>
#include <QDir>
#include <QString>

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace pennwick::testing {

class SmallDisk {
public:
    explicit SmallDisk(QString path) : path_(std::move(path))
    {
        QDir().mkpath(path_);
        mounted_ = ::mount("tmpfs", path_.toUtf8().constData(), "tmpfs", 0, "size=1m") == 0;
        if (!mounted_)
            why_ = std::strerror(errno);
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(path_.toUtf8().constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool isMounted() const { return mounted_; }
    // Why it could not be mounted, for the skip message.
    const char* why() const { return why_; }
    QString path(const QString& below) const { return path_ + u'/' + below; }

    // Takes every byte left, in a file whose name the program passes over; false when
    // that file could not be made.
    bool fill() const
    {
        const int fd = ::open(path(QStringLiteral(".fill")).toUtf8().constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const std::vector<char> zeros(4096, 0);
        while (::write(fd, zeros.data(), zeros.size()) > 0) {
        }
        ::close(fd);
        return true;
    }

private:
    QString path_;
    bool mounted_ = false;
    const char* why_ = "";
};

}  // namespace pennwick::testing
