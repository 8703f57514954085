#include "platform/rooted-fs/tests/RootedFolderTestSupport.h"

#include "testing/QtPrinters.h"

#include <cerrno>

using namespace pennwick;
using namespace pennwick::testing;
using Code = FileError::Code;

namespace {

class RootedReading : public FolderFixture {};

TEST_F(RootedReading, PathsThatCouldLeaveTheFolderAreRefused)
{
    ASSERT_EQ(::symlink(path("outside").constData(), inProject("link").constData()), 0);
    write(path("outside/x.md"), "secret");
    ASSERT_EQ(::symlink(path("outside/x.md").constData(), inProject("note.md").constData()), 0);

    struct Case {
        RootedPath path;
        std::int64_t reading;
        std::int64_t writing;
    };
    const QString nul(QChar(0));
    const Case cases[] = {
        {at({"..", "outside", "x.md"}), Code::fileReadUnknown, Code::fileWriteInvalidFileName},
        {at({"."}), Code::fileReadUnknown, Code::fileWriteInvalidFileName},
        {at({""}), Code::fileReadUnknown, Code::fileWriteInvalidFileName},
        {at({"a/b.md"}), Code::fileReadUnknown, Code::fileWriteInvalidFileName},
        {RootedPath({QStringLiteral("a") + nul + QStringLiteral("b")}), Code::fileReadUnknown,
         Code::fileWriteInvalidFileName},
        {RootedPath({QString(QChar(0xD800))}), Code::fileReadUnknown, Code::fileWriteInvalidFileName},
        {at({"link", "x.md"}), Code::fileReadNoPermission, Code::fileLinkNotFollowed},
        {at({"note.md"}), Code::fileReadNoPermission, Code::fileLinkNotFollowed},
    };
    for (const Resolution resolution : {Resolution::kernel, Resolution::walk}) {
        auto folder = *RootedFolder::open(QFile::decodeName(path("project")), resolution);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.path.description().toStdString());
            const auto read = folder->read(c.path, 1000);
            ASSERT_FALSE(read.hasValue());
            EXPECT_EQ(read.error().code, c.reading);
            const auto bytes = folder->readBytes(c.path, 1000);
            ASSERT_FALSE(bytes.hasValue());
            EXPECT_EQ(bytes.error().code, c.reading);
            const auto opened = folder->openForReading(c.path);
            ASSERT_FALSE(opened.hasValue());
            EXPECT_EQ(opened.error().code, c.reading);
            const auto replaced = folder->replaceFile(c.path, "overwritten");
            ASSERT_FALSE(replaced.hasValue());
            EXPECT_EQ(replaced.error().code, c.writing);
            EXPECT_FALSE(folder->setLabel(c.path, 3).hasValue());
        }
        EXPECT_FALSE(folder->removeItem(at({"link", "x.md"})).hasValue());
        EXPECT_FALSE(folder->removeItem(at({".."})).hasValue());
        // A symbolic link is reported as one, never followed.
        const auto facts = folder->facts(at({"note.md"}));
        ASSERT_TRUE(facts.hasValue());
        EXPECT_TRUE(facts->isSymbolicLink);
        EXPECT_FALSE(facts->isRegularFile);
    }
    EXPECT_EQ(contents(path("outside/x.md")), "secret");
    EXPECT_TRUE(exists(inProject("link")));
}

TEST_F(RootedReading, APipeNamedLikeANoteIsRefusedAtOnce)
{
    ASSERT_EQ(::mkfifo(inProject("x.md").constData(), 0644), 0);
    // Nothing ever writes to the pipe: a blocking open or read would never return.
    const auto read = root->read(at({"x.md"}), 1 << 20);
    ASSERT_FALSE(read.hasValue());
    EXPECT_EQ(read.error().code, Code::fileReadUnknown);
    EXPECT_FALSE(root->readPrefix(at({"x.md"}), 4096).hasValue());
    EXPECT_EQ(root->readBytes(at({"x.md"}), 1 << 20).error().code, Code::fileReadUnknown);
    EXPECT_FALSE(root->openForReading(at({"x.md"})).hasValue());
    EXPECT_FALSE(root->replaceFile(at({"x.md"}), "text").hasValue());
    const auto facts = root->facts(at({"x.md"}));
    ASSERT_TRUE(facts.hasValue());
    EXPECT_FALSE(facts->isRegularFile);
}

TEST_F(RootedReading, ReadsAreCappedBeforeAnyByteIsRead)
{
    write(inProject("n.md"), "0123456789");
    const auto whole = root->read(at({"n.md"}), 10);
    ASSERT_TRUE(whole.hasValue());
    EXPECT_EQ(whole->bytes, "0123456789");
    EXPECT_EQ(whole->facts.size, 10);
    EXPECT_EQ(whole->facts.inode, statOf(inProject("n.md")).st_ino);

    root->setFaults([](FileStep step, const RootedPath&) { return step == FileStep::read ? EIO : 0; });
    const auto tooLarge = root->read(at({"n.md"}), 9);
    ASSERT_FALSE(tooLarge.hasValue());
    EXPECT_EQ(tooLarge.error().code, Code::fileReadTooLarge);  // refused by size, before the read
    EXPECT_EQ(root->readBytes(at({"n.md"}), 9).error().code, Code::fileReadTooLarge);
    root->setFaults(nullptr);
    EXPECT_EQ(*root->readBytes(at({"n.md"}), 10), "0123456789");
    EXPECT_EQ(root->readBytes(at({"gone.md"}), 10).error().code, Code::fileReadNoSuchFile);

    EXPECT_EQ(*root->readPrefix(at({"n.md"}), 4), "0123");
    EXPECT_EQ(*root->readPrefix(at({"n.md"}), 4096), "0123456789");
    EXPECT_EQ(root->read(at({"gone.md"}), 10).error().code, Code::fileReadNoSuchFile);
}

TEST_F(RootedReading, FactsCarryNanosecondDatesSizeAndKind)
{
    write(inProject("n.md"), "abc");
    const struct timespec times[2] = {{0, UTIME_OMIT}, {1'700'000'000, 123'456'789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, inProject("n.md").constData(), times, 0), 0);
    ASSERT_EQ(::mkdir(inProject("sub").constData(), 0755), 0);

    const auto note = root->facts(at({"n.md"}));
    ASSERT_TRUE(note.hasValue());
    EXPECT_TRUE(note->isRegularFile);
    EXPECT_EQ(note->modified, Instant::fromNanoseconds(1'700'000'000'123'456'789));
    EXPECT_EQ(note->size, 3);
    EXPECT_EQ(note->label, 0);
    const auto folder = root->facts(at({"sub"}));
    ASSERT_TRUE(folder.hasValue());
    EXPECT_TRUE(folder->isDirectory);
    EXPECT_TRUE(root->facts(RootedPath())->isDirectory);
    EXPECT_EQ(root->facts(at({"none"})).error().code, Code::fileReadNoSuchFile);
}

TEST_F(RootedReading, NamesThatAreNotTextAreLeftOutButCountAsTaken)
{
    write(inProject("a.md"), "");
    write(inProject(".hidden"), "");
    write(inProject("b\xff.md"), "");
    ASSERT_EQ(::mkdir(inProject("sub").constData(), 0755), 0);

    const auto names = root->names(RootedPath());
    ASSERT_TRUE(names.hasValue());
    QStringList sorted = names->names;
    sorted.sort();
    EXPECT_EQ(sorted, QStringList({".hidden", "a.md", "sub"}));
    ASSERT_EQ(names->undecodable.size(), 1);
    EXPECT_EQ(names->taken().size(), 4);

    const auto entries = root->entries(RootedPath());
    ASSERT_TRUE(entries.hasValue());
    QStringList listed;
    for (const FolderEntry& e : *entries)
        listed.append(e.name + (e.facts.isDirectory ? "/" : ""));
    listed.sort();
    EXPECT_EQ(listed, QStringList({".hidden", "a.md", "sub/"}));

    EXPECT_EQ(root->names(at({"missing"})).error().code, Code::fileReadNoSuchFile);
    root->setFaults([](FileStep step, const RootedPath&) { return step == FileStep::list ? EACCES : 0; });
    EXPECT_EQ(root->entries(RootedPath()).error().code, Code::fileReadNoPermission);
}

TEST_F(RootedReading, WritabilityCanBeRefusedByATest)
{
    write(inProject("n.md"), "");
    EXPECT_TRUE(root->isWritable(at({"n.md"})));
    EXPECT_TRUE(root->isWritable(RootedPath()));
    EXPECT_FALSE(root->isWritable(at({"gone.md"})));
    root->setFaults([](FileStep step, const RootedPath& p) { return step == FileStep::access && p.isRoot() ? EROFS : 0; });
    EXPECT_FALSE(root->isWritable(RootedPath()));
    EXPECT_TRUE(root->isWritable(at({"n.md"})));
}

}  // namespace
