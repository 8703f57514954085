#include "platform/rooted-fs/tests/OtherProcess.h"
#include "platform/rooted-fs/tests/RootedFolderTestSupport.h"

#include "platform/app-log/AppLog.h"
#include "platform/app-log/RecordingSink.h"
#include "testing/QtPrinters.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/xattr.h>

using namespace pennwick;
using namespace pennwick::testing;

namespace {

constexpr char accessList[] = "system.posix_acl_access";
constexpr char defaultList[] = "system.posix_acl_default";

// A POSIX access list as the kernel stores it: a version, then entries of a tag, the
// permission bits and, for named users and groups, the id.
struct AclEntry {
    std::uint16_t tag;
    std::uint16_t permissions;
    std::uint32_t id = 0xffffffff;
};
enum : std::uint16_t { userObject = 0x01, namedUser = 0x02, groupObject = 0x04, mask = 0x10, other = 0x20 };

QByteArray aclBlob(std::initializer_list<AclEntry> entries)
{
    QByteArray blob;
    const auto append = [&](auto value) { blob.append(reinterpret_cast<const char*>(&value), sizeof value); };
    append(std::uint32_t(2));
    for (const AclEntry& e : entries) {
        append(e.tag);
        append(e.permissions);
        append(e.id);
    }
    return blob;
}

// Owner read-write, user nobody read, no one else.
const QByteArray nobodyMayRead = aclBlob({{userObject, 6}, {namedUser, 4, nobody}, {groupObject, 0}, {mask, 4}, {other, 0}});

class SaveAccess : public FolderFixture {
protected:
    QByteArray attribute(const QByteArray& file, const char* name) const
    {
        char value[256];
        const ssize_t n = ::getxattr(file.constData(), name, value, sizeof value);
        return n < 0 ? QByteArray("<none>") : QByteArray(value, n);
    }
};

// A save of a note that only its owner may read never lets anyone else read its text:
// user nobody, watching from another process, tries every temporary file the saves make.
TEST_F(SaveAccess, APrivateNoteIsNeverReadableByOthersWhileItIsSaved)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's view needs root to become that user";
    constexpr int saves = 12;
    write(inProject("n.md"), "private");
    ASSERT_EQ(::chmod(inProject("n.md").constData(), 0600), 0);
    const QByteArray text(3 << 20, 's');
    const Descriptor project(::open(inProject("").constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    SaveWatch watch(inProject(""));
    ASSERT_TRUE(watch.isValid());
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t reader = startProcess([&] {
        ::close(report[0]);
        if (!becomeNobody())
            return 2;
        // One mark per temporary file: read, refused, or gone before it could be tried.
        for (QByteArray name = watch.next(); !name.isEmpty(); name = watch.next()) {
            const int fd = ::openat(project.get(), name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            const char mark = fd >= 0 ? 'r' : errno == ENOENT ? 'g' : 'x';
            if (fd >= 0)
                ::close(fd);
            if (::write(report[1], &mark, 1) != 1)
                return 3;
        }
        return 0;
    });
    ::close(report[1]);

    QByteArray marks;
    for (int i = 0; i < saves; ++i) {
        ASSERT_TRUE(root->replaceFile(at({"n.md"}), text + QByteArray::number(i)).hasValue());
        char mark = 0;
        ASSERT_EQ(::read(report[0], &mark, 1), 1);
        marks += mark;
    }
    ::kill(reader, SIGKILL);
    waitForProcess(reader);
    ::close(report[0]);

    std::printf("%d saves of a private note: %lld read by another user, %lld refused, %lld gone before the try\n", saves,
                static_cast<long long>(marks.count('r')), static_cast<long long>(marks.count('x')),
                static_cast<long long>(marks.count('g')));
    EXPECT_EQ(marks.count('r'), 0);
    EXPECT_EQ(statOf(inProject("n.md")).st_mode & 07777, 0600u);
    EXPECT_EQ(contents(inProject("n.md")), text + QByteArray::number(saves - 1));
}

// Who may use a note beyond its mode stays as it was: the access list that lets user
// nobody read it, a security attribute, and no list where the note had none, even in a
// folder that hands one down to new files.
TEST_F(SaveAccess, AccessListsAndSecurityAttributesAreKept)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's view needs root to become that user";
    write(inProject("n.md"), "shared with nobody");
    if (::setxattr(inProject("n.md").constData(), accessList, nobodyMayRead.constData(), nobodyMayRead.size(), 0) != 0)
        GTEST_SKIP() << "this file system keeps no access lists";
    const QByteArray listed = attribute(inProject("n.md"), accessList);
    const bool security = ::setxattr(inProject("n.md").constData(), "security.pennwick-test", "kept", 4, 0) == 0;
    ASSERT_EQ(::mkdir(inProject("handed-down").constData(), 0755), 0);
    const QByteArray handedDown =
        aclBlob({{userObject, 7}, {namedUser, 7, nobody}, {groupObject, 5}, {mask, 7}, {other, 5}});
    ASSERT_EQ(::setxattr(inProject("handed-down").constData(), defaultList, handedDown.constData(), handedDown.size(), 0),
              0);
    write(inProject("handed-down/plain.md"), "no list of its own");
    ASSERT_EQ(::removexattr(inProject("handed-down/plain.md").constData(), accessList), 0);
    ASSERT_EQ(::chmod(inProject("handed-down/plain.md").constData(), 0640), 0);

    ASSERT_TRUE(root->replaceFile(at({"n.md"}), "still shared with nobody").hasValue());
    ASSERT_TRUE(root->replaceFile(at({"handed-down", "plain.md"}), "still no list").hasValue());

    EXPECT_EQ(attribute(inProject("n.md"), accessList), listed);
    if (security) {
        EXPECT_EQ(attribute(inProject("n.md"), "security.pennwick-test"), "kept");
    }
    const Descriptor project(::open(inProject("").constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const int asNobody = inAnotherProcess([&] {
        if (!becomeNobody())
            return 2;
        const int note = ::openat(project.get(), "n.md", O_RDONLY | O_CLOEXEC);
        const int plain = ::openat(project.get(), "handed-down/plain.md", O_RDONLY | O_CLOEXEC);
        return (note >= 0 ? 0 : 4) | (plain < 0 ? 0 : 8);
    });
    EXPECT_EQ(asNobody, 0) << "4: nobody lost the right to read the note; 8: nobody gained it on the other";
    EXPECT_EQ(attribute(inProject("handed-down/plain.md"), accessList), "<none>");
    EXPECT_EQ(statOf(inProject("handed-down/plain.md")).st_mode & 07777, 0640u);
}

// A process that may not set security attributes still saves; what it could not keep is
// logged.
TEST_F(SaveAccess, AnAttributeThatCannotBeKeptIsLoggedAndTheSaveGoesOn)
{
    write(inProject("n.md"), "old");
    if (::setxattr(inProject("n.md").constData(), "security.pennwick-test", "kept", 4, 0) != 0)
        GTEST_SKIP() << "this file system keeps no security attributes here";
    const int saved = inAnotherProcess([&] {
        AppLog::RecordingSink log;
        if (!dropCapability(CAP_SYS_ADMIN))
            return 2;
        if (!root->replaceFile(at({"n.md"}), "new"))
            return 3;
        if (!root->replaceFile(at({"n.md"}), "newer"))
            return 3;
        int said = 0;
        for (const QString& message : log.messages(AppLog::Category::app))
            said += message.contains(QStringLiteral("security.pennwick-test")) ? 1 : 0;
        return said == 1 ? 0 : 4;
    });
    EXPECT_EQ(saved, 0) << "2: could not drop the capability; 3: the save failed; 4: not logged once";
    EXPECT_EQ(contents(inProject("n.md")), "newer");
}

}  // namespace
