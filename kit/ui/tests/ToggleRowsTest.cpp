/*
 * Drives preference rows through their switches and checks what is shown, written and announced to
 * accessibility. A toggle row is given a getter and a setter: a click calls the setter, then the
 * switch shows whatever the getter returns, so a refused change falls back by itself. The login
 * row works the same way over a LoginItem, whose status comes from a fake service that the test
 * steers. Each test calls kitTestApp before it creates a widget.
 */
#include "kit/ui/KeyboardFocus.h"
#include "kit/ui/KitSwitch.h"
#include "kit/ui/LoginItem.h"
#include "kit/ui/PreferencesLoginRow.h"
#include "kit/ui/PreferencesToggleRow.h"
#include "kit/ui/tests/FakeLoginItemService.h"
#include "kit/ui/tests/KitTestApp.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace pennwick {
namespace toggleRowsTest {

// The note becomes the switch's accessible description, and a row without a note leaves that
// description empty.
TEST(PreferencesToggleRowTest, OneSwitchNamedByTheTitleWithTheNoteAsItsHint)
{
    testing::kitTestApp();
    struct Case {
        std::optional<QString> note;
        QString hint;
    };
    const Case cases[] = {
        {QString("Starts Pennwick when you log in."), "Starts Pennwick when you log in."},
        {std::nullopt, ""},
    };
    for (const Case& c : cases) {
        bool value = false;
        // Both lambdas hold a reference to the local value, which is declared before the row and
        // so outlives it.
        PreferencesToggleRow row("Show Excerpts", c.note, {[&value] { return value; }, [&value](bool on) { value = on; }});
        EXPECT_EQ(row.toggle()->accessibleName(), QString("Show Excerpts"));
        EXPECT_EQ(row.toggle()->accessibleDescription(), c.hint);
        // The switch already carries the title as its name, so the label is hidden to keep it from
        // being announced twice.
        EXPECT_TRUE(row.title()->property("accessibilityHidden").toBool());
        EXPECT_EQ(row.toggle(), row.control());
        EXPECT_TRUE(focusRingOf(row.toggle()).has_value());
    }
}

// In the refused case the value starts false, the click writes true, the setter leaves the value
// alone, and the getter still says false. So one write is recorded and the switch ends up off.
TEST(PreferencesToggleRowTest, FlipsWriteTheValueAndShowWhatIsReadBack)
{
    testing::kitTestApp();
    struct Case {
        const char* name;
        bool accepts;
        bool start;
        bool shownAfterClick;
        std::vector<bool> writes;
    };
    const Case cases[] = {
        {"accepted on", true, false, true, {true}},
        {"accepted off", true, true, false, {false}},
        {"refused", false, false, false, {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool value = c.start;
        std::vector<bool> writes;
        PreferencesToggleRow row("Sync", std::nullopt,
                                 {[&value] { return value; },
                                  [&](bool on) {
                                      writes.push_back(on);
                                      if (c.accepts)
                                          value = on;
                                  }});
        EXPECT_EQ(row.toggle()->isChecked(), c.start);
        row.toggle()->click();
        EXPECT_EQ(row.toggle()->isChecked(), c.shownAfterClick);
        EXPECT_EQ(writes, c.writes);
    }
}

TEST(PreferencesToggleRowTest, AnUntintedSwitchTakesThePageAccent)
{
    testing::kitTestApp();
    // The setter may stay empty because nothing here clicks the switch.
    PreferencesToggleRow row("Sync", std::nullopt, {[] { return true; }, {}});
    QPalette accent = row.palette();
    accent.setColor(QPalette::Highlight, QColor(200, 40, 90));
    // The palette is set on the row, not on the switch, so the colour has to come down from the
    // parent.
    row.setPalette(accent);
    EXPECT_EQ(row.toggle()->tint(), QColor(200, 40, 90));
    // A tint of its own wins over the Highlight colour taken from the palette.
    row.toggle()->setTint(QColor(1, 2, 3));
    EXPECT_EQ(row.toggle()->tint(), QColor(1, 2, 3));
}

TEST(PreferencesLoginRowTest, FollowsTheLoginItemAndSnapsBackWhenApprovalIsNeeded)
{
    testing::kitTestApp();
    auto service = std::make_unique<testing::FakeLoginItemService>();
    // The item takes ownership of the service, so this plain pointer is kept for steering the fake
    // and is good only while the item lives.
    testing::FakeLoginItemService* fake = service.get();
    LoginItem item(std::move(service));
    PreferencesLoginRow row(item);
    EXPECT_EQ(row.title()->text(), QString("Open at Login"));
    EXPECT_EQ(row.note(), nullptr);
    EXPECT_EQ(row.toggle()->accessibleName(), QString("Open at Login"));
    EXPECT_FALSE(row.toggle()->isChecked());

    // The attempt to register is made, which is why calls becomes 1, but it ends in a status other
    // than enabled, so the switch goes back to off.
    fake->afterRegister = LoginItemStatus::requiresApproval;
    row.toggle()->click();
    EXPECT_EQ(fake->calls, 1);
    EXPECT_FALSE(row.toggle()->isChecked());

    fake->afterRegister = LoginItemStatus::enabled;
    row.toggle()->click();
    EXPECT_TRUE(row.toggle()->isChecked());

    // Turned off in the desktop's own settings, then read again.
    fake->current = LoginItemStatus::notRegistered;
    // Putting a new status into the fake tells nobody; refresh has it read and brings the row
    // along.
    item.refresh();
    EXPECT_FALSE(row.toggle()->isChecked());
    // Still the two calls made by the two clicks: refreshing adds none.
    EXPECT_EQ(fake->calls, 2);
}

} // namespace toggleRowsTest
} // namespace pennwick
