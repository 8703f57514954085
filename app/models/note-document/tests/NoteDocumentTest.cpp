/*
 * Runs notes through opening, editing, saving, reloading and conflicts on real files, and compares
 * the bytes on disk with the text in memory. A typical test writes n.md, opens it, edits it
 * through type(), erase() or a command, and waits for the task that save() or checkDisk() returns.
 * Other programs are played by direct system calls on the same file, and disk errors by a fault
 * hook set on the root. Signals are counted or recorded through lambdas, so that a change told
 * twice or not at all shows. The last test needs no file: it compares the two ways of splitting
 * line ends.
 */
#include "app/models/note-document/tests/NoteTestSupport.h"

#include "platform/note-label/NoteLabel.h"
#include "testing/SmallDisk.h"

#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

#include <sys/time.h>

using namespace pennwick;
using namespace pennwick::testing;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class NoteDocumentFile : public NoteFixture {};

TEST_F(NoteDocumentFile, AnEditedAndRestoredNoteSavesTheBytesItWasReadFrom)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"mixed ends, BOM, separators, NBSP, noncharacter",
         QByteArray::fromHex("EFBBBF610D0A620D630A64E280A865E280A966C2A067EFB79068")},
        {"empty", ""},
        {"only CR LF", "\r\n"},
        {"CR LF throughout", "# Title\r\n\r\nbody\r\n"},
        {"lone CRs", "a\rb\r\rc"},
        {"NUL and U+FFFE", QByteArray("a\0b", 3) + QByteArray::fromHex("EFBFBE") + "\n"},
        {"frame marks", QByteArray::fromHex("61EFB79062EFB791630A")},
        {"final LF", "one\ntwo\n"},
        {"BOM only", QByteArray::fromHex("EFBBBF")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(inProject("n.md"), c.bytes);
        auto document = open("n.md");
        ASSERT_TRUE(document);
        EXPECT_EQ(document->fileBytes(), c.bytes);
        // characterCount() includes the paragraph separator Qt keeps at the end, so the last place
        // to type is one less: 0 for an empty note.
        const int end = document->textDocument()->characterCount() - 1;
        // Both edits are taken back by hand, not by undo, once at each end of the text. The line
        // ends beside them have to come through an insertion and a removal unharmed.
        type(*document, end, "x");
        erase(*document, end, 1);
        type(*document, 0, "y");
        erase(*document, 0, 1);
        expectInStep(*document);
        // The text equals the file again, yet the note still counts as edited; the save below is
        // what clears that.
        EXPECT_TRUE(document->isEdited());
        ASSERT_TRUE(awaitTask(document->save()).hasValue());
        EXPECT_EQ(contents(inProject("n.md")), c.bytes);
        EXPECT_FALSE(document->isEdited());
    }
}

TEST_F(NoteDocumentFile, EditingOneLineOfACrLfNoteChangesOnlyThatLine)
{
    write(inProject("n.md"), "first\r\nsecond\r\nthird");
    auto document = open("n.md");
    ASSERT_TRUE(document);
    EXPECT_EQ(document->text(), "first\nsecond\nthird");
    // The edits run from the back of the text to the front: an insertion at 3 made first would
    // move "second" along and put the "!" in another place.
    type(*document, 8, "!");                   // "se!cond"
    type(*document, 3, QString(QChar(0x2029)));  // Return inside "first"
    // "third" has no line end of its own to copy, so the break typed after it has to take the CR
    // LF the rest of the note uses.
    type(*document, document->text().size(), QString(QChar(0x2029)) + "fourth");  // a new last line
    expectInStep(*document);
    ASSERT_TRUE(awaitTask(document->save()).hasValue());
    EXPECT_EQ(contents(inProject("n.md")), "fir\r\nst\r\nse!cond\r\nthird\r\nfourth");

    // Deleting a line end joins the lines and drops exactly that end.
    erase(*document, 3, 1);
    ASSERT_TRUE(awaitTask(document->save()).hasValue());
    EXPECT_EQ(contents(inProject("n.md")), "first\r\nse!cond\r\nthird\r\nfourth");
}

// A break that comes with a change stays as it was written: the CR LF and the lone CR pasted into
// an LF note are both kept. Undo and redo must carry the line ends along with the text, since the
// text alone shows each break as one unit.
TEST_F(NoteDocumentFile, ChangesKeepTheLineEndsTheyCarry)
{
    write(inProject("n.md"), "a\nb");
    auto document = open("n.md");
    ASSERT_TRUE(document);
    ASSERT_TRUE(document->applyChange(TextChange{{1, 0}, "\r\nx\ry", {0, 0}}, "Paste"));
    expectInStep(*document);
    EXPECT_EQ(document->fileBytes(), "a\r\nx\ry\nb");
    ASSERT_TRUE(document->undo());
    EXPECT_EQ(document->fileBytes(), "a\nb");
    ASSERT_TRUE(document->redo());
    EXPECT_EQ(document->fileBytes(), "a\r\nx\ry\nb");
}

TEST_F(NoteDocumentFile, ReadingIsStrict)
{
    // Exactly the largest size is read; one byte more is refused before any is read.
    const int fd = ::open(inProject("big.md").constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    // Sets the size without writing any content, so the file is exactly as long as the limit and
    // reads as zeros.
    ASSERT_EQ(::ftruncate(fd, NoteText::maximumSize), 0);
    ::close(fd);
    auto read = NoteDisk::read(location("big.md"));
    ASSERT_TRUE(read.hasValue());
    EXPECT_EQ(read->bytes.size(), NoteText::maximumSize);
    ASSERT_EQ(::truncate(inProject("big.md").constData(), NoteText::maximumSize + 1), 0);
    int reads = 0;
    // The hook is asked at the steps of file work and answers with an error number, 0 letting the
    // step go on. This one fails nothing and only counts reads, so a count of 0 below shows that
    // the size alone led to the refusal.
    root->setFaults([&](FileStep step, const RootedPath&) { return step == FileStep::read ? (++reads, 0) : 0; });
    auto tooLarge = awaitTask(NoteDocument::open(location("big.md")));
    ASSERT_FALSE(tooLarge.hasValue());
    EXPECT_EQ(tooLarge.error().code, FileError::fileReadTooLarge);
    EXPECT_EQ(NoteFailures::from(tooLarge.error()), NoteFailure::tooLarge);
    EXPECT_EQ(reads, 0);
    // The hook refers to the local counter, so it is taken off before the test goes on to other
    // files.
    root->setFaults({});

    // Bytes that are not valid UTF-8 are refused as a whole. Nothing is put in their place, and
    // the file keeps them as they were.
    const QByteArray invalid[] = {"a\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "end\xE2\x82"};
    for (const QByteArray& bytes : invalid) {
        write(inProject("bad.md"), bytes);
        auto opened = awaitTask(NoteDocument::open(location("bad.md")));
        ASSERT_FALSE(opened.hasValue());
        EXPECT_EQ(NoteFailures::from(opened.error()), NoteFailure::notText) << bytes.toHex().constData();
        EXPECT_EQ(contents(inProject("bad.md")), bytes);
    }
}

TEST_F(NoteDocumentFile, TheTextDocumentIsBuiltAwayFromTheGuiThreadAndHandedToIt)
{
    write(inProject("n.md"), QByteArray(200'000, 'a') + "\n" + QByteArray(200'000, 'b'));
    auto document = open("n.md");
    ASSERT_TRUE(document);
    // A QObject belongs to one thread, and the window may only use the document once it belongs to
    // the window's own. This holds by the time open() has delivered the note.
    EXPECT_EQ(document->textDocument()->thread(), QThread::currentThread());
    EXPECT_EQ(document->textDocument()->blockCount(), 2);
    // Opening counts as the first load, so later tests expect 2 after one reload.
    EXPECT_EQ(document->reloads(), 1);
}

TEST_F(NoteDocumentFile, ASaveKeepsModeLabelAndCreationDate)
{
    write(inProject("n.md"), "old");
    ::chmod(inProject("n.md").constData(), 0640);
    // Not every file system the tests run on can hold the label and the creation date, so those
    // two are checked only where it can; the mode is checked regardless.
    const bool attributes = keepsAttributes();
    if (attributes) {
        ASSERT_TRUE(root->setLabel(RootedPath({"n.md"}), 3).hasValue());
    }
    const auto before = root->facts(RootedPath({"n.md"}));
    auto document = open("n.md");
    ASSERT_TRUE(document);
    for (int i = 0; i < 3; ++i) {
        type(*document, 0, "x");
        ASSERT_TRUE(awaitTask(document->save()).hasValue());
        // Only the first save can show the replacement: a later one may be given the
        // inode number the first one freed.
        if (i == 0) {
            // A new inode shows that the save puts a new file in the old one's place. The mode,
            // the label and the creation date therefore have to be carried over and do not stay by
            // themselves.
            EXPECT_NE(root->facts(RootedPath({"n.md"}))->inode, before->inode);
        }
    }
    EXPECT_EQ(contents(inProject("n.md")), "xxxold");
    const auto after = root->facts(RootedPath({"n.md"}));
    // The mask drops the file type bits and leaves the permissions, with the set-ID and sticky
    // bits.
    EXPECT_EQ(statOf(inProject("n.md")).st_mode & 07777, 0640u);
    if (attributes) {
        EXPECT_EQ(after->label, 3);
        EXPECT_EQ(after->created, before->created);
    }
    // The note must know the file as its last save left it; an older stamp would make the next
    // look at the disk take that save for someone else's change.
    EXPECT_EQ(document->knownStamp(), FileStamp::of(*after));
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(NoteDocumentFile, OverlappingSavesEndInOrderWithTheNewestText)
{
    write(inProject("n.md"), "");
    auto document = open("n.md");
    ASSERT_TRUE(document);
    std::vector<int> counts;
    // Records how many saves are pending at each signal: two starts give 1 and 2, two ends give 1
    // and 0.
    QObject::connect(document.get(), &NoteDocument::savingChanged, [&] { counts.push_back(document->savesOnTheirWay()); });
    type(*document, 0, "first");
    auto one = document->save();
    type(*document, 5, " second");
    // Starts before the first save has been waited for. The first one changes the file underneath
    // the second, which must not take that for an outside change and report a conflict.
    auto two = document->save();
    EXPECT_EQ(document->savesOnTheirWay(), 2);
    EXPECT_TRUE(awaitTask(std::move(one)).hasValue());
    EXPECT_TRUE(awaitTask(std::move(two)).hasValue());
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1, 0}));
    EXPECT_EQ(contents(inProject("n.md")), "first second");
    EXPECT_FALSE(document->hasConflict());
    EXPECT_FALSE(document->isEdited());
}

TEST_F(NoteDocumentFile, OurOwnSavesNeverCountAsAChangeOnDisk)
{
    write(inProject("n.md"), "text");
    auto document = open("n.md");
    ASSERT_TRUE(document);
    type(*document, 0, "more ");
    auto saving = document->save();
    // The save has been started but not waited for, so the check may meet the file before or after
    // it is replaced; neither may look like a change from outside.
    EXPECT_EQ(awaitTask(document->checkDisk()), NoteChange::none);  // on its way
    ASSERT_TRUE(awaitTask(std::move(saving)).hasValue());
    EXPECT_EQ(awaitTask(document->checkDisk()), NoteChange::none);  // done
    EXPECT_EQ(document->reloads(), 1);
}

// Another program writes the note with the same modification time and another size, as a
// copy or a restore with kept times does.
void changeOutside(const QByteArray& file, const QByteArray& bytes)
{
    struct stat before {};
    ::stat(file.constData(), &before);
    // O_TRUNC rewrites the file in place, so it keeps its inode, unlike a file replaced by a save.
    const int fd = ::open(file.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    // A failed ASSERT returns from this helper only; the test that called it goes on.
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.constData(), bytes.size()), bytes.size());
    ::close(fd);
    // With the old times put back, the modification time tells nothing, and the note has to notice
    // the change by something else, such as the size.
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ::utimensat(AT_FDCWD, file.constData(), times, 0);
}

TEST_F(NoteDocumentFile, AnOutsideChangeReloadsAnUneditedNote)
{
    write(inProject("n.md"), "mine");
    auto document = open("n.md");
    ASSERT_TRUE(document);
    int replaced = 0;
    QObject::connect(document.get(), &NoteDocument::textDocumentReplaced, [&] { ++replaced; });
    changeOutside(inProject("n.md"), "theirs, longer");
    // checkDisk() only says what should be done: the text stays as it was until revert() loads the
    // file.
    EXPECT_EQ(awaitTask(document->checkDisk()), NoteChange::reload);
    ASSERT_TRUE(awaitTask(document->revert()).hasValue());
    EXPECT_EQ(document->text(), "theirs, longer");
    EXPECT_EQ(document->reloads(), 2);
    EXPECT_EQ(replaced, 1);
    // The old undo steps belong to a text that is gone; applied to the new one they would change
    // the wrong places.
    EXPECT_FALSE(document->canUndo());
    EXPECT_EQ(awaitTask(document->checkDisk()), NoteChange::none);
}

TEST_F(NoteDocumentFile, AnOutsideChangeToAnEditedNoteIsNeverOverwrittenUntilTheUserChooses)
{
    // One round for each answer the user can give; both start from the same "base" written anew.
    for (const bool keepMine : {true, false}) {
        SCOPED_TRACE(keepMine ? "keep mine" : "use theirs");
        write(inProject("n.md"), "base");
        auto document = open("n.md");
        ASSERT_TRUE(document);
        type(*document, 4, " + my edit");
        changeOutside(inProject("n.md"), "their text");
        // The same outside change that asks for a reload of an unedited note is a conflict here,
        // because a reload would drop the user's edit.
        EXPECT_EQ(awaitTask(document->checkDisk()), NoteChange::conflict);
        EXPECT_TRUE(document->hasConflict());
        // The refused save leaves both versions whole, the other program's on disk and the user's
        // in memory, so that either answer below is still possible.
        const auto refused = awaitTask(document->save());
        ASSERT_FALSE(refused.hasValue());
        EXPECT_TRUE(NoteDocument::isChangedOnDisk(refused.error()));
        EXPECT_EQ(contents(inProject("n.md")), "their text");
        EXPECT_EQ(document->text(), "base + my edit");

        // Keeping mine writes the text over the file, using theirs loads the file over the text.
        // Either way the two agree afterwards, and nothing is left to save.
        const auto answered = awaitTask(keepMine ? document->keepMyVersion() : document->useVersionOnDisk());
        ASSERT_TRUE(answered.hasValue());
        EXPECT_FALSE(document->hasConflict());
        EXPECT_EQ(contents(inProject("n.md")), keepMine ? "base + my edit" : "their text");
        EXPECT_EQ(document->text(), keepMine ? "base + my edit" : "their text");
        EXPECT_FALSE(document->isEdited());
    }
}

// Nobody calls checkDisk() here: the save itself has to compare the file with what the note last
// knew before it writes, and to leave the conflict standing.
TEST_F(NoteDocumentFile, AConflictFoundBySavingIsKeptToo)
{
    write(inProject("n.md"), "base");
    auto document = open("n.md");
    ASSERT_TRUE(document);
    type(*document, 0, "edit ");
    changeOutside(inProject("n.md"), "someone else");
    EXPECT_FALSE(awaitTask(document->save()).hasValue());
    EXPECT_TRUE(document->hasConflict());
    EXPECT_EQ(contents(inProject("n.md")), "someone else");
    EXPECT_TRUE(document->isEdited());
}

TEST_F(NoteDocumentFile, AFailingSaveKeepsTheTextAndSaysSo)
{
    write(inProject("n.md"), "safe");
    auto document = open("n.md");
    ASSERT_TRUE(document);
    type(*document, 4, " and sound");
    int reported = 0;
    int problems = 0;
    QObject::connect(document.get(), &NoteDocument::saveFailed, [&] { ++reported; });
    QObject::connect(document.get(), &NoteDocument::saveProblemChanged, [&] { ++problems; });
    // Fails only the step that puts the new file in place. The old file must still be whole then,
    // and what was written for the save must be gone, which leftovers() checks.
    root->setFaults([](FileStep step, const RootedPath&) { return step == FileStep::replace ? ENOSPC : 0; });
    const auto saved = awaitTask(document->save());
    ASSERT_FALSE(saved.hasValue());
    EXPECT_EQ(saved.error().code, FileError::fileWriteOutOfSpace);
    EXPECT_EQ(reported, 1);
    // The change of state is told apart from the failure: once as the problem appears, and a
    // second time, below, as the next good save clears it.
    EXPECT_EQ(problems, 1);
    EXPECT_EQ(document->saveProblem(), NoteDocument::SaveProblem::failed);
    EXPECT_EQ(document->saveError().code, FileError::fileWriteOutOfSpace);
    EXPECT_TRUE(document->isEdited());
    EXPECT_EQ(document->text(), "safe and sound");
    EXPECT_EQ(contents(inProject("n.md")), "safe");
    EXPECT_TRUE(leftovers().isEmpty());

    root->setFaults({});
    EXPECT_TRUE(awaitTask(document->save()).hasValue());
    EXPECT_EQ(contents(inProject("n.md")), "safe and sound");
    EXPECT_EQ(document->saveProblem(), NoteDocument::SaveProblem::none);
    EXPECT_EQ(problems, 2);
}

// A copy where the user chose, onto a disk with room and onto a full one: the full one
// says so, and leaves no empty file where the copy was to be.
TEST_F(NoteDocumentFile, ACopyIsWholeOrFailsWithNothingLeft)
{
    // Declared before the disk, so the folder is destroyed after the disk that lies in it.
    QTemporaryDir place;
    SmallDisk disk(place.filePath(QStringLiteral("disk")));
    if (!disk.isMounted())
        GTEST_SKIP() << "a full disk needs a tmpfs, which only root may mount: " << disk.why();
    write(inProject("n.md"), "safe");
    auto document = open("n.md");
    ASSERT_TRUE(document);
    type(*document, 4, " and sound");
    // The round with room has to come first: once the disk is filled, there is no space left for
    // its copy.
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full" : "with room");
        const QString copy = disk.path(full ? QStringLiteral("full.md") : QStringLiteral("room.md"));
        if (full) {
            ASSERT_TRUE(disk.fill());
        }
        const auto saved = awaitTask(document->saveCopy(copy));
        if (!full) {
            ASSERT_TRUE(saved.hasValue());
            EXPECT_EQ(contents(QFile::encodeName(copy)), "safe and sound");
            continue;
        }
        EXPECT_FALSE(saved.hasValue());
        EXPECT_FALSE(QFileInfo::exists(copy));
        // room.md is left from the first round and must be the only file: neither full.md nor a
        // partly written file under another name may stay.
        EXPECT_EQ(QDir(disk.path(QString())).entryList(QDir::Files), QStringList{QStringLiteral("room.md")});
    }
    // Saving a copy does not save the note: its own file still has the text from before the edit.
    EXPECT_EQ(contents(inProject("n.md")), "safe");
}

// Whatever took the note's name, it stays: the save fails and says why.
TEST_F(NoteDocumentFile, AFolderOrALinkInTheNotesPlaceIsNeverReplaced)
{
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "a folder" : "a link");
        write(inProject("n.md"), "mine");
        write(path("outside/other.md"), "elsewhere");
        auto document = open("n.md");
        ASSERT_TRUE(document);
        type(*document, 4, " edited");
        // The file is removed and its name taken by something else while the note is open, so the
        // save meets a folder or a link where it expects its file.
        ASSERT_EQ(::unlink(inProject("n.md").constData()), 0);
        if (folder)
            ASSERT_EQ(::mkdir(inProject("n.md").constData(), 0755), 0);
        else
            ASSERT_EQ(::symlink(path("outside/other.md").constData(), inProject("n.md").constData()), 0);
        const auto saved = awaitTask(document->save());
        ASSERT_FALSE(saved.hasValue());
        EXPECT_TRUE(NoteDisk::isNotAFile(saved.error()));
        EXPECT_EQ(document->saveProblem(), NoteDocument::SaveProblem::failed);
        // The type is checked on the name itself: a stat that followed the link would report the
        // regular file behind it.
        EXPECT_EQ(statOf(inProject("n.md")).st_mode & S_IFMT, folder ? S_IFDIR : S_IFLNK);
        // Writing through the link would change a file outside the project, which this one stands
        // for.
        EXPECT_EQ(contents(path("outside/other.md")), "elsewhere");
        EXPECT_EQ(document->text(), "mine edited");
        // The name has to be free again, or write() in the next round would meet the folder or the
        // link.
        if (folder)
            ::rmdir(inProject("n.md").constData());
        else
            ::unlink(inProject("n.md").constData());
    }
}

TEST_F(NoteDocumentFile, AMovedNoteIsFollowedAndADeletedOneWrittenAgainOnlyWhenKept)
{
    write(inProject("n.md"), "moving");
    ASSERT_EQ(::mkdir(inProject("sub").constData(), 0755), 0);
    auto document = open("n.md");
    ASSERT_TRUE(document);
    type(*document, 0, "still ");
    // Moved by another program: the save finds it at its new place by itself.
    ASSERT_EQ(::rename(inProject("n.md").constData(), inProject("sub/m.md").constData()), 0);
    ASSERT_TRUE(awaitTask(document->save()).hasValue());
    EXPECT_EQ(contents(inProject("sub/m.md")), "still moving");
    EXPECT_FALSE(exists(inProject("n.md")));

    // Deleted by another program: nothing is written until the user keeps the note.
    ::unlink(inProject("sub/m.md").constData());
    type(*document, 0, "lost? ");
    // Looking for a moved file finds nothing this time, and that must not lead the save to create
    // the note again at its old place.
    awaitTask(document->followMovedFile());
    const auto refused = awaitTask(document->save());
    ASSERT_FALSE(refused.hasValue());
    EXPECT_TRUE(NoteDocument::isGoneFromDisk(refused.error()));
    EXPECT_EQ(document->saveProblem(), NoteDocument::SaveProblem::goneFromDisk);
    EXPECT_FALSE(exists(inProject("sub/m.md")));
    // More typing does not count as a decision to keep the note; the next save is refused as well.
    type(*document, 0, "more ");
    EXPECT_FALSE(awaitTask(document->save()).hasValue());
    EXPECT_FALSE(exists(inProject("sub/m.md")));
    EXPECT_EQ(document->text(), "more lost? still moving");

    // Keeping the note writes it to the last place it was known at, sub/m.md, and not to n.md,
    // where it was opened.
    ASSERT_TRUE(awaitTask(document->keepMyVersion()).hasValue());
    EXPECT_EQ(contents(inProject("sub/m.md")), "more lost? still moving");
    EXPECT_EQ(document->saveProblem(), NoteDocument::SaveProblem::none);
    EXPECT_FALSE(document->isEdited());
}

// Pennwick's own rewrite of the links: only what differs is replaced, as one step that
// undoes and redoes whole, and the user's edits and cursor elsewhere stay.
TEST_F(NoteDocumentFile, ARewriteReplacesOnlyWhatDiffersAsOneStep)
{
    write(inProject("n.md"), "See [a](Plan.md)\r\nmiddle\r\nand [[Plan]] end");
    auto document = open("n.md");
    ASSERT_TRUE(document);
    type(*document, 0, "Mine: ");
    QTextCursor cursor(document->textDocument());
    // Stands in "middle", between the two links, 3 units into the word. The first link grows by
    // one "s", so the cursor has to go from 26 to 27; replacing one stretch from the first link to
    // the second would have swept it away.
    cursor.setPosition(int(document->text().indexOf(u"middle")) + 3);
    const QString rewritten = QStringLiteral("Mine: See [a](Plans.md)\nmiddle\nand [[Plans]] end");
    ASSERT_TRUE(document->applyRewrite(rewritten, QStringLiteral("Update Links")));
    EXPECT_FALSE(document->applyRewrite(rewritten, QStringLiteral("Update Links"))) << "nothing differs";
    EXPECT_EQ(document->text(), rewritten);
    expectInStep(*document);
    EXPECT_EQ(cursor.position(), rewritten.indexOf(u"middle") + 3);
    EXPECT_EQ(document->undoName(), QStringLiteral("Update Links"));
    EXPECT_TRUE(document->isEdited());

    // One undo takes both links back but leaves "Mine: ", which was typed before as a step of its
    // own.
    ASSERT_TRUE(document->undo());
    EXPECT_EQ(document->text(), "Mine: See [a](Plan.md)\nmiddle\nand [[Plan]] end");
    ASSERT_TRUE(document->redo());
    EXPECT_EQ(document->text(), rewritten);
    ASSERT_TRUE(awaitTask(document->save()).hasValue());
    // The new text was handed over with plain LF breaks. Those between the links were not touched,
    // so they keep the CR LF of the file.
    EXPECT_EQ(contents(inProject("n.md")), "Mine: See [a](Plans.md)\r\nmiddle\r\nand [[Plans]] end");
}

// Whoever shows or styles the note keeps no text of its own: the told changes, applied to
// the text as it was, give the text as it is, whatever made them.
TEST_F(NoteDocumentFile, EveryChangeOfTheCharactersIsToldOnceAsItsSplice)
{
    write(inProject("n.md"), "# Title\r\n\r\n- [ ] task\r\nbody [a](Plan.md)");
    auto document = open("n.md");
    ASSERT_TRUE(document);
    // Read from the document just once; from here on it changes only by what the signal tells. A
    // change told wrongly, twice or not at all makes it drift from the real text.
    QString seen = document->textInBlocks().toString();
    int told = 0;
    QObject::connect(document.get(), &NoteDocument::textEdited, [&](qsizetype position, qsizetype removed, qsizetype added) {
        ++told;
        // The new characters are fetched from the document itself, so the signal has to come after
        // the change is in place, with an offset that holds in the new text.
        seen.replace(position, removed, document->textInBlocks().mid(position, added).toString());
    });
    const auto endOfText = [&] { return int(document->textInBlocks().size()); };
    struct Step {
        const char* name;
        std::function<void()> act;
        int tells;
    };
    // The steps build on one another and must run in this order: undo and redo act on the command
    // before them. The deletion of 6 takes "more", its break and the ")" in front of it. The
    // rewrite tells 2, one for each line it touches. The last step differs from the text only in
    // how its break is written, so no character changes and nothing is told.
    const Step steps[] = {
        {"typing", [&] { type(*document, 2, "x"); }, 1},
        {"typing at the end", [&] { type(*document, endOfText(), QString(QChar(0x2029)) + "more"); }, 1},
        {"deleting up to the end", [&] { erase(*document, endOfText() - 6, 6); }, 1},
        {"a command", [&] { document->applyChange({{4, 3}, "A\nB", {0, 0}}, "Paste"); }, 1},
        {"its undo", [&] { document->undo(); }, 1},
        {"its redo", [&] { document->redo(); }, 1},
        {"a box ticked in the reading view",
         [&] { document->applyOutsideChange({{document->text().indexOf(u"[ ]") + 1, 1}, "x", {0, 0}}, u" "); }, 1},
        {"links rewritten on two lines",
         [&] { document->applyRewrite(QString(document->text()).replace("task", "job").replace("Plan", "Plans"), "Update Links"); },
         2},
        {"a layout put in and taken off", [&] { NoteDocument::giveQuietLayout(document->textDocument()); }, 0},
        {"the text set anew", [&] { document->setText(u"all\r\nnew"); }, 1},
        {"the text set anew as it was", [&] { document->setText(u"all\nnew"); }, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        told = 0;
        step.act();
        EXPECT_EQ(told, step.tells);
        EXPECT_EQ(seen, document->textInBlocks());
        expectInStep(*document);
    }
    // The last setText() told no change, yet its LF has taken the place of the CR LF set just
    // before.
    EXPECT_EQ(document->fileBytes(), "all\nnew") << "the line ends set with the text";
}

TEST_F(NoteDocumentFile, ANoteFromMemoryNeverWrites)
{
    auto document = NoteDocument::fromText(u"in memory");
    type(*document, 0, "x");
    // There is no file behind this note, so a save succeeds without doing anything and the edit
    // simply stays in memory.
    EXPECT_TRUE(awaitTask(document->save()).hasValue());
    EXPECT_EQ(document->text(), "xin memory");
}

TEST_F(NoteDocumentFile, TheNoteSavesItselfAfterAPause)
{
    write(inProject("n.md"), "");
    auto document = open("n.md");
    ASSERT_TRUE(document);
    type(*document, 0, "typed");
    // Nobody calls save(): the autosave has to start by itself. The 3 seconds on top of its delay
    // leave time for a slow disk.
    EXPECT_TRUE(waitUntil([&] { return !document->isEdited(); }, NoteDocument::autosaveDelayMs + 3000));
    EXPECT_EQ(contents(inProject("n.md")), "typed");
}

}  // namespace

namespace {

TEST_F(NoteDocumentFile, AReloadTellsHowTheTextChangedAndKeepsEditsMadeWhileItRead)
{
    write(inProject("n.md"), "alpha\r\nbeta\r\n");
    auto document = open("n.md");
    ASSERT_TRUE(document);
    std::vector<TextSplice> splices;
    QObject::connect(document.get(), &NoteDocument::textDocumentReplaced,
                     [&](QTextDocument*, const TextSplice& splice) { splices.push_back(splice); });
    changeOutside(inProject("n.md"), "alpha\r\nbeta\r\nfrom elsewhere\r\n");
    ASSERT_TRUE(awaitTask(document->revert()).hasValue());
    // Offsets count a CR LF as one unit: "alpha" and "beta" with their breaks make 6 + 5 = 11, and
    // "from elsewhere" with its break adds 15 there.
    EXPECT_EQ(splices, (std::vector<TextSplice>{{11, 0, 15}}));

    // Typing that lands while the file is read again stays, and so does the other version
    // on disk, until the user chooses.
    changeOutside(inProject("n.md"), "alpha\r\nbeta\r\nfrom elsewhere\r\nand more\r\n");
    // The revert is started but not waited for, so the typing below lands between its start and
    // its end.
    auto reverting = document->revert();
    type(*document, 5, " typed meanwhile");
    // Giving way to the typed text is no error: the task succeeds, and the conflict it leaves
    // behind tells that the disk has another version.
    ASSERT_TRUE(awaitTask(std::move(reverting)).hasValue());
    EXPECT_EQ(document->text(), "alpha typed meanwhile\nbeta\nfrom elsewhere\n");
    EXPECT_TRUE(document->isEdited());
    EXPECT_TRUE(document->hasConflict());
    EXPECT_EQ(splices.size(), 1u) << "the text the user typed into stays in place";
    EXPECT_EQ(contents(inProject("n.md")), "alpha\r\nbeta\r\nfrom elsewhere\r\nand more\r\n");
    ASSERT_TRUE(awaitTask(document->keepMyVersion()).hasValue());
    EXPECT_EQ(contents(inProject("n.md")), "alpha typed meanwhile\r\nbeta\r\nfrom elsewhere\r\n");
}

TEST_F(NoteDocumentFile, CommandsEndNewLinesLikeTheNote)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        TextChange change;
        QByteArray saved;
    };
    // A break given as a plain "\n" is saved with the end the note uses at that place. In the
    // rewrite, 7 units cover "- a", one break and "- b": the break inside stays CR LF, and the LF
    // in front of "c" lies outside the range and is not touched.
    const Case cases[] = {
        {"a list's Return", "- one\r\ntwo\r\n", TextChange{{5, 0}, "\n- ", {8, 0}}, "- one\r\n- \r\ntwo\r\n"},
        {"a Return on the last line", "one\r\ntwo", TextChange{{7, 0}, "\n", {8, 0}}, "one\r\ntwo\r\n"},
        {"lines pasted", "a\r\nb\r\n", TextChange{{1, 0}, "x\ny\nz", {6, 0}}, "ax\r\ny\r\nz\r\nb\r\n"},
        {"lines rewritten in place", "- a\r\n- b\nc", TextChange{{0, 7}, "* a\n* b", {0, 0}}, "* a\r\n* b\nc"},
        {"a note of CRs", "a\rb", TextChange{{1, 0}, "\n", {2, 0}}, "a\r\rb"},
        {"an LF note", "a\nb", TextChange{{1, 0}, "\n", {2, 0}}, "a\n\nb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(inProject("n.md"), c.bytes);
        auto document = open("n.md");
        ASSERT_TRUE(document);
        ASSERT_TRUE(document->applyChange(c.change, "Typing"));
        expectInStep(*document);
        ASSERT_TRUE(awaitTask(document->save()).hasValue());
        EXPECT_EQ(contents(inProject("n.md")), c.saved);
        // Undo still works after the save and brings back the exact bytes, with the old ends of
        // the lines that were rewritten.
        ASSERT_TRUE(document->undo());
        EXPECT_EQ(document->fileBytes(), c.bytes);
    }
}

}  // namespace

namespace {

TEST_F(NoteDocumentFile, AChangeExpectsTheTextWithEveryBreakWrittenAsNewLine)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        text::TextRange range;
        QString expected;
        bool fits;
    };
    // The expected text is compared with what the range holds in memory, where a CR LF is one
    // "\n"; written as in the file, it does not fit. Different spellings of one character do: the
    // 5 units of "Cafe" with a combining accent match the 4 of the composed form.
    const Case cases[] = {
        {"a CR LF break", "a\r\nb", {0, 3}, QStringLiteral("a\nb"), true},
        {"a CR LF break as it is in the file", "a\r\nb", {0, 3}, QStringLiteral("a\r\nb"), false},
        {"a line separator kept", QByteArray("a\xe2\x80\xa8" "b"), {0, 3}, QStringLiteral("a\u2028b"), true},
        {"a paragraph separator in the file", QByteArray("a\xe2\x80\xa9" "b"), {0, 3}, QStringLiteral("a\nb"), true},
        {"canonically equal", "Cafe\xcc\x81\nx", {0, 5}, QStringLiteral("Caf\u00e9"), true},
        {"other text", "one\ntwo", {4, 3}, QStringLiteral("one"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(inProject("n.md"), c.bytes);
        const TextChange change{c.range, QStringLiteral("z"), {0, 0}};
        auto document = open("n.md");
        ASSERT_TRUE(document);
        EXPECT_EQ(document->applyChange(change, "Typing", c.expected), c.fits);
        // Opened afresh from the file, which the first call has not changed, because a change that
        // fitted has already altered the first document.
        auto other = open("n.md");
        ASSERT_TRUE(other);
        EXPECT_EQ(other->applyOutsideChange(change, c.expected), c.fits);
    }
}

TEST_F(NoteDocumentFile, ASaveWritesTheTextAsItWasWhenItStartedWhateverIsTypedMeanwhile)
{
    const QByteArray bytes = "\xef\xbb\xbf---\r\ntitle: x\r\n---\r\nbody";
    write(inProject("n.md"), bytes);
    auto document = open("n.md");
    ASSERT_TRUE(document);
    // The text keeps the byte order mark as its first unit, so offset 1 lies right behind it, in
    // front of the "---".
    type(*document, 1, "a");
    const QByteArray atSave = document->fileBytes();
    auto saving = document->save();
    // One edit adds a line break and the other removes one, the 4 units being "--", the break and
    // "t". A save that read the text or its line ends late would mix the two states.
    type(*document, 2, "\n");
    erase(*document, 4, 4);
    EXPECT_TRUE(awaitTask(std::move(saving)).hasValue());
    EXPECT_EQ(contents(inProject("n.md")), atSave);
    // The literal is split because "a" is a hex digit and would otherwise be read as part of the
    // escape before it.
    EXPECT_EQ(atSave, "\xef\xbb\xbf" "a---\r\ntitle: x\r\n---\r\nbody");
    // The finished save covers only the older text, so it must not mark the later typing as saved.
    EXPECT_TRUE(document->isEdited());
    ASSERT_TRUE(awaitTask(document->save()).hasValue());
    EXPECT_EQ(contents(inProject("n.md")), document->fileBytes());
}

TEST(LineEnds, SplittingInTheTextsOwnUnitsGivesWhatACopyGives)
{
    const std::u16string texts[] = {u"", u"one", u"a\nb\r\nc\rd\u2029e\uFDD0f\uFDD1g", u"\r\n\r\n\r", u"end\r", u"\n"};
    for (const std::u16string& units : texts) {
        const QString text = QString::fromStdU16String(units);
        const LineEnds::Split copied = LineEnds::split(QStringView(text));
        // Shares its data with `text` until one of them is changed; splitting in place therefore
        // has to detach first, which the last check of the loop confirms.
        QString own = text;
        const LineEnds::Split inPlace = LineEnds::split(std::move(own));
        EXPECT_EQ(inPlace.text, copied.text);
        EXPECT_EQ(inPlace.ends, copied.ends);
        // Splitting loses nothing: the text and its list of ends together give back the original
        // units, mixed line ends included.
        EXPECT_EQ(LineEnds::join(inPlace.text, inPlace.ends), text);
        EXPECT_EQ(text, QString::fromStdU16String(units)) << "a shared text is left as it was";
    }
}

}  // namespace

