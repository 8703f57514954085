/*
 * Checks the rows and cards that panels are built from, first their geometry and then their link
 * to a live login item. Setting rows are stacked in a narrow column so that a short and a long
 * title can be compared at the same width. The open-at-login rows share one LoginItem: a click on
 * either switch goes through the item to the fake service, and both switches then show what the
 * item reports.
 */
#include "kit/ui/KitSwitch.h"
#include "kit/ui/ActionRow.h"
#include "kit/ui/GlassCard.h"
#include "kit/ui/LoginItem.h"
#include "kit/ui/OpenAtLoginRow.h"
#include "kit/ui/PanelCard.h"
#include "kit/ui/SettingRow.h"
#include "kit/ui/SymbolView.h"
#include "kit/ui/tests/FakeLoginItemService.h"
#include "kit/ui/tests/KitTestApp.h"

#include "kit/ui/Brand.h"
#include "testing/QtPrinters.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace pennwick {
namespace panelRowsTest {

// The widget must be marked as off screen before it is shown, and the events processed before
// positions are read.
void showRowsAt(QWidget& widget, int width)
{
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.show();
    widget.resize(width, widget.sizeHint().height());
    QCoreApplication::processEvents();
}

TEST(SettingRowTest, SymbolColumnMinimumHeightAndAnElidedOneLineTitle)
{
    testing::kitTestApp();
    QWidget stack;
    auto* column = new QVBoxLayout(&stack);
    column->setContentsMargins(0, 0, 0, 0);
    auto* shortRow = new SettingRow("Sync", "icloud", new QPushButton("On"));
    auto* longRow = new SettingRow("A title far too long to fit beside its control in a narrow panel", "gearshape",
                                   new QPushButton("Change"));
    column->addWidget(shortRow);
    column->addWidget(longRow);
    showRowsAt(stack, 240);

    for (SettingRow* row : {shortRow, longRow}) {
        EXPECT_GE(row->height(), SettingRow::kMinimumHeight);
        EXPECT_EQ(row->symbol()->width(), SettingRow::kSymbolColumn);
        // Exactly one line of the font: a long title has to be cut, not wrapped.
        EXPECT_EQ(row->title()->height(), QFontMetrics(row->title()->font()).height());
        // Left edge of the control minus right edge of the title; the 1 is there because
        // QRect::right() names the last pixel inside.
        EXPECT_GE(row->control()->x() - row->title()->geometry().right() - 1, SettingRow::kMinimumGap);
        // The control ends on the row's last pixel: in a row 240 wide, right() is 239.
        EXPECT_EQ(row->control()->geometry().right(), row->width() - 1);
    }
    // The symbol column has a fixed width, so titles line up whatever symbol stands before them.
    EXPECT_EQ(shortRow->title()->x(), longRow->title()->x());
    EXPECT_TRUE(longRow->title()->isElided());
    EXPECT_FALSE(shortRow->title()->isElided());
    EXPECT_EQ(shortRow->symbol()->color(), std::optional<QColor>(BrandPalette::secondary(ColorScheme::light)));

    ActionRow action("Export", "doc.text", QColor(1, 2, 3), new QPushButton("Go"));
    EXPECT_EQ(action.symbol()->color(), std::optional<QColor>(QColor(1, 2, 3)));
}

TEST(PanelCardTest, PadsItsStackEvenWithoutSpacing)
{
    testing::kitTestApp();
    // With a spacing of 0 the children touch, but the padding around them must remain.
    PanelCard card(0);
    auto* first = new QWidget;
    auto* second = new QWidget;
    first->setFixedHeight(10);
    second->setFixedHeight(10);
    card.addWidget(first);
    card.addWidget(second);
    showRowsAt(card, 200);
    EXPECT_EQ(first->pos(), QPoint(PanelCard::kPadding, PanelCard::kPadding));
    EXPECT_EQ(second->y(), first->geometry().bottom() + 1);
    // The 20 is the two fixed heights of 10, with no gap between them.
    EXPECT_EQ(card.height(), 2 * PanelCard::kPadding + 20);
    EXPECT_EQ(GlassCard(16).fill(), PanelCard::Fill::glass);
}

TEST(OpenAtLoginRowTest, TwoRowsFollowOneSharedLoginItem)
{
    testing::kitTestApp();
    auto service = std::make_unique<testing::FakeLoginItemService>();
    testing::FakeLoginItemService* fake = service.get();
    // Declared before the rows, so it outlives both of them.
    LoginItem item(std::move(service));
    OpenAtLoginRow first(QColor(10, 120, 200), item);
    OpenAtLoginRow second(QColor(10, 120, 200), item);
    EXPECT_EQ(first.title()->text(), QStringLiteral("Open at Login"));
    EXPECT_EQ(first.symbol()->symbolName(), QStringLiteral("arrow.up.forward.app"));
    EXPECT_EQ(first.toggle()->accessibleName(), QStringLiteral("Open at Login"));
    EXPECT_EQ(first.toggle()->tint(), QColor(10, 120, 200));
    EXPECT_FALSE(first.toggle()->isChecked());

    first.toggle()->click();
    EXPECT_TRUE(item.enabled());
    EXPECT_TRUE(first.toggle()->isChecked());
    EXPECT_TRUE(second.toggle()->isChecked());

    // The system asks for approval first: both switches show the item as off.
    second.toggle()->click();
    // Set only now, after the click above has switched the item off, so it decides how the next
    // registration ends.
    fake->afterRegister = LoginItemStatus::requiresApproval;
    // The item was off and stays off, and LoginItem sends no enabledChanged when its value does
    // not change. The clicked switch still has to fall back to off, so the rows cannot rely on
    // that signal alone.
    second.toggle()->click();
    EXPECT_FALSE(item.enabled());
    EXPECT_FALSE(first.toggle()->isChecked());
    EXPECT_FALSE(second.toggle()->isChecked());

    fake->current = LoginItemStatus::enabled;
    // Approval was given outside the item, so both switches catch up only once it reads the status
    // again.
    item.refresh();
    EXPECT_TRUE(first.toggle()->isChecked());
    EXPECT_TRUE(second.toggle()->isChecked());
}

} // namespace panelRowsTest
} // namespace pennwick
