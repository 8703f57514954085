/*
 * Checks how notices look and read: the symbol and colour for a kind of notice, the one-line
 * InlineNotice, and the NoticeCard with its title, message and buttons. Layout is measured on
 * widgets that are laid out as if visible but stay off the screen. Colours depend on both the kind
 * and the colour scheme, so expectations name a scheme or rely on the light palette of the test
 * application.
 */
#include "kit/ui/InlineNotice.h"
#include "kit/ui/NoticeCard.h"
#include "kit/ui/Notices.h"
#include "kit/ui/Brand.h"
#include "kit/ui/SymbolView.h"
#include "kit/ui/tests/KitTestApp.h"

#include "testing/QtPrinters.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace pennwick {
namespace noticesTest {

TEST(NoticeKindTest, SymbolAndColourPerKindAndScheme)
{
    struct Case {
        NoticeKind kind;
        const char* symbol;
        ColorScheme scheme;
        QColor color;
    };
    const Case cases[] = {
        {NoticeKind::warning, "exclamationmark.triangle", ColorScheme::light, QColor(184, 80, 0)},
        {NoticeKind::warning, "exclamationmark.triangle", ColorScheme::dark, attentionColor(ColorScheme::dark)},
        {NoticeKind::waiting, "clock", ColorScheme::light, BrandPalette::secondary(ColorScheme::light)},
        {NoticeKind::info, "info.circle", ColorScheme::dark, BrandPalette::secondary(ColorScheme::dark)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(noticeSymbol(c.kind), QString(c.symbol));
        EXPECT_EQ(noticeSymbolColor(c.kind, c.scheme), c.color);
    }
    // Without this, the dark warning row above would also pass if attentionColor gave the light
    // colour for both schemes.
    EXPECT_NE(attentionColor(ColorScheme::dark), QColor(184, 80, 0));
}

// Lays the widget out at a given width without opening a window. The attribute must be set before
// show(). Wrapped text needs more height as the width shrinks, so the height comes from
// heightForWidth where the widget supports it, and the events are run so that pending layout work
// is done before anything is measured.
void showAt(QWidget& widget, int width)
{
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.show();
    widget.resize(width, widget.hasHeightForWidth() ? widget.heightForWidth(width) : widget.sizeHint().height());
    QCoreApplication::processEvents();
}

TEST(InlineNoticeTest, WrapsLongTextAndKeepsItsSymbolOnTheFirstLine)
{
    testing::kitTestApp();
    const QString text = "The folder could not be read, so the list below may be missing some notes for now.";
    InlineNotice wide(NoticeKind::warning, text);
    InlineNotice narrow(NoticeKind::warning, text);
    showAt(wide, 900);
    showAt(narrow, 220);
    EXPECT_GT(narrow.height(), wide.height());
    // Equal tops, not equal centres: the label is several lines tall here, and a centred symbol
    // would sit lower.
    EXPECT_EQ(narrow.symbol()->y(), narrow.label()->y());
    EXPECT_EQ(narrow.symbol()->width(), 20);
    EXPECT_EQ(narrow.symbol()->x(), InlineNotice::kPadding);
    // QRect::right() is x + width - 1, so the extra 1 is needed: a symbol 20 wide at x = 10 has
    // right() 29, and a label at 38 leaves a gap of 8.
    EXPECT_EQ(narrow.label()->x() - narrow.symbol()->geometry().right() - 1, InlineNotice::kSpacing);
    EXPECT_EQ(narrow.symbol()->color(), std::optional<QColor>(QColor(184, 80, 0)));
    // In a wide container the notice stretches, its text at the leading edge.
    EXPECT_EQ(wide.label()->x(), InlineNotice::kPadding + 20 + InlineNotice::kSpacing);
}

TEST(InlineNoticeTest, ReadAsOneElementUnlessItHasAControl)
{
    testing::kitTestApp();
    InlineNotice alone(NoticeKind::info, "Synced a minute ago");
    EXPECT_EQ(alone.accessibleName(), QString("Synced a minute ago"));
    // Made without a parent; the notice adopts it, and so deletes it too.
    auto* retry = new QPushButton("Try Again");
    InlineNotice withControl(NoticeKind::waiting, "Waiting for the network", retry);
    EXPECT_TRUE(withControl.accessibleName().isEmpty());
    EXPECT_EQ(retry->parentWidget(), &withControl);
    EXPECT_EQ(withControl.symbol()->symbolName(), QString("clock"));
}

TEST(NoticeCardTest, TitleMessageAndActionsInTheAttentionColour)
{
    testing::kitTestApp();
    int pressed = 0;
    auto* fix = new QPushButton("Open Settings");
    QObject::connect(fix, &QPushButton::clicked, [&] { ++pressed; });
    NoticeCard card("exclamationmark.triangle", "Sync is off", "Sign in to keep your settings on every computer.",
                    {fix, new QPushButton("Not Now")});
    // Set after construction, so the card has to recolour its symbol and message, not just pick
    // colours when it is built.
    setColorScheme(&card, ColorScheme::dark);
    showAt(card, 400);
    EXPECT_EQ(card.symbol()->color(), std::optional<QColor>(attentionColor(ColorScheme::dark)));
    EXPECT_EQ(card.message()->palette().color(QPalette::WindowText), BrandPalette::secondary(ColorScheme::dark));
    EXPECT_TRUE(card.title()->font().weight() >= QFont::DemiBold);
    // Plain text keeps Qt from reading markup in a title.
    EXPECT_EQ(card.title()->textFormat(), Qt::PlainText);
    fix->click();
    EXPECT_EQ(pressed, 1);
    EXPECT_GT(fix->y(), card.message()->geometry().bottom());
}

} // namespace noticesTest
} // namespace pennwick
