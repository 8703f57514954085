/*
 * Checks the operations that change the folder's tree: moving, creating, making folders, copying
 * and removing. A test lays out its tree with system calls, runs the operation through root, and
 * then mostly looks at the disk directly instead of trusting root's own answer. After a refusal it
 * checks that what was there is still there, and the creation and copy tests also search for
 * temporary files. Faults stand in for file systems that lack a feature, refuse access or run out
 * of space.
 */
#include "platform/rooted-fs/tests/RootedFolderTestSupport.h"

#include "testing/QtPrinters.h"

#include <cerrno>
#include <sys/mount.h>

using namespace pennwick;
using namespace pennwick::testing;
using Code = FileError::Code;

namespace {

class RootedWrites : public FolderFixture {
protected:
    // Names in the project folder that a failed write could have left behind.
    QStringList leftovers(const RootedPath& folder = RootedPath()) const
    {
        QStringList out;
        // The listing is used without a check, so the folder has to exist and no fault on the list
        // step may be installed at this point.
        const auto listed = root->names(folder);
        for (const QString& name : listed->names) {
            if (name.startsWith(u".pennwick"))
                out.append(name);
        }
        return out;
    }
};

TEST_F(RootedWrites, AMoveNeverReplacesWhatIsAtTheTarget)
{
    struct Case {
        const char* name;
        bool targetIsFolder;
        bool withoutNoReplace;  // a file system whose rename cannot refuse to replace
    };
    const Case cases[] = {
        {"onto a file", false, false},
        {"onto an empty folder", true, false},
        {"onto a file, by link", false, true},
        {"onto an empty folder, by link", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(inProject("a.md"), "moving");
        if (c.targetIsFolder) {
            ASSERT_EQ(::mkdir(inProject("b.md").constData(), 0755), 0);
        } else {
            write(inProject("b.md"), "staying");
        }
        int renames = 0;
        // Only the first move step fails, with the EINVAL that Linux gives where a rename cannot
        // refuse to replace; later ones pass. The counter stands last in the condition, so other
        // steps do not advance it.
        root->setFaults([&](FileStep step, const RootedPath&) {
            return step == FileStep::move && c.withoutNoReplace && renames++ == 0 ? EINVAL : 0;
        });

        const auto moved = root->move(at({"a.md"}), at({"b.md"}));
        ASSERT_FALSE(moved.hasValue());
        // The code is the same for a file and a folder in the way, and for both ways of moving.
        EXPECT_EQ(moved.error().code, Code::fileWriteFileExists);
        EXPECT_EQ(contents(inProject("a.md")), "moving");
        if (c.targetIsFolder) {
            EXPECT_TRUE(S_ISDIR(statOf(inProject("b.md")).st_mode));
        } else {
            EXPECT_EQ(contents(inProject("b.md")), "staying");
        }

        // The next case needs both names free. b.md may be a file or a folder, so unlink and rmdir
        // are both tried and one of them simply fails.
        root->setFaults(nullptr);
        ::unlink(inProject("a.md").constData());
        ::unlink(inProject("b.md").constData());
        ::rmdir(inProject("b.md").constData());
    }
}

TEST_F(RootedWrites, WithoutANoReplaceRenameFilesMoveByLinkAndFoldersAreRefused)
{
    // Unlike in the test above, every move step fails here, so the file can reach its new name
    // only by a link.
    root->setFaults([](FileStep step, const RootedPath&) { return step == FileStep::move ? EINVAL : 0; });
    write(inProject("a.md"), "text");
    const auto ino = statOf(inProject("a.md")).st_ino;
    ASSERT_TRUE(root->move(at({"a.md"}), at({"b.md"})).hasValue());
    EXPECT_FALSE(exists(inProject("a.md")));
    // The same inode shows that the file was moved and not copied. A link count of 1 shows that
    // the old name, which made it 2 for a moment, was taken away.
    EXPECT_EQ(statOf(inProject("b.md")).st_ino, ino);
    EXPECT_EQ(statOf(inProject("b.md")).st_nlink, 1u);

    ASSERT_EQ(::mkdir(inProject("dir").constData(), 0755), 0);
    // Linux allows no hard links to folders, so there is no second way to move one and the folder
    // has to stay where it was.
    const auto folder = root->move(at({"dir"}), at({"dir2"}));
    ASSERT_FALSE(folder.hasValue());
    EXPECT_EQ(folder.error().code, Code::fileWriteUnknown);
    EXPECT_TRUE(exists(inProject("dir")));
}

TEST_F(RootedWrites, MovesGoAnywhereInsideTheFolder)
{
    ASSERT_EQ(::mkdir(inProject("A").constData(), 0755), 0);
    ASSERT_EQ(::mkdir(inProject("A/B").constData(), 0755), 0);
    write(inProject("A/n.md"), "n");
    // The note leaves A before A is renamed; B is still inside and travels along, which is why C/B
    // exists afterwards.
    ASSERT_TRUE(root->move(at({"A", "n.md"}), at({"n.md"})).hasValue());
    ASSERT_TRUE(root->move(at({"A"}), at({"C"})).hasValue());
    EXPECT_EQ(contents(inProject("n.md")), "n");
    EXPECT_TRUE(exists(inProject("C/B")));
    EXPECT_EQ(root->move(at({"gone.md"}), at({"x.md"})).error().code, Code::fileNoSuchFile);
    // A folder cannot go below itself. The kernel answers this with EINVAL too, the errno that
    // elsewhere stands for a missing no-replace rename; the move has to fail either way.
    EXPECT_FALSE(root->move(at({"C"}), at({"C", "B", "C"})).hasValue());
}

TEST_F(RootedWrites, CreationIsExclusiveAndWhole)
{
    // Empty content still makes a file, and that empty file is enough to refuse the second
    // creation.
    ASSERT_TRUE(root->createFile(at({"new.md"}), {}).hasValue());
    EXPECT_EQ(statOf(inProject("new.md")).st_size, 0);
    EXPECT_EQ(root->createFile(at({"new.md"}), {}).error().code, Code::fileWriteFileExists);

    write(inProject("taken.png"), "old");
    ASSERT_TRUE(root->createFile(at({"pic.png"}), "bytes").hasValue());
    EXPECT_EQ(contents(inProject("pic.png")), "bytes");
    EXPECT_EQ(root->createFile(at({"taken.png"}), "new").error().code, Code::fileWriteFileExists);
    EXPECT_EQ(contents(inProject("taken.png")), "old");
    // Missing parent folders are not made along the way; the creation fails instead.
    EXPECT_EQ(root->createFile(at({"missing", "x.md"}), {}).error().code, Code::fileNoSuchFile);

    root->setFaults([](FileStep step, const RootedPath&) { return step == FileStep::create ? EACCES : 0; });
    EXPECT_EQ(root->createFile(at({"refused.md"}), {}).error().code, Code::fileWriteNoPermission);
    EXPECT_FALSE(exists(inProject("refused.md")));
    // The create fault is still installed, but it answers 0 for the list step, so the search
    // works.
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(RootedWrites, FoldersAreMadeOneLevelOrAllTheWayDown)
{
    EXPECT_EQ(root->makeFolder(at({"a", "b"})).error().code, Code::fileNoSuchFile);
    ASSERT_TRUE(root->makeFolder(at({"a"})).hasValue());
    EXPECT_EQ(root->makeFolder(at({"a"})).error().code, Code::fileWriteFileExists);
    // "a" is there already, so b and c are added. The repeat below finds the whole path in place
    // and still succeeds, where makeFolder reports an existing folder as an error.
    ASSERT_TRUE(root->makeFolders(at({"a", "b", "c"})).hasValue());
    EXPECT_TRUE(S_ISDIR(statOf(inProject("a/b/c")).st_mode));
    ASSERT_TRUE(root->makeFolders(at({"a", "b", "c"})).hasValue());

    write(inProject("file"), "");
    EXPECT_EQ(root->makeFolders(at({"file", "x"})).error().code, Code::fileWriteFileExists);
    // The link leads to a real folder, so following it would work and would make x outside the
    // project.
    ASSERT_EQ(::symlink(path("outside").constData(), inProject("link").constData()), 0);
    EXPECT_EQ(root->makeFolders(at({"link", "x"})).error().code, Code::fileLinkNotFollowed);
    EXPECT_FALSE(exists(path("outside/x")));
}

TEST_F(RootedWrites, CopiesAreExclusiveAndKeepTheLabel)
{
    write(inProject("a.png"), "picture");
    ::chmod(inProject("a.png").constData(), 0640);
    const bool attributes = keepsAttributes();
    if (attributes) {
        ASSERT_TRUE(root->setLabel(at({"a.png"}), 4).hasValue());
    }
    ASSERT_TRUE(root->copyFile(at({"a.png"}), at({"b.png"})).hasValue());
    EXPECT_EQ(contents(inProject("b.png")), "picture");
    // The mask drops the file type and keeps the permission bits: 0100640 compares as 0640.
    EXPECT_EQ(statOf(inProject("b.png")).st_mode & 07777, 0640u);
    if (attributes) {
        EXPECT_EQ(root->facts(at({"b.png"}))->label, 4);
    }

    write(inProject("c.png"), "other");
    EXPECT_EQ(root->copyFile(at({"a.png"}), at({"c.png"})).error().code, Code::fileWriteFileExists);
    EXPECT_EQ(contents(inProject("c.png")), "other");

    // A copy that runs out of space must leave neither the target name nor a temporary file.
    root->setFaults([](FileStep step, const RootedPath&) { return step == FileStep::copy ? ENOSPC : 0; });
    EXPECT_EQ(root->copyFile(at({"a.png"}), at({"d.png"})).error().code, Code::fileWriteOutOfSpace);
    EXPECT_FALSE(exists(inProject("d.png")));
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(RootedWrites, RemovalFollowsNoLinkOutOfTheFolder)
{
    write(path("outside/keep.md"), "keep");
    ASSERT_EQ(::mkdir(inProject("T").constData(), 0755), 0);
    ASSERT_EQ(::mkdir(inProject("T/deep").constData(), 0755), 0);
    write(inProject("T/deep/n.md"), "n");
    // This name cannot be decoded, so names() does not offer it as text. A removal that went by
    // the decoded names would leave it behind, and T could not be removed.
    write(inProject("T/odd\xfe"), "not text");
    ASSERT_EQ(::symlink(path("outside").constData(), inProject("T/folder-link").constData()), 0);
    ASSERT_EQ(::symlink(path("outside/keep.md").constData(), inProject("T/deep/file-link").constData()), 0);

    ASSERT_TRUE(root->removeItem(at({"T"})).hasValue());
    EXPECT_FALSE(exists(inProject("T")));
    EXPECT_EQ(contents(path("outside/keep.md")), "keep");

    // A link itself is removed, not what it names.
    ASSERT_EQ(::symlink(path("outside").constData(), inProject("L").constData()), 0);
    ASSERT_TRUE(root->removeItem(at({"L"})).hasValue());
    EXPECT_TRUE(exists(path("outside/keep.md")));
    EXPECT_EQ(root->removeItem(at({"gone"})).error().code, Code::fileNoSuchFile);
}

TEST_F(RootedWrites, RemovalStopsAtAnotherMountedFileSystem)
{
    ASSERT_EQ(::mkdir(inProject("T").constData(), 0755), 0);
    ASSERT_EQ(::mkdir(inProject("T/mnt").constData(), 0755), 0);
    // Mounting takes privileges that a test run often lacks, hence the skip.
    if (::mount("tmpfs", inProject("T/mnt").constData(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount here: " << std::strerror(errno);
    // Written after the mount, so the file lies on the tmpfs and not in the folder beneath it.
    write(inProject("T/mnt/kept.md"), "kept");
    const auto removed = root->removeItem(at({"T"}));
    EXPECT_FALSE(removed.hasValue());
    EXPECT_EQ(contents(inProject("T/mnt/kept.md")), "kept");
    ::umount(inProject("T/mnt").constData());
}

TEST_F(RootedWrites, OnlyEmptyFoldersAreRemovedAsEmpty)
{
    ASSERT_EQ(::mkdir(inProject("A").constData(), 0755), 0);
    write(inProject("A/.hidden"), "");
    // One hidden file makes the folder count as filled, and the refusal has the same code as a
    // name already taken.
    EXPECT_EQ(root->removeEmptyFolder(at({"A"})).error().code, Code::fileWriteFileExists);
    ::unlink(inProject("A/.hidden").constData());
    ASSERT_TRUE(root->removeEmptyFolder(at({"A"})).hasValue());
    EXPECT_FALSE(exists(inProject("A")));
}

}  // namespace
