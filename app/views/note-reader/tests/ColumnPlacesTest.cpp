// Where the parts of a long note and its wide tables stand once the column changed only in
// part: parts that came late, a part that changed, a window made narrower, a note changed
// on disk. Each stands where a column laid out afresh puts it, and a link in a wide table
// opens where it shows.

#include "app/views/note-reader/ColumnCaret.h"
#include "app/views/note-reader/tests/PartsHere.h"
#include "app/views/note-reader/tests/ReaderTesting.h"

#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <vector>

using namespace pennwick;

namespace {

// Chapters of paragraphs, each with a table wider than a narrow column whose last cell
// holds a link of its own.
QString wideTablesNote(int chapters)
{
    QString text;
    for (int i = 0; i < chapters; ++i) {
        const QString n = QString::number(i);
        text += u"## Chapter "_qs + n + u"\n\nA paragraph long enough to wrap in a narrow column, with **strong** words "
                "and *emphasis*, number "_qs + n + u".\n\n| Name | Notes | Where |\n|---|---|---|\n| one "_qs + n +
                u" | a cell long enough to push the last column well past the right edge | [far "_qs + n +
                u"](https://example.org/far/"_qs + n + u") |\n| two | short | near |\n\n"_qs;
    }
    return text;
}

// Where the column's placed parts start, and where they end.
std::vector<double> partTops(const ReaderColumn& view)
{
    std::vector<double> out;
    for (std::size_t i = 0; i <= view.placedParts(); ++i)
        out.push_back(view.partTop(i));
    return out;
}

// The link of chapter `n`'s table, scrolled to its side until it shows, then clicked: the
// address that opened.
QUrl clickFar(ReaderColumn& view, int n)
{
    const QString label = QStringLiteral("far %1").arg(n);
    for (std::size_t i = 0; i < view.placedParts(); ++i) {
        const QTextCursor found = view.part(i).document->find(label);
        if (found.isNull())
            continue;
        const ReaderColumn::Place place{i, found.selectionStart() + 1};
        const QRectF at = ColumnCaret::rect(view, place);
        view.reveal(at.adjusted(0, 0, 40, 0));
        const std::optional<TableScrolls::Band> band = view.tables().at(at.center().y());
        if (!band || view.tables().offset(band->table) <= 0) {
            ADD_FAILURE() << "the link's table is not scrolled to its side";
            return {};
        }
        QSignalSpy opened(&view, &ReaderColumn::linkClicked);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.toViewport(at.center()).toPoint());
        return opened.isEmpty() ? QUrl() : opened.at(0).at(0).toUrl();
    }
    ADD_FAILURE() << label.toStdString();
    return {};
}

struct NarrowColumn {
    bool started = (pennwick::testing::application<QApplication>(), true);
    ReaderColumn view;

    NarrowColumn()
    {
        view.resize(360, 300);
        view.setReaderStyle(readertest::plainStyle());
        view.show();
        pennwick::testing::settle();
    }
};

TEST(ColumnPlaces, PartsThatCameLateStandAsPartsThatCameInOrder)
{
    const QString text = wideTablesNote(150);
    NarrowColumn inOrder;
    const std::vector<qsizetype> starts = readertest::fillHere(inOrder.view, text, 4);
    ASSERT_GT(starts.size(), 3u);
    ASSERT_TRUE(inOrder.view.isWhole());

    // The last parts first, then the first, which places them all at once, then the gap.
    NarrowColumn late;
    const std::uint64_t started = late.view.start(starts.size());
    for (std::size_t k = starts.size(); k-- > 2;)
        late.view.addPart(started, k, readertest::partHere(late.view, text, starts, k));
    late.view.addPart(started, 0, readertest::partHere(late.view, text, starts, 0));
    EXPECT_EQ(late.view.placedParts(), 1u);
    late.view.addPart(started, 1, readertest::partHere(late.view, text, starts, 1));
    ASSERT_TRUE(late.view.isWhole());

    EXPECT_EQ(partTops(late.view), partTops(inOrder.view));
    ASSERT_EQ(late.view.tables().wide().size(), 150u);
    EXPECT_EQ(late.view.tables().wide(), inOrder.view.tables().wide());
    EXPECT_EQ(late.view.tables().right(), inOrder.view.tables().right());
    EXPECT_EQ(clickFar(late.view, 149), QUrl(QStringLiteral("https://example.org/far/149")));
}

TEST(ColumnPlaces, TheTablesBelowAChangedPartMoveWithIt)
{
    const QString text = wideTablesNote(150);
    NarrowColumn column;
    readertest::fillHere(column.view, text, 4);
    ASSERT_TRUE(column.view.isWhole());
    const std::vector<TableScrolls::Band> before = column.view.tables().wide();
    const double secondTop = column.view.partTop(1);
    // Two more paragraphs at the end of the first part.
    column.view.changePart(0, [](QTextDocument& document) {
        QTextCursor end(&document);
        end.movePosition(QTextCursor::End);
        end.insertBlock();
        end.insertText(QStringLiteral("One more paragraph."));
        end.insertBlock();
        end.insertText(QStringLiteral("And another."));
    });
    const double grown = column.view.partTop(1) - secondTop;
    ASSERT_GT(grown, 0);
    const std::vector<TableScrolls::Band> after = column.view.tables().wide();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        const bool below = before[i].top >= secondTop;
        EXPECT_DOUBLE_EQ(after[i].top, before[i].top + (below ? grown : 0)) << i;
        EXPECT_DOUBLE_EQ(after[i].bottom, before[i].bottom + (below ? grown : 0)) << i;
    }
    EXPECT_EQ(clickFar(column.view, 120), QUrl(QStringLiteral("https://example.org/far/120")));
}

// The parts' places and the wide tables of `r`'s column once whole, against a reader of
// the same text and size read afresh.
void expectAsAfresh(readertest::Reader& r, QSize size)
{
    readertest::Reader fresh(r.document->text());
    fresh.reader->resize(size);
    ASSERT_TRUE(fresh.settle());
    ReaderColumn* view = r.reader->view();
    ReaderColumn* freshView = fresh.reader->view();
    ASSERT_EQ(view->partCount(), freshView->partCount());
    EXPECT_EQ(partTops(*view), partTops(*freshView));
    EXPECT_EQ(view->tables().wide(), freshView->tables().wide());
    EXPECT_EQ(view->tables().right(), freshView->tables().right());
}

TEST(ColumnPlaces, AfterAResizeAndAChangeOnDiskThePartsStandAsReadAfresh)
{
    readertest::Reader r(wideTablesNote(150));
    r.reader->resize(720, 500);
    ASSERT_TRUE(r.settle());
    ASSERT_GT(r.reader->view()->partCount(), 2u);

    r.reader->resize(420, 500);
    ASSERT_TRUE(r.settle());
    ASSERT_FALSE(r.reader->view()->tables().wide().empty());
    expectAsAfresh(r, QSize(420, 500));
    EXPECT_EQ(clickFar(*r.reader->view(), 140), QUrl(QStringLiteral("https://example.org/far/140")));

    // Read back from disk with a chapter more at the top.
    r.document->setText(wideTablesNote(1).replace(u"far 0"_qs, u"far new"_qs) + r.document->text());
    ASSERT_TRUE(r.settle());
    expectAsAfresh(r, QSize(420, 500));
    EXPECT_EQ(clickFar(*r.reader->view(), 140), QUrl(QStringLiteral("https://example.org/far/140")));
}

}  // namespace
