/*
 * Checks the sort menu against a preferences object kept in memory: which choices it offers, which
 * of them are checked, and what picking one stores. The first tests go through shown(), which
 * refills the fixture's menu from the preferences and gives its texts, and item(), which finds an
 * action to trigger. The preferences carry the state from one step to the next, so a pick shows up
 * in the texts only after another shown(). The later tests build the button itself and look at
 * when its own menu is filled and where it opens.
 */
#include "app/views/browsing-views/NoteSortMenu.h"
#include "app/models/preferences/Preferences.h"
#include "platform/defaults/MemoryDefaultsStore.h"
#include "platform/keyvalue/NoAccount.h"
#include "platform/keyvalue/NoCloudStore.h"
#include "testing/QtPrinters.h"
#include "testing/QtApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTimer>

using namespace pennwick;

namespace noteSortMenuTest {

class NoteSortMenuTest : public ::testing::Test {
protected:

    // The menu's texts in order, a line as "-", a checked item marked "*".
    QStringList shown()
    {
        // Refilled on each call, so the list reflects the preferences as they are now. The
        // expected lists hold no leftovers, which means that filling must replace the earlier
        // actions; look an item up again after each call.
        fillSortChoices(menu, preferences);
        QStringList out;
        for (QAction* action : menu.actions())
            out << (action->isSeparator() ? QStringLiteral("-") : action->text() + (action->isChecked() ? "*" : ""));
        return out;
    }
    QAction* item(const QString& text)
    {
        // Matches the bare text, without the "*" that shown() adds. The tests use the result
        // without a check, so they must pass a text the filled menu really has.
        for (QAction* action : menu.actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    QApplication& app = pennwick::testing::application<QApplication>();  // before any widget of the fixture
    MemoryDefaultsStore defaults;
    NoCloudStore store;
    NoAccount identity;
    // Declared after the stores it is built from: members are initialised in the order of their
    // declaration and destroyed in reverse.
    Preferences preferences{PreferencesReach::shared, defaults, store, identity};
    QMenu menu;
};

TEST_F(NoteSortMenuTest, KeysALineAndTheDirectionsOfTheCurrentKey)
{
    EXPECT_EQ(shown(), (QStringList{"Date Edited*", "Date Created", "Name", "Color", "-", "Newest First*",
                                    "Oldest First"}));
}

TEST_F(NoteSortMenuTest, PickingNameThenBackToDateEdited)
{
    shown();
    item("Name")->trigger();
    // A new key brings a direction of its own: Name starts ascending, which the menu words as "A
    // to Z".
    EXPECT_EQ(preferences.values().noteSort, (NoteSort{NoteSort::Key::name, NoteSort::Direction::ascending}));
    EXPECT_EQ(shown(), (QStringList{"Date Edited", "Date Created", "Name*", "Color", "-", "A to Z*", "Z to A"}));

    item("Z to A")->trigger();
    shown();
    item("Name")->trigger();  // the current key keeps its direction
    EXPECT_EQ(preferences.values().noteSort.direction, NoteSort::Direction::descending);

    shown();
    item("Date Edited")->trigger();
    EXPECT_EQ(preferences.values().noteSort, (NoteSort{NoteSort::Key::dateEdited, NoteSort::Direction::descending}));
}

TEST_F(NoteSortMenuTest, ASortChosenElsewhereMovesTheChecks)
{
    // Set on the preferences and not through the menu, so the checks can only come from the stored
    // value.
    preferences.setNoteSort({NoteSort::Key::color, NoteSort::Direction::ascending});
    EXPECT_EQ(shown(), (QStringList{"Date Edited", "Date Created", "Name", "Color*", "-", "File Manager Order*",
                                    "Reverse Order"}));
}

TEST_F(NoteSortMenuTest, TheToolbarButton)
{
    NoteSortMenu button(preferences);
    EXPECT_EQ(button.toolTip(), u"Choose how the notes are ordered");
    EXPECT_EQ(button.text(), u"Sort By");
    EXPECT_FALSE(button.icon().isNull());
    // The choices are made as the menu opens.
    EXPECT_TRUE(button.choices()->actions().isEmpty());
    // Emitted by hand, which runs the filling without opening a popup.
    emit button.choices()->aboutToShow();
    // Four keys, the line and two directions: a separator counts as an action too.
    EXPECT_EQ(button.choices()->actions().size(), 7);
}

// The menu fills itself as it opens and is placed by its filled size: right to left, it
// ends where the button ends.
TEST_F(NoteSortMenuTest, OpensFilledAndPlacedByItsSize)
{
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    window.resize(320, 200);
    NoteSortMenu button(preferences, &window);
    button.move(200, 12);
    window.show();
    QRect shown;
    qsizetype choices = 0;
    // Queued before showMenu(), which does not return until the menu is closed. The callback runs
    // in the menu's own event loop, notes the geometry and closes the menu; without that close()
    // the test would hang.
    QTimer::singleShot(0, &button, [&] {
        shown = button.choices()->geometry();
        choices = button.choices()->actions().size();
        button.choices()->close();
    });
    button.showMenu();
    EXPECT_EQ(choices, 7);
    EXPECT_EQ(shown.size(), button.choices()->sizeHint());
    // QRect::right() is one less than left() + width(), so the sum is spelt out here: the menu's
    // left edge plus its width meets the x of the button's last column.
    EXPECT_EQ(shown.left() + shown.width(), button.mapToGlobal(button.rect().bottomRight()).x());
}

// Renders the button with its menu open, for a person to look at.
TEST_F(NoteSortMenuTest, RendersOpen)
{
    const QString out = qEnvironmentVariable("PENNWICK_SHOTS");
    if (out.isEmpty())
        GTEST_SKIP() << "set PENNWICK_SHOTS to a folder to render";
    preferences.setNoteSort({NoteSort::Key::name, NoteSort::Direction::descending});
    QWidget window;
    window.resize(320, 60);
    NoteSortMenu button(preferences, &window);
    button.move(12, 12);
    window.show();
    // Unlike showMenu(), popup() returns at once, so the events are processed by hand before the
    // widgets are grabbed.
    button.choices()->popup(window.mapToGlobal(QPoint(12, 44)));
    QApplication::processEvents();
    window.grab().save(QDir(out).filePath("sort-button.png"));
    button.choices()->grab().save(QDir(out).filePath("sort-menu.png"));
    button.choices()->hide();
}

}  // namespace noteSortMenuTest

