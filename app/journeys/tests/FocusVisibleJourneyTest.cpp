// Where the keyboard's focus is can be seen: in Preferences, and on the main window's
// panes and toolbar buttons, once Tab brought it there.
#include "app/views/browsing-views/NoteList.h"
#include "app/journeys/tests/ProjectOfEveryKind.h"
#include "app/views/organizer-views/FolderSidebar.h"
#include "app/shell/MenuCommands.h"
#include "app/shell/Notebook.h"
#include "app/shell/PennwickWindow.h"
#include "kit/ui/KitWindows.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QToolBar>

using namespace pennwick;
using namespace pennwick::journeys;

namespace focusVisibleJourney {

// Drawing is judged by comparing images: a widget is grabbed before and after the focus moves, and
// equal images mean that nothing on screen shows where the focus went. The grabbing helper lets
// the program settle first, so that pending repaints don't pass for a difference, and also saves
// each image as a PNG when PENNWICK_SHOT_DIR is set. In Preferences the focus moves by real Tab
// presses and the whole window is compared; in the main window each control is given the focus
// directly and compared alone.
QImage picture(QWidget* widget, const QString& name)
{
    Journey::settle();
    const QImage image = widget->grab().toImage();
    if (const QByteArray dir = qgetenv("PENNWICK_SHOT_DIR"); !dir.isEmpty())
        image.save(QString::fromLocal8Bit(dir) + u'/' + name + QStringLiteral(".png"));
    return image;
}

// Looks through the top-level windows again and again until a visible one has the title. When the
// wait runs out the result is null, so the caller has to check it before use.
QWidget* preferencesWindow()
{
    QWidget* found = nullptr;
    Journey::waitFor([&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->windowTitle() == QStringLiteral("Preferences"))
                found = window;
        return found != nullptr;
    });
    return found;
}

TEST(FocusVisibleJourney, TabInPreferencesMovesAVisibleRingFromControlToControl)
{
    Journey j(projectOfEveryKind());
    j.commands().action(MenuCommands::Command::preferences)->trigger();
    QWidget* preferences = preferencesWindow();
    ASSERT_NE(preferences, nullptr);
    preferences->activateWindow();
    // Qt has a focus widget only while one of the program's windows is active, so the key presses
    // below need this wait.
    ASSERT_TRUE(Journey::waitFor([&] { return preferences->isActiveWindow(); }));
    // The window opens on its first control, not on the page around the controls.
    QWidget* first = QApplication::focusWidget();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(qobject_cast<QAbstractScrollArea*>(first)) << first->metaObject()->className();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    const QImage one = picture(preferences, QStringLiteral("preferences-focus-1"));
    // Remembered between the two Tabs: if the focus had stayed put, equal images would say nothing
    // about the ring.
    QWidget* second = QApplication::focusWidget();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    const QImage two = picture(preferences, QStringLiteral("preferences-focus-2"));
    ASSERT_NE(second, QApplication::focusWidget());
    EXPECT_NE(one, two) << "the focus moved and nothing on screen shows it";
    PreferencesWindow::close();
}

TEST(FocusVisibleJourney, PanesAndToolbarButtonsShowTheFocusTabGaveThem)
{
    Journey j(projectOfEveryKind());
    QWidget* list = &j.list();
    QWidget* sidebar = &j.sidebar();
    QWidget* sortBy = nullptr;
    for (QWidget* child : j.notebook().toolbar()->findChildren<QWidget*>())
        if (child->accessibleName() == QStringLiteral("Sort By"))
            sortBy = child;
    ASSERT_NE(sortBy, nullptr);
    j.notebook().searchField()->setFocus(Qt::OtherFocusReason);
    for (QWidget* control : {list, sidebar, sortBy}) {
        SCOPED_TRACE(control->metaObject()->className());
        const QString name = QString::fromLatin1(control->metaObject()->className());
        const QImage unfocused = picture(control, name + QStringLiteral("-unfocused"));
        // The reason reaches the widget in its focus event, and a widget may draw its focus for
        // Tab but not for other reasons.
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->hasFocus());
        const QImage focused = picture(control, name + QStringLiteral("-focused"));
        j.shot(name + QStringLiteral("-in-the-window"));
        EXPECT_NE(unfocused, focused) << "the focus came by Tab and nothing shows it";
        // Taking the focus away must bring back the first image exactly, and it leaves the next
        // control unfocused for its own first image.
        j.notebook().searchField()->setFocus(Qt::OtherFocusReason);
        EXPECT_EQ(picture(control, name + QStringLiteral("-left")), unfocused);
    }
}

}  // namespace focusVisibleJourney
