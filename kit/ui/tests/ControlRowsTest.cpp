/*
 * Tests the rows and the pop-up menu of the preferences pages: which symbol and colour a status
 * gets, how the rows lay out their parts, and how a choice travels from the menu to its callback
 * and label. Layout is measured on real widgets that are laid out but kept off the screen. Menu
 * tests drive the same entries a user would, by keys or by triggering an action, and also read
 * what a screen reader is told.
 */
#include "kit/ui/ControlRows.h"
#include "kit/ui/PreferencesChoiceMenu.h"
#include "kit/ui/PreferencesStatusRow.h"
#include "kit/ui/PreferencesValueRow.h"
#include "kit/ui/Brand.h"
#include "kit/ui/SymbolView.h"
#include "kit/ui/tests/KitTestApp.h"

#include "testing/QtPrinters.h"

#include <QAccessible>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace pennwick {
namespace controlRowsTest {

TEST(StatusRowTable, SymbolAndColourPerStatus)
{
    const QColor tint(Qt::magenta);
    struct Case {
        PreferencesStatus status;
        const char* symbol;
        ColorScheme scheme;
        QColor color;
    };
    // A good status takes the tint it is given, while the others ignore it. The warning appears
    // twice because its colour depends on the scheme.
    const Case cases[] = {
        {PreferencesStatus::good, "checkmark.circle", ColorScheme::light, tint},
        {PreferencesStatus::info, "info.circle", ColorScheme::light, BrandPalette::secondary(ColorScheme::light)},
        {PreferencesStatus::warning, "exclamationmark.triangle", ColorScheme::light, QColor(184, 80, 0)},
        {PreferencesStatus::warning, "exclamationmark.triangle", ColorScheme::dark, attentionColor(ColorScheme::dark)},
        {PreferencesStatus::waiting, "clock", ColorScheme::dark, BrandPalette::secondary(ColorScheme::dark)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(statusSymbol(c.status), QString(c.symbol));
        EXPECT_EQ(statusSymbolColor(c.status, c.scheme, tint), c.color);
    }
}

TEST(StatusRowTable, DestructiveColoursPerScheme)
{
    EXPECT_EQ(destructiveColor(ColorScheme::dark), QColor::fromRgbF(1, 170 / 255.f, 160 / 255.f));
    EXPECT_EQ(destructiveColor(ColorScheme::light), QColor(152, 34, 27));
}

// Gives the widget a real layout at the given width without putting it on the screen. The
// attribute has to be set before show(), and the events are processed so that geometry read
// afterwards is up to date.
void show(QWidget& widget, int width)
{
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.show();
    // A widget whose text wraps gets the height that this width calls for; others keep their
    // preferred height.
    widget.resize(width, widget.hasHeightForWidth() ? widget.heightForWidth(width) : widget.sizeHint().height());
    QCoreApplication::processEvents();
}

TEST(StatusRowView, DetailMakesTheTitleSemiboldAndActionsAddTheirGap)
{
    // Three variants side by side: title only, title with detail, and both with an action, so each
    // optional part is seen present and absent.
    testing::kitTestApp();
    PreferencesStatusRow plain(PreferencesStatus::info, "Synced", std::nullopt);
    PreferencesStatusRow detailed(PreferencesStatus::warning, "Sync is off", QString("Sign in to sync."));
    auto* action = new QPushButton("Sign In");
    PreferencesStatusRow withAction(PreferencesStatus::good, "Signed in", QString("As someone"), action);
    for (QWidget* w : {static_cast<QWidget*>(&plain), static_cast<QWidget*>(&detailed),
                       static_cast<QWidget*>(&withAction)})
        show(*w, 400);

    EXPECT_EQ(plain.title()->font().weight(), QFont::Normal);
    EXPECT_EQ(plain.detail(), nullptr);
    EXPECT_EQ(plain.action(), nullptr);
    EXPECT_EQ(detailed.title()->font().weight(), QFont::DemiBold);
    // Stops here if the detail is missing, since the next lines use the pointer.
    ASSERT_NE(detailed.detail(), nullptr);
    EXPECT_EQ(detailed.detail()->palette().color(QPalette::WindowText), BrandPalette::secondary(ColorScheme::light));
    EXPECT_EQ(detailed.symbol()->color(), std::optional<QColor>(QColor(184, 80, 0)));
    // Without an action the row ends 12 points under its texts.
    EXPECT_EQ(detailed.height() - detailed.detail()->geometry().bottom() - 1, 12);
    // QRect::bottom() is top + height - 1, so the extra 1 gives the true gap: a detail at y 40
    // with height 20 has bottom 59, and an action at y 72 is 72 - 59 - 1 = 12 below it.
    EXPECT_EQ(action->y() - withAction.detail()->geometry().bottom() - 1, 4 + 8);
    // A good status follows the page's tint.
    EXPECT_EQ(withAction.symbol()->color(), std::optional<QColor>(withAction.palette().color(QPalette::Highlight)));
    // The symbol begins 12 points from the top, the same distance that the row without an action
    // keeps at its end.
    EXPECT_EQ(plain.symbol()->y(), 12);
}

TEST(ValueRowView, LongValuesWrapAtTheTrailingEdge)
{
    testing::kitTestApp();
    // The value is too long for one line at 260 points, which forces the wrapping that the height
    // checks look for.
    PreferencesValueRow row("Folder", "/home/someone/Documents/Notes/A long folder name that wraps");
    show(row, 260);
    EXPECT_GE(row.height(), 32);
    EXPECT_TRUE(row.value()->alignment() & Qt::AlignRight);
    // Title and value start at the same height even when the value takes several lines.
    EXPECT_EQ(row.title()->y(), row.value()->y());
    EXPECT_GT(row.value()->height(), row.title()->height());
    // A screen reader hears the title and the whole value as one name.
    EXPECT_EQ(row.accessibleName(), QString("Folder, /home/someone/Documents/Notes/A long folder name that wraps"));
}

// Opened from the keyboard, the pop-up is an opaque window (a translucent one shows black
// where no compositor runs), and Return chooses the entry the arrows reached.
TEST(ChoiceMenuView, ReturnChoosesTheHighlightedEntryOfAnOpaquePopup)
{
    testing::kitTestApp();
    auto label = [](const QVariant& v) { return QString("Option %1").arg(v.toInt()); };
    PreferencesChoiceMenu menu("Excerpt Lines", {0, 1, 2}, 0, label);
    QVariant chosen;
    menu.selectionChosen = [&](const QVariant& v) { chosen = v; };
    menu.show();
    QMenu* popup = menu.entries();
    QVariant highlighted;
    // Both start at values that fail the checks below, so a pop-up that never opens cannot pass.
    bool translucent = true;
    int alpha = 8;
    // The signal comes before the pop-up is visible. The zero timer puts the key presses off until
    // events run again, when the menu is open and can take them.
    QObject::connect(popup, &QMenu::aboutToShow, popup, [&] {
        QTimer::singleShot(0, popup, [&] {
            translucent = popup->testAttribute(Qt::WA_TranslucentBackground);
            alpha = popup->windowHandle() ? popup->windowHandle()->format().alphaBufferSize() : 8;
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Down);
            // Records the entry the arrows reached instead of assuming one, as the starting
            // highlight may vary. It has to be read before Return closes the menu.
            highlighted = popup->activeAction() ? popup->activeAction()->data() : QVariant();
            QTest::keyClick(popup, Qt::Key_Return);
        });
    });
    // The checks below rely on this call lasting until Return has closed the pop-up, since the
    // timer's work happens meanwhile.
    menu.showMenu();
    EXPECT_FALSE(translucent);
    // A surface format reports -1 when no alpha size was asked for, so both that and 0 count as
    // opaque.
    EXPECT_LE(alpha, 0);
    ASSERT_TRUE(highlighted.isValid());
    EXPECT_EQ(chosen, highlighted);
    EXPECT_EQ(menu.selection(), highlighted);
    EXPECT_FALSE(popup->isVisible());
}

TEST(ChoiceMenuView, ASelectionOutsideTheOptionsShowsItsLabelAndNoCheck)
{
    testing::kitTestApp();
    auto label = [](const QVariant& v) { return v.toInt() == 0 ? QString("None") : QString("%1 & more").arg(v.toInt()); };
    // The selection 7 is not among the options 0, 1 and 2, so the button has to build its text
    // from the label function rather than from an entry.
    PreferencesChoiceMenu menu("Excerpt Lines", {0, 1, 2}, 7, label);
    EXPECT_EQ(menu.text(), QString("7 && more"));
    EXPECT_EQ(menu.accessibleName(), QString("Excerpt Lines"));
    // The button text doubles the ampersand for display, but the spoken value has to carry the
    // label as written, with a single one.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(&menu);
    EXPECT_EQ(spoken->role(), QAccessible::ComboBox);
    EXPECT_EQ(spoken->text(QAccessible::Name), QString("Excerpt Lines"));
    EXPECT_EQ(spoken->text(QAccessible::Value), QString("7 & more"));
    QStringList entries;
    for (QAction* entry : menu.entries()->actions()) {
        entries << entry->text();
        EXPECT_FALSE(entry->isChecked());
    }
    EXPECT_EQ(entries, (QStringList{"None", "1 && more", "2 && more"}));

    QVariant chosen;
    menu.selectionChosen = [&](const QVariant& v) { chosen = v; };
    // Triggering the entry does what a click would: the callback receives the value, the button
    // takes the new label, and the check mark appears on that entry alone.
    menu.entries()->actions()[1]->trigger();
    EXPECT_EQ(chosen, QVariant(1));
    EXPECT_EQ(menu.text(), QString("1 && more"));
    EXPECT_TRUE(menu.entries()->actions()[1]->isChecked());
    EXPECT_FALSE(menu.entries()->actions()[0]->isChecked());
}

} // namespace controlRowsTest
} // namespace pennwick
