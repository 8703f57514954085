/*
 * Checks the panel's action row: which background it paints, when its action runs, and where its
 * parts lie. The fill is decided from the row's options together with pointer events sent by hand.
 * Geometry is read through the layout callback, which reports each part again as the row is
 * resized, so the tests keep the latest frame per part. The rows are laid out off screen, and
 * events must be processed after a resize before the frames are compared.
 */
#include "kit/ui/KeyCaps.h"
#include "kit/ui/PanelShortcutKeys.h"
#include "kit/ui/PanelActionRow.h"
#include "kit/ui/SymbolView.h"
#include "kit/ui/tests/KitTestApp.h"

#include "testing/QtPrinters.h"

#include <QEnterEvent>
#include <QLabel>

#include <gtest/gtest.h>

#include <map>

namespace pennwick {
namespace panelActionRowTest {

const CorvaloBrand kBrand{QStringLiteral("Brand"), QColor(200, 40, 90), CorvaloBrand::Connection::offline,
                          QColor(240, 120, 160), std::nullopt};

// Uses the size hint's height whatever the width, so a title that wraps must already find its room
// in that hint.
void showAt(QWidget& widget, int width)
{
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.show();
    widget.resize(width, widget.sizeHint().height());
    QCoreApplication::processEvents();
}

// Sends the event straight to the widget, so the result does not depend on where the real pointer
// is. The three points are the local, window and global positions.
void hover(QWidget* widget, bool inside)
{
    if (inside) {
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(widget, &leave);
    }
}

TEST(PanelActionRowTest, FillTable)
{
    testing::kitTestApp();
    // The factor multiplies the colour's own alpha instead of replacing it: an alpha of 0.5 would
    // give 0.04. The suggested fill below sets its alpha outright.
    const QColor hoverFill = [] {
        QColor c = BrandPalette::primary(ColorScheme::light);
        c.setAlphaF(c.alphaF() * 0.08f);
        return c;
    }();
    const QColor suggestedFill = [] {
        QColor c = kBrand.color;
        c.setAlphaF(0.16f);
        return c;
    }();
    const QColor clear = Qt::transparent;
    struct Case {
        bool hasAction;
        // Empty means the pointer decides; true or false overrides the pointer.
        std::optional<bool> hovered;
        bool pointerInside;
        bool suggested;
        bool disabled;
        QColor fill;
    };
    // The order of precedence is: no action or disabled gives clear, then hover, then suggested,
    // then clear. Row 4 is both hovered and suggested and shows the hover fill. In row 7 the
    // pointer is inside but hovered is forced to false, so the suggested fill shows through.
    const Case cases[] = {
        {true, std::nullopt, false, false, false, clear},
        {true, std::nullopt, true, false, false, hoverFill},
        {true, std::nullopt, false, true, false, suggestedFill},
        {true, std::nullopt, true, true, false, hoverFill},
        {true, true, false, false, false, hoverFill},
        {true, false, true, false, false, clear},
        {true, false, true, true, false, suggestedFill},
        {true, true, true, true, true, clear},
        {true, std::nullopt, false, true, true, clear},
        {false, true, true, true, false, clear},
        {false, std::nullopt, false, true, false, clear},
    };
    for (const Case& c : cases) {
        PanelActionRow::Options options;
        options.hovered = c.hovered;
        options.isSuggested = c.suggested;
        options.isDisabled = c.disabled;
        PanelActionRow row("Title", "doc.text", kBrand, options, c.hasAction ? [] {} : PanelActionRow::Perform(),
                           nullptr);
        // An empty Perform means the row has no button, yet mainArea() must still exist, as the
        // next step sends it the pointer.
        EXPECT_EQ(row.button() != nullptr, c.hasAction);
        if (c.pointerInside)
            hover(row.mainArea(), true);
        EXPECT_EQ(row.currentFill(), c.fill) << "action " << c.hasAction << " hovered "
                                             << (c.hovered ? int(*c.hovered) : -1) << " pointer " << c.pointerInside
                                             << " suggested " << c.suggested << " disabled " << c.disabled;
    }
}

TEST(PanelActionRowTest, ActionRunsOnlyWhenEnabled)
{
    testing::kitTestApp();
    int runs = 0;
    PanelActionRow enabled("Run", "power", kBrand, {}, [&] { ++runs; }, nullptr);
    enabled.button()->click();
    PanelActionRow::Options off;
    off.isDisabled = true;
    PanelActionRow disabled("Run", "power", kBrand, off, [&] { ++runs; }, nullptr);
    // Clicking a disabled button does nothing in Qt, so the shared counter stays at the 1 from the
    // enabled row.
    disabled.button()->click();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(disabled.button()->isEnabled());
    EXPECT_EQ(enabled.icon()->color(), std::optional<QColor>(kBrand.color));
}

TEST(PanelActionRowTest, ReportsFourPartsInRowCoordinates)
{
    testing::kitTestApp();
    QWidget host;
    host.setContentsMargins(30, 40, 0, 0);
    PanelActionRow::Options options;
    options.badge = QStringLiteral("12");
    auto* row = new PanelActionRow("Capture a note", "square.and.pencil", kBrand, options, [] {},
                                   new PanelShortcutKeys({"Ctrl", "N"}, std::nullopt, kBrand, false, false), &host);
    // Later reports overwrite earlier ones, so the map holds the latest frame for each part.
    std::map<PanelActionRowPart, QRectF> frames;
    row->setOnLayout([&](PanelActionRowPart part, const QRectF& frame) { frames[part] = frame; });
    // The host has no layout, so the row stays where it is put. Away from the origin, an action
    // frame at (0, 0) shows that the frames are relative to the row, not to the host.
    row->move(30, 40);
    host.resize(400, 200);
    showAt(host, 400);
    row->resize(320, row->sizeHint().height());
    QCoreApplication::processEvents();

    ASSERT_EQ(frames.size(), 4u);
    const QRectF action = frames[PanelActionRowPart::action];
    const QRectF icon = frames[PanelActionRowPart::icon];
    const QRectF text = frames[PanelActionRowPart::text];
    const QRectF shortcut = frames[PanelActionRowPart::shortcut];
    EXPECT_EQ(action.topLeft(), QPointF(0, 0));
    EXPECT_EQ(icon.left(), PanelActionRow::kPadding);
    EXPECT_EQ(icon.width(), 20);
    EXPECT_EQ(text.left(), icon.right() + PanelActionRow::kSpacing);
    EXPECT_TRUE(action.contains(icon) && action.contains(text));
    // These are QRectF values, whose right() is x + width, so no 1 has to be added as with QRect.
    EXPECT_EQ(shortcut.left(), action.right() + PanelActionRow::kSpacing);
    EXPECT_EQ(shortcut.right(), row->width());
    EXPECT_GE(action.height(), PanelActionRow::kMinimumHeight);
    EXPECT_EQ(row->badge()->text(), QStringLiteral("12"));

    // A narrower row: the shortcut keeps its width and the report follows.
    const double shortcutWidth = shortcut.width();
    row->resize(240, row->height());
    QCoreApplication::processEvents();
    // Read from the map again, because the rectangles copied above still hold the frames of the
    // 320 wide row.
    EXPECT_EQ(frames[PanelActionRowPart::shortcut].width(), shortcutWidth);
    EXPECT_EQ(frames[PanelActionRowPart::shortcut].right(), 240);
}

TEST(PanelActionRowTest, LongTitleWrapsToTwoLinesAtMost)
{
    testing::kitTestApp();
    PanelActionRow row("A very long title that keeps going well past the width of a narrow panel row and further",
                       "doc.text", kBrand, {}, [] {},
                       new PanelShortcutKeys({"Ctrl", "Shift", "K"}, std::nullopt, kBrand, false, false));
    showAt(row, 260);
    const int line = QFontMetrics(row.title()->font()).lineSpacing();
    // Together the two bounds mean that the title did wrap but stopped at two lines: with a line
    // spacing of 17 its height must be above 17 and at most 34.
    EXPECT_LE(row.title()->height(), 2 * line);
    EXPECT_GT(row.title()->height(), line);
    // The shortcut keeps its full width, so it is the title that gives way when space is short.
    EXPECT_EQ(row.trailing()->width(), row.trailing()->sizeHint().width());
}

} // namespace panelActionRowTest
} // namespace pennwick
