/*
 * Checks what a rooted folder answers when its contents are looked at: reads, byte reads,
 * prefixes, opened files, facts, listings and writability. The tests lay out files, links and
 * pipes with plain system calls, then ask the folder and compare its answers and error codes. Most
 * work on the fixture's shared root; the first opens folders of its own. A hook given to setFaults
 * returns an errno to make a step fail or 0 to let it pass, and it stays in force until it is
 * replaced, so its place among the calls matters.
 */
#include "platform/rooted-fs/tests/RootedFolderTestSupport.h"

#include "platform/note-label/NoteLabel.h"
#include "platform/rooted-fs/FileCalls.h"
#include "testing/QtPrinters.h"

#include <algorithm>
#include <cerrno>
#include <sys/xattr.h>

using namespace pennwick;
using namespace pennwick::testing;
using Code = FileError::Code;

namespace {

class RootedReading : public FolderFixture {};

TEST_F(RootedReading, PathsThatCouldLeaveTheFolderAreRefused)
{
    // Two links for the two places one can stand: "link" is met in the middle of link/x.md,
    // "note.md" is the last name of its path. Both lead to the same outside file, whose text is
    // compared at the end.
    ASSERT_EQ(::symlink(path("outside").constData(), inProject("link").constData()), 0);
    write(path("outside/x.md"), "secret");
    ASSERT_EQ(::symlink(path("outside/x.md").constData(), inProject("note.md").constData()), 0);

    // One path is refused with different codes by reads and by writes, so each case carries both.
    // For a malformed name that is fileReadUnknown and fileWriteInvalidFileName.
    struct Case {
        RootedPath path;
        std::int64_t reading;
        std::int64_t writing;
    };
    const QString nul(QChar(0));
    // A NUL would end the name early in a system call, turning "a\0b" into "a", and the lone
    // surrogate 0xD800 has no valid UTF-8 form. Neither may reach the disk as some other name.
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
    // The way of resolving is chosen when a folder is opened, so the whole table runs on a folder
    // opened each way and both must give the same codes.
    for (const Resolution resolution : {Resolution::kernel, Resolution::walk}) {
        auto folder = *RootedFolder::open(QFile::decodeName(path("project")), resolution);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.path.description().toStdString());
            // The limit of 1000 is far above the 6 bytes of "secret", so size cannot be what
            // refuses the read.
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
        // Followed, the first path would delete the outside file, and ".." names the folder that
        // holds both project and outside.
        EXPECT_FALSE(folder->removeItem(at({"link", "x.md"})).hasValue());
        EXPECT_FALSE(folder->removeItem(at({".."})).hasValue());
        // A symbolic link is reported as one, never followed.
        const auto facts = folder->facts(at({"note.md"}));
        ASSERT_TRUE(facts.hasValue());
        EXPECT_TRUE(facts->isSymbolicLink);
        EXPECT_FALSE(facts->isRegularFile);
    }
    // Looked at after both rounds: no replacement wrote "overwritten" through a link, and no
    // removal went through one.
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
    // Facts are still answered for a pipe; it is its content that is refused. A caller can tell it
    // from a note by isRegularFile.
    const auto facts = root->facts(at({"x.md"}));
    ASSERT_TRUE(facts.hasValue());
    EXPECT_FALSE(facts->isRegularFile);
}

TEST_F(RootedReading, ReadsAreCappedBeforeAnyByteIsRead)
{
    write(inProject("n.md"), "0123456789");
    // The limit is inclusive: 10 bytes pass a limit of 10 and are refused by the limit of 9 below.
    const auto whole = root->read(at({"n.md"}), 10);
    ASSERT_TRUE(whole.hasValue());
    EXPECT_EQ(whole->bytes, "0123456789");
    EXPECT_EQ(whole->facts.size, 10);
    EXPECT_EQ(whole->facts.inode, statOf(inProject("n.md")).st_ino);

    // With this fault a read that got as far as the bytes would end in EIO. A fileReadTooLarge
    // therefore shows that the size was compared first.
    root->setFaults([](FileStep step, const RootedPath&) { return step == FileStep::read ? EIO : 0; });
    const auto tooLarge = root->read(at({"n.md"}), 9);
    ASSERT_FALSE(tooLarge.hasValue());
    EXPECT_EQ(tooLarge.error().code, Code::fileReadTooLarge);  // refused by size, before the read
    EXPECT_EQ(root->readBytes(at({"n.md"}), 9).error().code, Code::fileReadTooLarge);
    root->setFaults(nullptr);
    EXPECT_EQ(*root->readBytes(at({"n.md"}), 10), "0123456789");
    EXPECT_EQ(root->readBytes(at({"gone.md"}), 10).error().code, Code::fileReadNoSuchFile);

    // A prefix is cut where a read would be refused: 4 of the 10 bytes come back, and a limit past
    // the end gives the whole text.
    EXPECT_EQ(*root->readPrefix(at({"n.md"}), 4), "0123");
    EXPECT_EQ(*root->readPrefix(at({"n.md"}), 4096), "0123456789");
    EXPECT_EQ(root->read(at({"gone.md"}), 10).error().code, Code::fileReadNoSuchFile);
}

TEST_F(RootedReading, AListedNoteKeepsItsColourAndCreationAmongOtherAttributes)
{
    if (!keepsAttributes())
        GTEST_SKIP() << "this file system keeps no extended attributes";
    // Each with a label, a creation record, both, neither, or both among names of other
    // programs too many to list at once.
    const QByteArray label = NoteLabel::attribute;
    const QByteArray created = filecalls::createdAttribute;
    const QByteArray recorded = "1600000000000000042";
    // Each name has 48 characters, one or two digits and a closing NUL, so the 40 together fill 10
    // × 50 + 30 × 51 = 2030 bytes of a listxattr answer.
    QList<QByteArray> others;
    for (int i = 0; i < 40; ++i)
        others.append("user.another.program.with.a.long.attribute.name." + QByteArray::number(i));
    struct Case {
        const char* name;
        QList<QByteArray> attributes;
        int label;
        bool created;
    };
    const Case cases[] = {
        {"labelled.md", {label}, 3, false},
        {"created.md", {created}, 0, true},
        {"both.md", {created, label}, 3, true},
        {"neither.md", {}, 0, false},
        {"crowded.md", others + QList<QByteArray>{label, created}, 3, true},
    };
    for (const Case& c : cases) {
        write(inProject(c.name), "text");
        for (const QByteArray& name : c.attributes) {
            // These are the stored forms, written without setLabel: the label as a digit, the
            // creation record as nanoseconds in decimal.
            const QByteArray value = name == label ? "3" : name == created ? recorded : "x";
            ASSERT_EQ(::setxattr(inProject(c.name).constData(), name.constData(), value.constData(), value.size(), 0), 0);
        }
    }
    // Asks for up to 4096 bytes of text along with the facts, and the filter turns nothing down;
    // that is where the prefix "text" below comes from.
    const auto entries = root->entries(RootedPath(), 4096, [](QStringView) { return true; });
    ASSERT_TRUE(entries.hasValue());
    for (const Case& c : cases) {
        const auto entry = std::find_if(entries->begin(), entries->end(),
                                        [&](const FolderEntry& e) { return e.name == QLatin1String(c.name); });
        ASSERT_NE(entry, entries->end()) << c.name;
        EXPECT_EQ(entry->facts.label, c.label) << c.name;
        // Without a record the date depends on the file system, so the test asks only whether it
        // equals the recorded one. The final 42 nanoseconds would be lost in a double.
        EXPECT_EQ(entry->facts.created == Instant::fromNanoseconds(1'600'000'000'000'000'042), c.created) << c.name;
        EXPECT_EQ(entry->prefix, QByteArray("text")) << c.name;
        EXPECT_EQ(root->facts(at({c.name}))->label, c.label) << c.name;
    }
}

TEST_F(RootedReading, FactsCarryNanosecondDatesSizeAndKind)
{
    write(inProject("n.md"), "abc");
    // UTIME_OMIT leaves the access time alone. The modification time becomes 1,700,000,000 s and
    // 123,456,789 ns, which must come back as one count, 1,700,000,000,123,456,789, without
    // rounding.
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
    // The byte 0xff occurs in no UTF-8 text, yet Linux accepts it in a file name.
    write(inProject("b\xff.md"), "");
    ASSERT_EQ(::mkdir(inProject("sub").constData(), 0755), 0);

    const auto names = root->names(RootedPath());
    ASSERT_TRUE(names.hasValue());
    QStringList sorted = names->names;
    sorted.sort();
    EXPECT_EQ(sorted, QStringList({".hidden", "a.md", "sub"}));
    ASSERT_EQ(names->undecodable.size(), 1);
    // Three readable names and one undecodable make 4: a name that cannot be shown still occupies
    // its place in the folder.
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
    // The hook looks at the path as well as the step, so EROFS strikes the root alone and n.md
    // must stay writable.
    root->setFaults([](FileStep step, const RootedPath& p) { return step == FileStep::access && p.isRoot() ? EROFS : 0; });
    EXPECT_FALSE(root->isWritable(RootedPath()));
    EXPECT_TRUE(root->isWritable(at({"n.md"})));
}

}  // namespace
