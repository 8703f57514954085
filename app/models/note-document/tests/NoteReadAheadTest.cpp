/*
 * Checks that a note's file can be read before the note is asked for, and that the following open
 * uses that result only when it still fits. Each test writes files, runs the read-ahead, then
 * opens through the fixture and compares text, bytes and the number of reads made through root.
 * Counting has to begin after the read-ahead, so that the count covers just what the open itself
 * did. The result is held outside any document, so the tests also cover how it is used up, passed
 * over or discarded.
 */
#include "app/models/note-document/tests/NoteTestSupport.h"

#include "app/models/note-document/NoteReadAhead.h"

#include <QThread>

using namespace pennwick;
using namespace pennwick::testing;

namespace {

class NoteReadAheadFile : public NoteFixture {
protected:
    void readAhead(const QByteArray& name)
    {
        NoteReadAhead::start(QFile::decodeName(inProject(name)));
        NoteReadAhead::wait();
    }
    // Reads of the note's file through the folder the window opened.
    void countReads()
    {
        // The comma expression counts the read and then yields 0, which lets the step go on; an
        // errno value here would make the read fail instead.
        root->setFaults([this](FileStep step, const RootedPath&) { return step == FileStep::read ? (++reads_, 0) : 0; });
    }
    int reads() const { return reads_; }

private:
    int reads_ = 0;
};

TEST_F(NoteReadAheadFile, TheNoteReadAheadOpensWithoutReadingItAgainOnTheWindowsThread)
{
    write(inProject("Long.md"), "# Title\r\n\r\nline one\nline two");
    readAhead("Long.md");
    countReads();
    auto document = open("Long.md");
    ASSERT_TRUE(document);
    EXPECT_EQ(reads(), 0);
    EXPECT_EQ(document->text(), QStringLiteral("# Title\n\nline one\nline two"));
    // The text has its line ends turned into \n, while the bytes keep the \r\n of the file, so the
    // two differ on purpose.
    EXPECT_EQ(document->fileBytes(), QByteArray("# Title\r\n\r\nline one\nline two"));
    EXPECT_EQ(document->textDocument()->thread(), QThread::currentThread());
    EXPECT_EQ(document->textDocument()->blockCount(), 4);
    EXPECT_TRUE(document->holdsBlocks());
    // The first filling of the document counts as one, so 1 means it was not loaded a second time.
    EXPECT_EQ(document->reloads(), 1);

    // Given once: the same note opened again is read again.
    document.reset();
    document = open("Long.md");
    ASSERT_TRUE(document);
    EXPECT_EQ(reads(), 1);
}

TEST_F(NoteReadAheadFile, ANoteChangedAfterItWasReadAheadOpensAsItIsNow)
{
    write(inProject("n.md"), "before");
    readAhead("n.md");
    // The length goes from 6 bytes to 13, so the change shows in the size even if both writes fall
    // within one clock tick.
    write(inProject("n.md"), "after, longer");
    countReads();
    auto document = open("n.md");
    ASSERT_TRUE(document);
    EXPECT_EQ(reads(), 1);
    EXPECT_EQ(document->text(), QStringLiteral("after, longer"));
    // What a save expects on disk is what was shown.
    EXPECT_EQ(document->knownStamp(), FileStamp::of(*root->facts(RootedPath(QStringList{QStringLiteral("n.md")}))));
}

TEST_F(NoteReadAheadFile, AnotherNoteOpenedFirstIsReadAndTheOneReadAheadIsLetGo)
{
    write(inProject("a.md"), "note a");
    write(inProject("b.md"), "note b");
    readAhead("a.md");
    countReads();
    auto b = open("b.md");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->text(), QStringLiteral("note b"));
    auto a = open("a.md");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text(), QStringLiteral("note a"));
    EXPECT_EQ(reads(), 2);
    // The text document nobody took goes with the window's events.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(NoteReadAheadFile, ANoteThatCannotBeReadAheadFailsAsAnyOpenFails)
{
    // C0 AF is an overlong form that UTF-8 forbids, so the bytes cannot be decoded as text.
    write(inProject("bad.md"), "a\xC0\xAF");
    readAhead("bad.md");
    auto opened = awaitTask(NoteDocument::open(location("bad.md")));
    ASSERT_FALSE(opened.hasValue());
    EXPECT_EQ(NoteFailures::from(opened.error()), NoteFailure::notText);
    // A name that is not there reads nothing ahead and leaves the next open alone.
    NoteReadAhead::start(QFile::decodeName(inProject("missing.md")));
    // Written after the start for the missing name and opened without a wait() between.
    write(inProject("later.md"), "later");
    auto later = open("later.md");
    ASSERT_TRUE(later);
    EXPECT_EQ(later->text(), QStringLiteral("later"));
}

TEST_F(NoteReadAheadFile, ANoteReadAheadAndDiscardedAtTheEndIsNotGivenToALaterOpen)
{
    write(inProject("Long.md"), "# Title\n\nline one");
    NoteReadAhead::start(QFile::decodeName(inProject("Long.md")));
    NoteReadAhead::discard();
    countReads();
    auto document = open("Long.md");
    ASSERT_TRUE(document);
    EXPECT_EQ(reads(), 1);
    EXPECT_EQ(document->text(), QStringLiteral("# Title\n\nline one"));
}

}  // namespace
