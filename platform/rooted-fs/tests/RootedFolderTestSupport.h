#pragma once

#include "platform/rooted-fs/RootedFolder.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace pennwick::testing {

// A real temporary folder with a project folder inside it, so tests can also put things
// beside the project and check that nothing reaches them.
class FolderFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(::mkdir(path("project").constData(), 0755), 0);
        ASSERT_EQ(::mkdir(path("outside").constData(), 0755), 0);
        auto opened = RootedFolder::open(QFile::decodeName(path("project")));
        ASSERT_TRUE(opened.hasValue());
        root = *opened;
    }

    QByteArray path(const QByteArray& relative) const { return QFile::encodeName(dir.path()) + '/' + relative; }
    QByteArray inProject(const QByteArray& relative) const { return path("project/" + relative); }

    // By bytes, so names that are not UTF-8 stay as they are.
    static void write(const QByteArray& file, const QByteArray& bytes)
    {
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << file.constData();
        ASSERT_EQ(::write(fd, bytes.constData(), bytes.size()), bytes.size());
        ::close(fd);
    }
    static QByteArray contents(const QByteArray& file)
    {
        QFile f(QFile::decodeName(file));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static bool exists(const QByteArray& file)
    {
        struct stat s {};
        return ::lstat(file.constData(), &s) == 0;
    }
    static struct stat statOf(const QByteArray& file)
    {
        struct stat s {};
        ::lstat(file.constData(), &s);
        return s;
    }
    // Whether this file system keeps user attributes; tests of them skip where not.
    bool keepsAttributes() const
    {
        const QByteArray probe = path("probe");
        write(probe, "x");
        const bool ok = ::setxattr(probe.constData(), "user.probe", "1", 1, 0) == 0;
        ::unlink(probe.constData());
        return ok;
    }

    // The hidden names of the project folder, where saves keep what they write.
    QStringList hiddenNames() const
    {
        QStringList out;
        const auto listed = root->names(RootedPath());
        for (const QString& name : listed->names) {
            if (name.startsWith(u'.'))
                out.append(name);
        }
        return out;
    }

    QTemporaryDir dir;
    std::shared_ptr<RootedFolder> root;
};

inline RootedPath at(std::initializer_list<const char*> components)
{
    QStringList list;
    for (const char* c : components)
        list.append(QString::fromUtf8(c));
    return RootedPath(list);
}

}  // namespace pennwick::testing
