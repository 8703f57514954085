// A note read in parts on a pool's threads into a reading column.

#include "app/views/note-reader/tests/ColumnStyle.h"
#include "app/views/note-reader/ReaderColumn.h"
#include "app/views/note-reader/ReaderComposer.h"
#include "app/views/note-reader/ReadingParts.h"
#include "app/views/note-reader/ReadingVersion.h"
#include "core/project-model/Paths.h"
#include "testing/QtApplication.h"
#include "testing/QtEvents.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <cmath>

using namespace pennwick;

namespace {

// A note of `chapters` chapters, each a heading, a paragraph, a list and a task.
QString chaptersNote(int chapters, const QString& word = QStringLiteral("Chapter"))
{
    QString text;
    for (int i = 0; i < chapters; ++i)
        text += QStringLiteral("# %2 %1\n\nA paragraph long enough to wrap in a narrow column, with **strong** "
                               "words and *emphasis* in it, number %1.\n\n- one\n- two\n\n- [ ] task %1\n\n")
                    .arg(i)
                    .arg(word);
    return text;
}

struct Parts {
    bool started = (pennwick::testing::application<QApplication>(), true);
    QThreadPool pool;
    ReaderColumn column;
    ReadingParts parts{&column, &pool};

    explicit Parts(int threads)
    {
        pool.setMaxThreadCount(threads);
        column.resize(400, 300);
        column.show();
        pennwick::testing::settle();
    }
    ~Parts()
    {
        pool.waitForDone();
        pennwick::testing::settle();
    }

    void read(const QString& text) { parts.read(text, ReadingVersion{}, readertest::plainStyle()); }
    bool whole() { return pennwick::testing::waitUntil([this] { return parts.isWhole(); }, 60'000); }

    // The column's text, part after part, a paragraph between two.
    QString text() const
    {
        QString joined;
        for (std::size_t k = 0; k < column.partCount(); ++k)
            joined += (k > 0 ? QStringLiteral("\n") : QString()) + column.part(k).document->toPlainText();
        return joined;
    }
};

ComposedReading composedWhole(const QString& text, double width)
{
    ComposedReading whole =
        ReaderComposer::compose(Reading::make(text, FolderPath{}, nullptr, readertest::plainStyle().size, readertest::plainStyle().face), readertest::plainStyle());
    whole.document->setTextWidth(width);
    return whole;
}

// Every block of the part has its lines: the column never lays a part out itself.
bool laidOut(const ComposedReading& part)
{
    for (QTextBlock block = part.document->begin(); block.isValid(); block = block.next())
        if (!block.layout() || block.layout()->lineCount() == 0)
            return false;
    return true;
}

TEST(ReadingParts, ALongNoteEndsWholeInTheColumnItsPartsInTheNotesOrder)
{
    // Past the first screens, the rest is short: its parts are likely ready before the first.
    Parts parts(5);
    const QString text = chaptersNote(120);
    ASSERT_GT(text.size(), ReadingParts::firstScreensUnits);
    parts.read(text);
    ASSERT_TRUE(parts.whole());
    EXPECT_EQ(parts.column.partCount(), 5u);
    const ComposedReading whole = composedWhole(text, parts.column.documentWidth());
    EXPECT_EQ(parts.text(), whole.document->toPlainText());
    std::size_t marks = 0;
    for (std::size_t k = 0; k < parts.column.partCount(); ++k) {
        EXPECT_TRUE(laidOut(parts.column.part(k))) << k;
        marks += parts.column.part(k).marks.size();
    }
    EXPECT_EQ(marks, whole.marks.size());
    // The parts stacked are as tall as the whole note in one document.
    EXPECT_NEAR(parts.column.partTop(parts.column.partCount()), whole.document->documentLayout()->documentSize().height(),
                1.0);
}

TEST(ReadingParts, TheFirstPartIsTheFirstScreens)
{
    const QString text = chaptersNote(200);
    const std::vector<qsizetype> starts = ReadingParts::starts(text, 3);
    ASSERT_EQ(starts.size(), 4u);
    EXPECT_GE(starts[1], ReadingParts::firstScreensUnits);
    EXPECT_LT(starts[1], ReadingParts::firstScreensUnits + 400);
    EXPECT_EQ(ReadingParts::starts(chaptersNote(3), 3), std::vector<qsizetype>{0});
}

TEST(ReadingParts, ANoteWithTheTextDocumentsBreaksReadsAsWithLineBreaks)
{
    // The reader hands the note over as its text document holds it, breaks as U+2029.
    const QString text = chaptersNote(120);
    QString inBlocks = text;
    inBlocks.replace(u'\n', QChar::ParagraphSeparator);
    Parts lines(3);
    lines.read(text);
    ASSERT_TRUE(lines.whole());
    Parts blocks(3);
    blocks.read(inBlocks);
    ASSERT_TRUE(blocks.whole());
    EXPECT_EQ(blocks.column.partCount(), lines.column.partCount());
    EXPECT_EQ(blocks.text(), lines.text());
    EXPECT_EQ(blocks.column.placedTasks(), lines.column.placedTasks());
}

TEST(ReadingParts, ALongNoteIsCutIntoPartsNoThreadIsBusyWithForLong)
{
    // However few the threads, no part of a very long note is much longer than the
    // longest, so that a reading asked for later soon finds a thread.
    const QString text = chaptersNote(8000);
    ASSERT_GT(text.size(), 4 * ReadingParts::longestPartUnits);
    for (const int rest : {1, 3, 7}) {
        const std::vector<qsizetype> starts = ReadingParts::starts(text, rest);
        ASSERT_GE(starts.size(), std::size_t(text.size() / ReadingParts::longestPartUnits)) << rest;
        for (std::size_t k = 1; k < starts.size(); ++k) {
            const qsizetype end = k + 1 < starts.size() ? starts[k + 1] : text.size();
            EXPECT_LE(end - starts[k], ReadingParts::longestPartUnits + 200) << rest << " " << k;
            // Each part starts a line after a blank one, as the whole note reads it there.
            EXPECT_TRUE(text.mid(starts[k] - 2, 2) == u"\n\n") << rest << " " << k;
        }
    }
}

TEST(ReadingParts, ANoteAskedForLaterDropsTheEarliersParts)
{
    Parts parts(4);
    parts.read(chaptersNote(150, QStringLiteral("Old")));
    // The first note's cut, and then some of its parts, come while the second is read.
    pennwick::testing::waitUntil([&] { return parts.column.placedParts() > 0; }, 60'000);
    const QString later = chaptersNote(140, QStringLiteral("New"));
    parts.read(later);
    parts.read(later + QStringLiteral("The end.\n"));
    ASSERT_TRUE(parts.whole());
    parts.pool.waitForDone();
    pennwick::testing::settle();
    ASSERT_TRUE(parts.column.isWhole());
    EXPECT_EQ(parts.text(), composedWhole(later + QStringLiteral("The end.\n"), 400).document->toPlainText());
}

TEST(ReadingParts, ALongNotesCutThatComesLastDoesNotStartTheColumn)
{
    Parts parts(4);
    // Cut on another thread at the same time, the short note is ready to start long before.
    const QString later = chaptersNote(140, QStringLiteral("New"));
    parts.read(chaptersNote(30'000, QStringLiteral("Old")));
    // Until the long note's cut has begun, which takes tens of milliseconds.
    QThread::msleep(2);
    parts.read(later);
    ASSERT_TRUE(parts.whole());
    parts.pool.waitForDone();
    pennwick::testing::settle();
    ASSERT_TRUE(parts.column.isWhole());
    EXPECT_EQ(parts.text(), composedWhole(later, 400).document->toPlainText());
}

TEST(ReadingParts, ANoteThatCannotBeCutIsOnePartLaidOutAway)
{
    Parts parts(4);
    // A link reference may be used anywhere in the note.
    const QString text = chaptersNote(120) + QStringLiteral("[ref]: https://example.com\n");
    parts.read(text);
    ASSERT_TRUE(parts.whole());
    ASSERT_EQ(parts.column.partCount(), 1u);
    EXPECT_TRUE(laidOut(parts.column.part(0)));
    EXPECT_EQ(parts.text(), composedWhole(text, 400).document->toPlainText());
}

}  // namespace
