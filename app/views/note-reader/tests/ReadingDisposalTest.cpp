/*
 * Finds out on which thread large readings are destroyed. A case attaches a probe to what will be
 * destroyed, gives it up through ReadingDisposal::dispose or a ReaderColumn, and compares the
 * thread the probe saw with the test's own, which stands for the window's thread. Documents are
 * probed through QObject::destroyed, a whole Reading through the deleter of its shared_ptr.
 * Destruction elsewhere may come after the call has returned, so the cases wait until the probe
 * has fired and pending() is zero before they compare.
 */
#include "app/views/note-reader/ReadingDisposal.h"

#include "app/views/note-reader/ReaderColumn.h"
#include "app/views/note-reader/Reading.h"

#include "testing/QtApplication.h"
#include "testing/QtEvents.h"

#include <QApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

using namespace pennwick;

namespace {

std::unique_ptr<QTextDocument> documentOf(int blocks)
{
    auto document = std::make_unique<QTextDocument>();
    QTextCursor cursor(document.get());
    // One edit block makes the 20,000 insertions a single change to the document.
    cursor.beginEditBlock();
    for (int i = 0; i < blocks; ++i) {
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(QStringLiteral("A line of a long note, number %1.").arg(i));
    }
    cursor.endEditBlock();
    return document;
}

// Where the document of each reading was destroyed, as the case says.
TEST(ReadingDisposal, ALongReadingGoesAwayFromTheWindowsThreadAShortOneAtOnce)
{
    pennwick::testing::application<QApplication>();
    const struct {
        int blocks;
        bool layingOut;  // its layout still has the rest to lay out, on its timer
        bool away;
    } cases[] = {{100, false, false}, {20'000, false, true}, {20'000, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocks);
        std::unique_ptr<QTextDocument> document = documentOf(c.blocks);
        // Asking for the first block's rectangle lays out only the beginning. The assertion makes
        // sure that the last block still has no lines, without which this case would be no
        // different from the one before it.
        if (c.layingOut) {
            document->setTextWidth(400);
            document->documentLayout()->blockBoundingRect(document->firstBlock());
            ASSERT_FALSE(document->lastBlock().layout() && document->lastBlock().layout()->lineCount() > 0);
        }
        std::atomic<QThread*> where{nullptr};
        // The connection must be direct: the slot then runs on the thread that destroys the
        // document, which is what is asked. A queued call to the document itself would be dropped
        // with it.
        QObject::connect(
            document.get(), &QObject::destroyed, document.get(), [&where] { where = QThread::currentThread(); },
            Qt::DirectConnection);
        ComposedReading reading;
        reading.document = std::move(document);
        ReadingDisposal::dispose(std::move(reading));
        ASSERT_TRUE(pennwick::testing::waitUntil([&] { return where.load() && ReadingDisposal::pending() == 0; }));
        EXPECT_EQ(where.load() != QThread::currentThread(), c.away);
    }
}

// The parts of a long note are each short; together they are as long as the note.
TEST(ReadingDisposal, PartsLongTogetherGoAwayFromTheWindowsThreadShortOnesAtOnce)
{
    pennwick::testing::application<QApplication>();
    // 8 parts of 100 blocks make 800, and 8 of 2,500 make 20,000, as many as the long document of
    // the test above.
    const struct {
        int parts;
        int blocks;  // of each
        bool away;
    } cases[] = {{8, 100, false}, {8, 2'500, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocks);
        std::vector<ComposedReading> parts;
        std::atomic<int> gone{0};
        std::atomic<int> here{0};
        QThread* window = QThread::currentThread();
        for (int i = 0; i < c.parts; ++i) {
            ComposedReading part;
            part.document = documentOf(c.blocks);
            // Laid out, as a part is when it comes.
            part.document->setTextWidth(400);
            (void)part.document->documentLayout()->documentSize();
            QObject::connect(
                part.document.get(), &QObject::destroyed, part.document.get(),
                [&, window] {
                    // A part destroyed on the window's thread raises both counters before the
                    // wait, which runs on that thread too, can look at them.
                    ++gone;
                    if (QThread::currentThread() == window)
                        ++here;
                },
                Qt::DirectConnection);
            parts.push_back(std::move(part));
        }
        ReadingDisposal::dispose(std::move(parts));
        ASSERT_TRUE(pennwick::testing::waitUntil([&] { return gone == c.parts && ReadingDisposal::pending() == 0; }));
        // All or none: with 8 parts, 3 destroyed here and 5 elsewhere fail either case.
        EXPECT_EQ(here.load(), c.away ? 0 : c.parts);
    }
}

// The long parts a reading column lets go of, replaced by another column's or with the
// column itself, are destroyed away from the window's thread.
TEST(ReadingDisposal, TheReadingColumnLetsGoOfLongPartsAwayFromTheWindowsThread)
{
    pennwick::testing::application<QApplication>();
    const auto part = [](std::unique_ptr<QTextDocument> document) {
        ComposedReading r;
        r.document = std::move(document);
        r.isEmpty = false;
        return r;
    };
    for (const bool columnGoes : {false, true}) {
        SCOPED_TRACE(columnGoes);
        auto column = std::make_unique<ReaderColumn>();
        column->resize(600, 800);
        column->show();
        std::unique_ptr<QTextDocument> first = documentOf(20'000);
        first->setTextWidth(column->documentWidth());
        std::atomic<QThread*> where{nullptr};
        QObject::connect(
            first.get(), &QObject::destroyed, first.get(), [&where] { where = QThread::currentThread(); },
            Qt::DirectConnection);
        column->addPart(column->start(1), 0, part(std::move(first)));
        if (columnGoes) {
            column.reset();
        } else {
            // Only the first document has a probe. The short one that takes its place may go on
            // any thread.
            std::unique_ptr<QTextDocument> next = documentOf(3);
            next->setTextWidth(column->documentWidth());
            column->addPart(column->start(1), 0, part(std::move(next)));
        }
        ASSERT_TRUE(pennwick::testing::waitUntil([&] { return where.load() && ReadingDisposal::pending() == 0; }));
        EXPECT_NE(where.load(), QThread::currentThread());
    }
}

// The whole of a long note, let go of when its rest is all added or no longer wanted, is
// destroyed away from the window's thread when it is large and nothing else holds it.
TEST(ReadingDisposal, ALongNotesWholeReadingGoesAwayFromTheWindowsThreadOnceUnheld)
{
    pennwick::testing::application<QApplication>();
    const struct {
        std::size_t pieces;
        bool heldElsewhere;
        bool away;
    } cases[] = {{10, false, false}, {20'000, false, true}, {20'000, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pieces);
        std::atomic<QThread*> where{nullptr};
        auto whole = std::make_unique<Reading>();
        whole->pieces.resize(c.pieces);
        // The deleter runs on the thread that drops the last reference, so it tells where the
        // reading really ended.
        std::shared_ptr<const Reading> reading(whole.release(), [&where](const Reading* r) {
            where = QThread::currentThread();
            delete r;
        });
        std::shared_ptr<const Reading> other = c.heldElsewhere ? reading : nullptr;
        ReadingDisposal::dispose(std::move(reading));
        // The pointer must be taken even when another owner keeps the reading alive.
        EXPECT_FALSE(reading);
        // In the held case this drops the last reference, here on the test's thread, so 20,000
        // pieces are still not destroyed away. In the other cases it does nothing.
        other.reset();
        ASSERT_TRUE(pennwick::testing::waitUntil([&] { return where.load() && ReadingDisposal::pending() == 0; }));
        EXPECT_EQ(where.load() != QThread::currentThread(), c.away);
    }
}

}  // namespace
