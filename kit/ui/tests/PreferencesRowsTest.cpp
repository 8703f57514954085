/*
 * Measures the building blocks of a preferences page: rows, the gap between them, the group card
 * that holds them, notes and the menu button style. The tests wrap a button of known size in a
 * row, give the widget a width through layOut() and compare the resulting geometry with sums of
 * paddings and sizes. The accessibility and menu style cases skip layOut(), because what they read
 * is set without a layout pass. Edges are often written as bottom() + 1 or width() - 1, since
 * QRect's right() and bottom() name the last pixel inside the rectangle.
 */
#include "kit/ui/KeyboardFocus.h"
#include "kit/ui/PreferencesGap.h"
#include "kit/ui/PreferencesGroup.h"
#include "kit/ui/PreferencesNote.h"
#include "kit/ui/PreferencesRow.h"
#include "kit/ui/PreferencesRows.h"
#include "kit/ui/tests/KitTestApp.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace pennwick {
namespace preferencesRowsTest {

// The fixed size makes the control's share of a row's height known. Its accessible name differs
// from the row titles, so a row that overwrote it would be noticed. It has no parent until a row
// receives it.
QPushButton* fixedControl(int height = 24)
{
    auto* control = new QPushButton("Medium");
    control->setAccessibleName("Note Text");
    control->setFixedSize(120, height);
    return control;
}

// Shows the widget at the given width and at the height it needs there, then runs pending events
// so that child geometry is final.
void layOut(QWidget& widget, int width)
{
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    // heightForWidth() returns -1 for a widget whose height does not depend on its width, and the
    // size hint is used then.
    widget.resize(width, widget.heightForWidth(width) > 0 ? widget.heightForWidth(width) : widget.sizeHint().height());
    widget.show();
    QCoreApplication::processEvents();
}

// A control 60 tall needs 60 + 2 * 4 = 68, so the row grows past its minimum. One 24 tall with a
// note needs only 24 + 2 * 8 = 40 for itself, and the minimum of 44 applies.
TEST(PreferencesRowTest, PadsByWhetherItHasANoteAndIsAtLeast44Tall)
{
    testing::kitTestApp();
    struct Case {
        std::optional<QString> note;
        int controlHeight;
        int padding;
    };
    const Case cases[] = {
        {std::nullopt, 24, 4},
        {QString("Where each day’s note goes."), 24, 8},
        {std::nullopt, 60, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controlHeight);
        PreferencesRow row("Folder", c.note, true, fixedControl(c.controlHeight));
        layOut(row, 460);
        EXPECT_EQ(row.layout()->contentsMargins(), QMargins(0, c.padding, 0, c.padding));
        EXPECT_GE(row.height(), 44);
        EXPECT_GE(row.height(), c.controlHeight + 2 * c.padding);
        EXPECT_EQ(row.control()->geometry().right(), row.width() - 1); // at the trailing edge
    }
}

TEST(PreferencesRowTest, StackedPutsTheControlUnderTheLabelsAtTheTrailingEdge)
{
    testing::kitTestApp();
    PreferencesRow row("Folder", QString("A note"), true, fixedControl(), PreferencesRow::Arrangement::stacked);
    layOut(row, 460);
    const QRect labels = row.note()->geometry();
    EXPECT_EQ(row.title()->width(), 460);
    // bottom() + 1 is the first line below the note, and the control follows after a gap of 8.
    EXPECT_EQ(row.control()->y(), labels.bottom() + 1 + 8);
    EXPECT_EQ(row.control()->geometry().right(), 459);
}

TEST(PreferencesRowTest, LongTextsWrapAndTheRowGrows)
{
    testing::kitTestApp();
    // Repeated so that the text cannot fit on one line at a width of 460.
    const QString longNote = QString("The window always starts in the project’s folder, with no note open. ").repeated(4);
    PreferencesRow shortRow("Open In", QString("Short."), true, fixedControl());
    PreferencesRow longRow("Open In", longNote, true, fixedControl());
    layOut(shortRow, 460);
    layOut(longRow, 460);
    EXPECT_TRUE(longRow.note()->wordWrap());
    // Both rows have a note and so the same padding, which leaves wrapping as the cause of the
    // difference. The extra 20 rules out a mere rounding difference.
    EXPECT_GT(longRow.height(), shortRow.height() + 20);
}

// When the control is named, the row's texts are hidden from assistive technology and the note
// becomes the control's description. Otherwise the texts stay exposed and the description stays
// empty.
TEST(PreferencesRowTest, ANamedControlCarriesTheNoteAsItsHint)
{
    testing::kitTestApp();
    struct Case {
        bool named;
        std::optional<QString> note;
        QString hint;
        bool textsHidden;
    };
    const Case cases[] = {
        {true, QString("The lines under each title."), "The lines under each title.", true},
        {true, std::nullopt, "", true},
        {false, QString("The lines under each title."), "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        PreferencesRow row("Excerpt Lines", c.note, c.named, fixedControl());
        EXPECT_EQ(row.control()->accessibleDescription(), c.hint);
        EXPECT_EQ(row.control()->accessibleName(), QString("Note Text"));
        // A dynamic property that was never set reads as false here, so the last case also passes
        // if the row leaves it alone.
        EXPECT_EQ(row.title()->property("accessibilityHidden").toBool(), c.textsHidden);
        if (row.note()) {
            EXPECT_EQ(row.note()->property("accessibilityHidden").toBool(), c.textsHidden);
        }
    }
}

TEST(PreferencesGroupTest, CardPaddingAndTheGapBetweenRows)
{
    testing::kitTestApp();
    PreferencesGroup group("Text Size");
    auto* first = new PreferencesRow("Folders", std::nullopt, true, fixedControl());
    // The gap is a widget added like a row, and it accounts for the whole distance between its
    // neighbours.
    auto* gap = new PreferencesGap;
    auto* second = new PreferencesRow("Board", std::nullopt, true, fixedControl());
    group.addRow(first);
    group.addRow(gap);
    group.addRow(second);
    layOut(group, 496);

    EXPECT_EQ(group.title()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(group.title()->font().bold());
    EXPECT_EQ(group.card()->y(), group.title()->geometry().bottom() + 1 + 8);
    EXPECT_EQ(group.card()->width(), 496);
    // Row positions are relative to the card, which pads 16 at the sides and 8 above and below.
    EXPECT_EQ(first->geometry().topLeft(), QPoint(16, 8));
    EXPECT_EQ(first->width(), 496 - 32);
    EXPECT_EQ(gap->height(), 16);
    // With rows 44 tall the second starts at 8 + 44 + 16 = 68, and the card is 68 + 44 + 8 = 120
    // tall.
    EXPECT_EQ(second->y(), first->geometry().bottom() + 1 + 16);
    EXPECT_EQ(group.card()->height(), second->geometry().bottom() + 1 + 8);
}

TEST(PreferencesNoteTest, DimmedWrappingParagraphWithBottomPadding)
{
    testing::kitTestApp();
    PreferencesNote note("Changes reach your other computers through the sync folder.");
    layOut(note, 300);
    EXPECT_TRUE(note.text()->wordWrap());
    EXPECT_EQ(note.text()->textFormat(), Qt::PlainText);
    EXPECT_EQ(note.height(), note.text()->height() + 8);
    // Dimming is checked as a difference from the note widget's own text colour, so no exact shade
    // is fixed here.
    EXPECT_NE(note.text()->palette().color(QPalette::WindowText), note.palette().color(QPalette::WindowText));
}

TEST(PreferencesMenuStyleTest, NeverStretchesAndRingsAsACapsule)
{
    testing::kitTestApp();
    QPushButton button("Medium");
    applyPreferencesMenuStyle(&button);
    // A fixed policy holds the button at its size hint, so a layout with room to spare does not
    // widen it.
    EXPECT_EQ(button.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    // Must hold before the optional is dereferenced on the next line.
    ASSERT_TRUE(focusRingOf(&button).has_value());
    EXPECT_EQ(focusRingOf(&button)->kind, FocusRingShape::Kind::capsule);
}

} // namespace preferencesRowsTest
} // namespace pennwick
