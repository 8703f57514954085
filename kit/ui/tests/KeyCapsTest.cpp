/*
 * Checks the row of key caps and the shortcut box that holds it. The caps are measured from their
 * own font and laid side by side, and the box adds padding, a status icon and a highlight that
 * follow its editing and conflict flags. The box comes in a form that only displays and a form
 * with an edit action, and the two show being disabled in different ways. Sizes are compared with
 * the classes' own constants and the font's metrics, so the tests do not depend on one font.
 */
#include "kit/ui/KeyCaps.h"
#include "kit/ui/PanelShortcutKeys.h"
#include "kit/ui/SymbolView.h"
#include "kit/ui/tests/KitTestApp.h"

#include "testing/QtPrinters.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>

#include <gtest/gtest.h>

namespace pennwick {
namespace keyCapsTest {

// Both blues are far from the orange expected for a conflict, so a highlight taken from the wrong
// source fails the comparison.
const CorvaloBrand kBrand{QStringLiteral("Brand"), QColor(20, 90, 200), CorvaloBrand::Connection::offline,
                          std::nullopt, QColor(10, 60, 150)};

TEST(KeyCapsTest, PaddingAndWidthRules)
{
    testing::kitTestApp();
    struct Case {
        QString key;
        int padding;
    };
    // What counts is characters as a reader sees them, not code units: the accented letter is two
    // units long and still gets no padding.
    const Case cases[] = {
        {QStringLiteral("K"), 0},
        {QStringLiteral("⌘"), 0},
        {QStringLiteral("e\u0301"), 0}, // one character written as two code points
        {QStringLiteral("Fn"), 8},
        {QStringLiteral("Ctrl"), 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyCaps::horizontalPadding(c.key), c.padding) << c.key.toStdString();
        KeyCaps caps({c.key});
        const QRect cap = caps.capFrames().front();
        const int text = QFontMetrics(caps.font()).horizontalAdvance(c.key);
        // Padding is added on both sides, and the minimum side applies after it. A text 20 wide
        // with padding 8 gives 36, unless the minimum is larger.
        EXPECT_EQ(cap.width(), std::max(KeyCaps::kMinimumSide, text + 2 * c.padding)) << c.key.toStdString();
        EXPECT_GE(cap.height(), KeyCaps::kMinimumSide);
    }
}

TEST(KeyCapsTest, RepeatedKeysKeepTheirPlacesAndReadAsOneText)
{
    testing::kitTestApp();
    // The same key twice must give two caps. Code that told the caps apart by their text would
    // lose one or place both in one spot.
    KeyCaps caps({"Ctrl", "K", "K"});
    const QList<QRect> frames = caps.capFrames();
    ASSERT_EQ(frames.size(), 3);
    // QRect's right() is the last pixel inside, left + width - 1, so the 1 is added to reach the
    // true edge before the spacing.
    EXPECT_EQ(frames[1].left(), frames[0].right() + 1 + KeyCaps::kSpacing);
    EXPECT_EQ(frames[2].left(), frames[1].right() + 1 + KeyCaps::kSpacing);
    EXPECT_EQ(caps.accessibleName(), QStringLiteral("Ctrl K K"));
    EXPECT_EQ(caps.sizeHint().width(), frames[2].right() + 1);
}

TEST(PanelShortcutKeysTest, StatusIconAndHighlightFollowEditingAndConflict)
{
    testing::kitTestApp();
    struct Case {
        bool editing, conflict;
        std::optional<QString> symbol;
        QColor highlight;
    };
    // A conflict wins over editing: with both flags set, the icon and the colour are those of the
    // conflict.
    const Case cases[] = {
        {false, false, std::nullopt, kBrand.accent(ColorScheme::light)},
        {true, false, QStringLiteral("pencil"), kBrand.accent(ColorScheme::light)},
        {false, true, QStringLiteral("exclamationmark.circle"), QColor(184, 80, 0)},
        {true, true, QStringLiteral("exclamationmark.circle"), QColor(184, 80, 0)},
    };
    for (const Case& c : cases) {
        PanelShortcutKeys box({"Ctrl", "E"}, std::nullopt, kBrand, c.editing, c.conflict, false,
                              {"Shortcut", "Press to change", "Change the shortcut", [] {}});
        EXPECT_EQ(PanelShortcutKeys::statusSymbol(c.editing, c.conflict), c.symbol);
        EXPECT_EQ(PanelShortcutKeys::highlightColor(kBrand, c.conflict, ColorScheme::light), c.highlight);
        EXPECT_EQ(box.isMarked(), c.editing || c.conflict);
        if (c.symbol) {
            ASSERT_NE(box.statusIcon(), nullptr);
            EXPECT_EQ(box.statusIcon()->symbolName(), *c.symbol);
            EXPECT_EQ(box.statusIcon()->color(), std::optional<QColor>(c.highlight));
        } else {
            EXPECT_EQ(box.statusIcon(), nullptr);
        }
    }
}

TEST(PanelShortcutKeysTest, EmptyKeysPlaceholderAndDisabledForms)
{
    testing::kitTestApp();
    // With no keys the box still keeps its minimum height, so a row does not collapse around it.
    PanelShortcutKeys empty({}, std::nullopt, kBrand, false, false);
    EXPECT_GE(empty.sizeHint().height(), PanelShortcutKeys::kMinimumHeight);
    EXPECT_EQ(empty.accessibleName(), QString());

    // A placeholder takes the place of the caps, even though keys are given, and is also what the
    // accessible name reads.
    PanelShortcutKeys placeholder({"Ctrl", "P"}, QStringLiteral("Not set"), kBrand, false, false);
    EXPECT_EQ(placeholder.caps(), nullptr);
    ASSERT_NE(placeholder.placeholderLabel(), nullptr);
    EXPECT_EQ(placeholder.placeholderLabel()->text(), QStringLiteral("Not set"));
    EXPECT_EQ(placeholder.accessibleName(), QStringLiteral("Not set"));

    // This form has no edit action. Disabled, it is drawn at half strength through a graphics
    // effect.
    PanelShortcutKeys display({"Ctrl", "D"}, std::nullopt, kBrand, false, true);
    EXPECT_EQ(display.drawnOpacity(), 0.5);
    auto* effect = dynamic_cast<QGraphicsOpacityEffect*>(display.graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->opacity(), 0.5);
    EXPECT_EQ(display.accessibleName(), QStringLiteral("Ctrl D"));

    int edits = 0;
    // With an edit action, being disabled is left to the widget's own enabled state: no effect is
    // set, the opacity stays 1, and a click must not reach the action.
    PanelShortcutKeys editor({"Ctrl", "D"}, std::nullopt, kBrand, false, false, true,
                             {"Shortcut", "Press to change", "Change the shortcut", [&] { ++edits; }});
    EXPECT_EQ(editor.drawnOpacity(), 1.0);
    EXPECT_EQ(editor.graphicsEffect(), nullptr);
    EXPECT_FALSE(editor.isEnabled());
    editor.click();
    EXPECT_EQ(edits, 0);

    PanelShortcutKeys live({"Ctrl", "D"}, std::nullopt, kBrand, false, false, false,
                           {"Shortcut", "Press to change", "Change the shortcut", [&] { ++edits; }});
    live.click();
    EXPECT_EQ(edits, 1);
    // A box that can be edited is named by its label, so the keys are offered separately as spoken
    // text.
    EXPECT_EQ(live.accessibleName(), QStringLiteral("Shortcut"));
    EXPECT_EQ(live.toolTip(), QStringLiteral("Change the shortcut"));
    EXPECT_EQ(live.spokenKeys(), QStringLiteral("Ctrl D"));
}

TEST(PanelShortcutKeysTest, BoxPadsItsCapsAndKeepsItsIdealWidth)
{
    testing::kitTestApp();
    PanelShortcutKeys box({"Ctrl", "Shift", "K"}, std::nullopt, kBrand, false, false);
    box.setAttribute(Qt::WA_DontShowOnScreen);
    box.show();
    box.resize(box.sizeHint());
    // The layout places the caps while events are processed, so their position is read only after
    // this.
    QCoreApplication::processEvents();
    EXPECT_EQ(box.caps()->x(), PanelShortcutKeys::kHorizontalPadding);
    EXPECT_EQ(box.width(), box.caps()->sizeHint().width() + 2 * PanelShortcutKeys::kHorizontalPadding);
    EXPECT_EQ(box.height(), PanelShortcutKeys::kMinimumHeight);
    EXPECT_EQ(box.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
}

} // namespace keyCapsTest
} // namespace pennwick
