// Return presses the button the keyboard reached, as Space does, wherever Tab leads: a
// sheet's Cancel, a confirmation's button, a banner's, the find bar's, the Preferences
// window's pop-up button.
#include "app/journeys/tests/Journey.h"
#include "app/shell/Notebook.h"
#include "app/views/browsing-views/NoteList.h"
#include "app/shell/PennwickWindow.h"
#include "app/views/organizer-views/NameSheet.h"
#include "app/views/organizer-views/OrganizeQuestions.h"
#include "kit/ui/InlineNotice.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <functional>

using namespace pennwick;
using namespace pennwick::journeys;

namespace returnKeyJourney {

QString focusText()
{
    auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    return button ? button->text() : QStringLiteral("<not a button>");
}

// Tab until the focused widget is the button `wanted` picks; false after a lap of them all.
bool tabToButton(Journey& j, const std::function<bool(QAbstractButton*)>& wanted)
{
    for (int tab = 0; tab < 60; ++tab) {
        auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        if (button && wanted(button))
            return true;
        j.press(Qt::Key_Tab);
    }
    return false;
}

std::function<bool(QAbstractButton*)> titled(const QString& text)
{
    return [text](QAbstractButton* button) { return button->text() == text || button->accessibleName() == text; };
}

TEST(ReturnKeyJourney, ReturnPressesTheFocusedButtonOfSheetsBarsAndBanners)
{
    Journey j({{QStringLiteral("Apples.md"), "# Apples\n\napples and pears\n"},
               {QStringLiteral("Cafe\u0301.md"), "# Decomposed\n"},
               {QStringLiteral("Caf\u00e9.md"), "# Composed\n"},
               {QStringLiteral(".trash/Old.md"), "old\n"}});
    ASSERT_TRUE(j.clickNoteAndWait(QStringLiteral("Apples.md")));

    // The New Folder sheet: Return on its Cancel cancels, where it used to make the folder.
    j.press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    auto* sheet = qobject_cast<NameSheet*>(j.window().questions().presented());
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(Journey::waitFor([&] { return QApplication::focusWidget() == &sheet->field(); }));
    ASSERT_TRUE(tabToButton(j, titled(QStringLiteral("Cancel")))) << focusText().toStdString();
    j.press(Qt::Key_Return);
    ASSERT_TRUE(Journey::waitFor([&] { return !j.window().questions().presented(); }));
    Journey::settle();
    EXPECT_FALSE(j.exists(QStringLiteral("New Folder")));

    // The find bar's Done button closes it.
    ASSERT_TRUE(j.focusText());
    j.press(QKeySequence(QStringLiteral("Ctrl+F")));
    QWidget* bar = QApplication::focusWidget() ? QApplication::focusWidget()->parentWidget() : nullptr;
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(tabToButton(j, titled(QStringLiteral("Done")))) << focusText().toStdString();
    j.press(Qt::Key_Return);
    EXPECT_TRUE(Journey::waitFor([&] { return !bar->isVisible(); }));

    // The banner that names a file left out: its Dismiss button dismisses it.
    ASSERT_TRUE(Journey::waitFor([&] { return j.notebook().leftOutNotice() && j.notebook().leftOutNotice()->isVisible(); }));
    auto* dismiss = j.notebook().leftOutNotice()->findChild<QAbstractButton*>();
    ASSERT_NE(dismiss, nullptr);
    // From the list: Tab in the note's text indents.
    j.list().setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(tabToButton(j, [dismiss](QAbstractButton* button) { return button == dismiss; }))
        << focusText().toStdString();
    j.press(Qt::Key_Return);
    EXPECT_TRUE(Journey::waitFor([&] { return j.notebook().leftOutNotice() == nullptr; }));

    // The Preferences window's pop-up button opens its menu.
    j.press(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    QWidget* preferences = nullptr;
    ASSERT_TRUE(Journey::waitFor([&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->windowTitle() == u"Preferences")
                preferences = window;
        return preferences != nullptr;
    }));
    QApplication::setActiveWindow(preferences);
    ASSERT_TRUE(Journey::waitFor([&] { return QApplication::focusWidget() != nullptr; }));
    QPushButton* folder = nullptr;
    ASSERT_TRUE(tabToButton(j, [&](QAbstractButton* button) {
        auto* push = qobject_cast<QPushButton*>(button);
        return push && push->menu() && push->accessibleName() == u"Folder" && (folder = push);
    })) << focusText().toStdString();
    // The menu runs its own loop until it closes: it is closed as soon as it shows.
    bool menuShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (folder->menu()->isVisible()) {
            menuShown = true;
            folder->menu()->close();
        }
    });
    watch.start(20);
    j.press(Qt::Key_Return);
    EXPECT_TRUE(Journey::waitFor([&] { return menuShown; }));
    watch.stop();
    preferences->close();
    ASSERT_TRUE(Journey::waitFor([&] { return !preferences->isVisible(); }));
}

}  // namespace returnKeyJourney
