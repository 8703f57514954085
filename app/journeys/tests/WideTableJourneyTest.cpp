// A note with a table wider than the reading column, read in the window: the page keeps the
// column's width, the table scrolls on its own, and a link in its last column opens.
#include "app/journeys/tests/Journey.h"
#include "app/views/note-reader/ColumnCaret.h"
#include "app/views/note-reader/NoteReader.h"
#include "app/views/note-reader/ReaderColumn.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QWheelEvent>

using namespace pennwick;
using namespace pennwick::journeys;

namespace wideTableJourney {

const QString plan = QStringLiteral("Plan.md");
const QString seeds = QStringLiteral("Seeds.md");

std::vector<ProjectFile> notes()
{
    // The long Notes cells make the table wide, and the only link stands in the last column, where
    // it starts out of sight. The closing paragraph serves as the fixed point that scrolling the
    // table must not move.
    return {{plan, "# Plan\n\nWhat goes where this spring, bed by bed.\n\n"
                   "| Bed | Crop | Sowing | Notes | See |\n"
                   "|---|---|---|---|---|\n"
                   "| North | Beans | April | against the fence, with canes for the climbing ones and netting | "
                   "[the seed list](Seeds.md) |\n"
                   "| South | Tomatoes | May | under the cloche until the nights are warm enough | none |\n\n"
                   "Water in the evening.\n"},
            {seeds, "# Seeds\n\nBeans, tomatoes.\n"}};
}

// Where the first `text` of the reading shows in the viewport, its middle.
QPointF shown(ReaderColumn& column, const QString& text)
{
    // Looks through the placed parts in order and stops at the first hit. The x is halfway between
    // the carets at the two ends of the match, so carets at 100 and 180 give 140; the y comes from
    // the start caret alone, so the text should stand on one line.
    for (std::size_t i = 0; i < column.placedParts(); ++i) {
        const QTextCursor found = column.part(i).document->find(text);
        if (found.isNull())
            continue;
        const QRectF from = ColumnCaret::rect(column, {i, found.selectionStart()});
        const QRectF to = ColumnCaret::rect(column, {i, found.selectionEnd()});
        return column.toViewport(QPointF((from.left() + to.left()) / 2, from.center().y()));
    }
    // Records a failure without ending the test; the caller goes on with the point (0, 0).
    ADD_FAILURE() << text.toStdString();
    return {};
}

TEST(WideTableJourney, TheTableScrollsOnItsOwnAndItsLastColumnsLinkOpens)
{
    Journey j(notes());
    ASSERT_TRUE(j.clickNoteAndWait(plan));
    ASSERT_TRUE(j.toggleMode());
    // A wide table must be known before `front()` is called on the list below.
    ASSERT_TRUE(Journey::waitFor([&] { return j.reader()->isWhole() && !j.reader()->view()->tables().wide().empty(); }));
    Journey::settle();
    ReaderColumn& column = *j.reader()->view();
    EXPECT_EQ(column.horizontalScrollBar()->maximum(), 0);
    const TableScrolls::Band band = column.tables().wide().front();
    // The link starts beyond the right edge, so the click at the end can only work after
    // scrolling.
    EXPECT_GT(shown(column, QStringLiteral("the seed list")).x(), column.tables().right());
    const QPointF paragraph = shown(column, QStringLiteral("Water in"));
    j.shotLightAndDark(QStringLiteral("wide-table"));

    // Shift and the wheel over the table, as a user scrolls it.
    const QPointF over = shown(column, QStringLiteral("Tomatoes"));
    // Stops at the table's full overflow. The limit of 30 turns ends the loop when the wheel moves
    // nothing, and the comparison after it then fails instead of the test hanging.
    for (int turn = 0; turn < 30 && column.tables().offset(band.table) < column.tables().overflow(band.table); ++turn) {
        QWheelEvent wheel(over, column.viewport()->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::ShiftModifier, Qt::NoScrollPhase, false);
        // Delivered before the call returns, so the loop's condition reads the offset after the
        // wheel was handled.
        QApplication::sendEvent(column.viewport(), &wheel);
    }
    Journey::settle();
    EXPECT_EQ(column.tables().offset(band.table), column.tables().overflow(band.table));
    EXPECT_EQ(shown(column, QStringLiteral("Water in")), paragraph) << "the paragraph stays put";
    j.shot(QStringLiteral("wide-table-scrolled"));

    // Measured again, because scrolling has moved the link since it was first looked up.
    const QPointF link = shown(column, QStringLiteral("the seed list"));
    ASSERT_LT(link.x(), column.tables().right());
    QTest::mouseClick(column.viewport(), Qt::LeftButton, Qt::NoModifier, link.toPoint());
    EXPECT_TRUE(j.waitOpen(seeds));
}

}  // namespace wideTableJourney
