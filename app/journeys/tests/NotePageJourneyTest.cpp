// The open note's page as it stands in the window: where its text begins under the title,
// in the editor and in the reading view.
#include "app/journeys/tests/Journey.h"
#include "app/views/detail-pane/NoteDetail.h"
#include "app/views/note-editor/NoteTextView.h"
#include "app/views/note-reader/NoteReader.h"
#include "app/views/note-reader/ReaderColumn.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QFrame>
#include <QScrollBar>
#include <QTextBlock>

using namespace pennwick;
using namespace pennwick::journeys;

namespace notePageJourney {

// The note has no heading, so its first block is ordinary body text and the distance measured is
// not changed by a heading's size or spacing.
const QString plain = QStringLiteral("Plain.md");

std::vector<ProjectFile> plainNote()
{
    return {{plain, "First line of the text.\n\nA second paragraph.\n"}};
}

// How far below the title's divider the page draws its first line, in the window.
int firstLineBelowTheDivider(const Journey& j)
{
    const auto* divider = j.detail().findChild<QFrame*>(QStringLiteral("titleDivider"));
    // The value returned here lies far outside the range the test accepts, so a missing divider
    // fails the test instead of passing for a distance.
    if (!divider)
        return -1000;
    // Both distances are taken in window coordinates, as the editor and the reader are different
    // widgets with origins of their own.
    const int dividerBottom = divider->mapTo(&j.window(), QPoint(0, divider->height())).y();
    if (NoteTextView* text = j.textView()) {
        // A cursor made from the document alone stands at its start, so this is the top of the
        // first line, in the viewport's coordinates.
        const QRect caret = text->cursorRect(QTextCursor(text->document()));
        return text->viewport()->mapTo(&j.window(), caret.topLeft()).y() - dividerBottom;
    }
    ReaderColumn* column = j.reader()->view();
    if (column->placedParts() == 0)
        return -1000;
    const QTextDocument& document = *column->part(0).document;
    const QTextLayout* first = document.firstBlock().layout();
    // Adds up the part's place in the column, the block's in the document and the line's in the
    // block, then takes off the scroll: 0 + 12 + 0 with a scroll of 0 gives 12.
    const double top = column->partTop(0) + document.documentLayout()->blockBoundingRect(document.firstBlock()).top() +
                       first->lineAt(0).y() - column->verticalScrollBar()->value();
    return column->viewport()->mapTo(&j.window(), QPoint(0, int(std::lround(top)))).y() - dividerBottom;
}

TEST(NotePageJourney, TheFirstLineStandsALinesLeadingUnderTheTitleDivider)
{
    Journey j(plainNote());
    ASSERT_TRUE(j.clickNoteAndWait(plain));
    const int editing = firstLineBelowTheDivider(j);
    EXPECT_GE(editing, 10);
    EXPECT_LE(editing, 16);
    j.shot(QStringLiteral("page-editing"));

    ASSERT_TRUE(j.toggleMode());
    // The reader may have no parts placed right after the switch, and measuring then would give
    // the failure value.
    ASSERT_TRUE(Journey::waitFor([&] { return j.reader()->view()->placedParts() > 0; }));
    Journey::settle();
    const int reading = firstLineBelowTheDivider(j);
    // One pixel of difference is allowed, since the reader's position is a fraction rounded to
    // whole pixels.
    EXPECT_NEAR(reading, editing, 1) << "the reading view starts where the editor does";
    j.shot(QStringLiteral("page-reading"));
}

}  // namespace notePageJourney
