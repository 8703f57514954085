// What a screen reader meets in the window: every element that takes the keyboard focus
// has a name and the role of what it does, with a note open in either mode, and in the
// Preferences window.
#include "app/journeys/tests/ProjectOfEveryKind.h"
#include "app/shell/MenuCommands.h"
#include "app/shell/PennwickWindow.h"
#include "kit/ui/KitWindows.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QToolBar>
#include <QWidget>

#include <iostream>
#include <map>

using namespace pennwick;
using namespace pennwick::journeys;

namespace accessibleTreeJourney {

// A snapshot of one widget's accessible data, taken during walk(). The strings are copies, but
// `object` is a borrowed pointer, good only while the widget lives.
struct Element {
    QString path;  // the roles and names down to it, to find it in a failure message
    QAccessible::Role role;
    QString name;
    QString value;
    QObject* object;
};

// Turns a role into a word for paths and failure messages. A role missing from the table is
// written in hex, so QAccessible::Link (0x1E) gives "role 0x1e". The checks compare these words
// instead of the enum values, so two roles must not share a word here, or a wrong role would pass
// as the right one.
QString roleName(QAccessible::Role role)
{
    static const std::map<QAccessible::Role, const char*> names {
        {QAccessible::Client, "filler"},
        {QAccessible::Pane, "pane"},
        {QAccessible::Grouping, "grouping"},
        {QAccessible::PushButton, "push button"},
        {QAccessible::CheckBox, "check box"},
        {QAccessible::RadioButton, "radio button"},
        {QAccessible::ComboBox, "combo box"},
        {QAccessible::EditableText, "text field"},
        {QAccessible::StaticText, "text"},
        {QAccessible::Dialog, "dialog"},
        {QAccessible::Window, "window"},
        {QAccessible::Heading, "heading"},
        {QAccessible::ToolBar, "toolbar"},
        {QAccessible::List, "list"},
        {QAccessible::Tree, "tree"},
        {QAccessible::Splitter, "split pane"},
        {QAccessible::ScrollBar, "scroll bar"},
        {QAccessible::ButtonMenu, "menu button"},
        {QAccessible::Document, "document"},
        {QAccessible::Table, "table"},
        {QAccessible::ToolTip, "tip"},
    };
    const auto found = names.find(role);
    return found != names.end() ? QString::fromLatin1(found->second)
                                : QStringLiteral("role 0x%1").arg(int(role), 0, 16);
}

// The elements below `root` that stand for widgets; the rows and cells of item views
// are their views' own business, and their views are walked as one element.
void walk(QAccessibleInterface* node, const QString& path, std::vector<Element>& into, int depth = 0)
{
    // The depth limit ends the recursion even if the tree were to loop back on itself: the root is
    // at depth 0, and nodes deeper than 60 are left out along with all below them.
    if (!node || !node->isValid() || depth > 60)
        return;
    QObject* object = node->object();
    // Built for every node, also for those that get no Element, so a path shows each step from the
    // window down.
    const QString here = path + u'/' + roleName(node->role()) + u' ' + u'"' + node->text(QAccessible::Name) + u'"';
    // A node without a widget is not recorded, but its children are still visited. takesFocus()
    // relies on this filter for its cast to QWidget.
    if (object && object->isWidgetType())
        into.push_back({here, node->role(), node->text(QAccessible::Name), node->text(QAccessible::Value), object});
    // Checked after the node itself was recorded, so a list, tree or table is in the result while
    // its contents are not.
    const QAccessible::Role role = node->role();
    if (role == QAccessible::List || role == QAccessible::Tree || role == QAccessible::Table)
        return;
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), here, into, depth + 1);
}

// Parents come before their children, in the order of the accessible tree. The tree is read anew
// on each call, so a caller that polls sees widgets that have appeared since.
std::vector<Element> elementsOf(QWidget* window)
{
    std::vector<Element> all;
    walk(QAccessible::queryAccessibleInterface(window), QString(), all);
    return all;
}

// What Tab reaches, and the toolbar's buttons, which the arrow keys reach from there.
bool takesFocus(const Element& element)
{
    // The cast holds because walk() records only objects that are widgets.
    auto* widget = static_cast<QWidget*>(element.object);
    // Only a button whose direct parent is the toolbar counts; it is then included even if its own
    // focus policy is Qt::NoFocus.
    const bool inToolbar = qobject_cast<QAbstractButton*>(widget) && qobject_cast<QToolBar*>(widget->parentWidget());
    // A widget with a focus proxy hands its focus on and is passed over by Tab.
    return widget->isVisible() && !widget->focusProxy() && (widget->focusPolicy() != Qt::NoFocus || inToolbar);
}

// Roles that say nothing of what a focused element does.
bool isVague(QAccessible::Role role)
{
    // NoRole is included, so an element that reports no role at all is listed as vague too.
    return role == QAccessible::Client || role == QAccessible::Grouping || role == QAccessible::Pane ||
           role == QAccessible::NoRole;
}

// The result of one pass over a window. `unnamed` and `vague` hold paths rather than names, since
// an element without a name could not be found by it. One element may be in both lists but is
// counted once in `focusable`.
struct Census {
    int focusable = 0;
    std::vector<QString> unnamed;
    std::vector<QString> vague;
};

// Gathers and prints the figures but asserts nothing; expectEveryFocusableNamed() judges them.
// `what` only labels the printed line.
Census census(QWidget* window, const char* what)
{
    Census result;
    for (const Element& element : elementsOf(window)) {
        if (!takesFocus(element))
            continue;
        ++result.focusable;
        // A name made of spaces alone counts as no name.
        if (element.name.trimmed().isEmpty())
            result.unnamed.push_back(element.path);
        if (isVague(element.role))
            result.vague.push_back(element.path);
    }
    // Printed on passing runs too, so the number of elements covered can be read from the test's
    // output.
    std::cout << what << ": " << result.focusable << " focusable, " << result.unnamed.size() << " unnamed, "
              << result.vague.size() << " with a vague role\n";
    return result;
}

// One path to a line, for the end of a failure message.
std::string listed(const std::vector<QString>& paths)
{
    QString all;
    for (const QString& path : paths)
        all += path + u'\n';
    return all.toStdString();
}

// The element of this widget, found by its accessible name among the window's.
std::optional<Element> named(QWidget* window, const QString& name)
{
    // Asking for focus as well as the name passes over a plain text label that has the same words
    // as the field it describes. If several elements match, the first in tree order is returned.
    for (const Element& element : elementsOf(window))
        if (element.name == name && takesFocus(element))
            return element;
    return std::nullopt;
}

// Uses EXPECT throughout, so one run reports the unnamed and the vague elements together.
void expectEveryFocusableNamed(QWidget* window, const char* what)
{
    const Census found = census(window, what);
    // Guards the two checks below, which would pass on empty lists if the walk had reached
    // nothing. At least six focusable elements are needed.
    EXPECT_GT(found.focusable, 5) << what;
    EXPECT_TRUE(found.unnamed.empty()) << what << ", unnamed:\n" << listed(found.unnamed);
    EXPECT_TRUE(found.vague.empty()) << what << ", with a vague role:\n" << listed(found.vague);
}

struct ExpectedRole {
    QString name;
    QAccessible::Role role;
};

// A missing name ends this helper at the ASSERT, leaving the later names unchecked; the calling
// test is marked as failed but goes on. A wrong role is only an EXPECT, so the loop continues to
// the next name.
void expectRoles(QWidget* window, const std::vector<ExpectedRole>& expected)
{
    for (const ExpectedRole& want : expected) {
        const std::optional<Element> element = named(window, want.name);
        ASSERT_TRUE(element.has_value()) << "no focusable element named " << want.name.toStdString();
        EXPECT_EQ(roleName(element->role), roleName(want.role)) << element->path.toStdString();
    }
}

TEST(AccessibleTreeJourney, EveryFocusableElementOfTheWindowIsNamedWithItsRoleInBothModes)
{
    Journey j(projectOfEveryKind());
    ASSERT_TRUE(j.clickNoteAndWait(QStringLiteral("Trip.md")));
    // Done before the census so that the "Find" field expected below is among the window's
    // elements.
    j.press(QKeySequence(QStringLiteral("Ctrl+F")));
    expectEveryFocusableNamed(&j.window(), "edit mode");
    const std::vector<ExpectedRole> roles {
        {QStringLiteral("List"), QAccessible::RadioButton},
        {QStringLiteral("Board"), QAccessible::RadioButton},
        {QStringLiteral("Edit"), QAccessible::RadioButton},
        {QStringLiteral("Read"), QAccessible::RadioButton},
        {QStringLiteral("Folders"), QAccessible::Tree},
        {QStringLiteral("Search All Notes"), QAccessible::EditableText},
        {QStringLiteral("Note Text"), QAccessible::EditableText},
        {QStringLiteral("Find"), QAccessible::EditableText},
    };
    expectRoles(&j.window(), roles);

    ASSERT_TRUE(j.toggleMode());
    // The reading view shows its text once the first screen of it is composed.
    ASSERT_TRUE(Journey::waitFor([&] { return named(&j.window(), QStringLiteral("Note Text")).has_value(); }));
    expectEveryFocusableNamed(&j.window(), "read mode");
    // The name stays the same in both modes while the role changes: an editable text in edit mode,
    // a document in read mode.
    expectRoles(&j.window(), {{QStringLiteral("Note Text"), QAccessible::Document}});
}

TEST(AccessibleTreeJourney, ThePreferencesWindowIsANamedDialogWithAHeadingAndComboBoxes)
{
    Journey j(projectOfEveryKind());
    ASSERT_TRUE(j.clickNoteAndWait(QStringLiteral("Trip.md")));
    j.commands().action(MenuCommands::Command::preferences)->trigger();
    QWidget* preferences = nullptr;
    ASSERT_TRUE(Journey::waitFor([&] {
        // The action gives back no window, so it is looked for by title among the visible
        // top-level widgets until it appears. The pointer stays null until then, which keeps
        // waitFor() polling.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->windowTitle() == QStringLiteral("Preferences"))
                preferences = window;
        return preferences != nullptr;
    }));
    expectEveryFocusableNamed(preferences, "preferences");

    // The window itself is checked directly, because the census covers it only if it takes the
    // focus.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(preferences);
    EXPECT_EQ(roleName(window->role()), roleName(QAccessible::Dialog));
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Preferences"));
    bool heading = false;
    // Goes through elementsOf() rather than named(), which would pass over a heading that takes no
    // focus. Both role and text must match on the same element, so the window's own title does not
    // count.
    for (const Element& element : elementsOf(preferences))
        heading = heading || (element.role == QAccessible::Heading && element.name == QStringLiteral("Preferences"));
    EXPECT_TRUE(heading) << "no heading names the page";
    // "Folders" is a combo box here but a tree in the main window; the names are looked up only
    // within the window passed in.
    expectRoles(preferences, {{QStringLiteral("Folders"), QAccessible::ComboBox},
                              {QStringLiteral("When Editing"), QAccessible::ComboBox},
                              {QStringLiteral("Excerpt Lines"), QAccessible::ComboBox},
                              {QStringLiteral("Folder"), QAccessible::ComboBox}});
    const std::optional<Element> folder = named(preferences, QStringLiteral("Folder"));
    ASSERT_TRUE(folder.has_value());
    // Only asks for some value, whichever folder is set, while the size below must read exactly
    // "Medium".
    EXPECT_FALSE(folder->value.isEmpty()) << "the Today's Note folder names its value";
    const std::optional<Element> size = named(preferences, QStringLiteral("Folders"));
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->value, QStringLiteral("Medium"));
    PreferencesWindow::close();
}

}  // namespace accessibleTreeJourney
