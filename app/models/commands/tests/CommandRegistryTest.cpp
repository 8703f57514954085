/*
 * Tests the order and keys of the command table and the registry that turns its rows into actions.
 * Each registry test starts from a Window, which joins a registry, an active window whose focus
 * can be moved and an editor object with its own Bold action. A test binds rules, moves the focus
 * or changes the flags its lambdas read, then looks at an item or triggers it. The registry cannot
 * notice a changed flag, so the tests call refresh() after changing one outside a command.
 */
#include "app/models/commands/CommandRegistry.h"
#include "app/models/commands/CommandTable.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <set>

using namespace pennwick;
using C = CommandId;
using Rule = CommandRegistry::Rule;

namespace commandRegistryTest {

QGuiApplication& gui()
{
    // QGuiApplication keeps referring to argc and argv, so both must live as long as it does. The
    // application is made on the first call, shared by the tests and never deleted.
    static int argc = 1;
    static char name[] = "pennwick-tests";
    static char* argv[] = {name, nullptr};
    static auto* app = new QGuiApplication(argc, argv);
    return *app;
}

// A window whose focus is on whichever object a test names, as a widget's would be.
class FocusWindow final : public QWindow {
public:
    // Until a test names an object, the window itself has the focus. The cast is needed because
    // the overridden method is const but returns a plain pointer.
    QObject* focusObject() const override { return focus_ ? focus_ : const_cast<FocusWindow*>(this); }
    void focusOn(QObject* focus)
    {
        // The new object is stored before the signal, because listeners ask focusObject() again.
        // For the active window QGuiApplication passes the change on, and the registry refreshes
        // itself on that, so no refresh() is needed after focusOn().
        focus_ = focus;
        emit focusObjectChanged(focusObject());
    }

private:
    QObject* focus_ = nullptr;
};

// An active window with two places for the focus; the editor, a context inside the
// window, answers Bold for itself.
struct Window {
    Window()
    {
        gui();
        // The action becomes a direct child of the editor, which is where the registry looks while
        // it walks from the focus object up through the parents.
        bold = CommandRegistry::contextAction(C::bold, &editor);
        QObject::connect(bold, &QAction::triggered, [this] { ++editorBolds; });
        // Puts the editor on the parent chain of inner, so a focus on inner finds the editor's
        // Bold. The object named other has no parent and finds no context.
        inner.setParent(&editor);
        window.show();
        window.requestActivate();
        // The application's focus object is that of its focused window, so moving the focus would
        // not reach the registry before the window is active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QAction* item(C id) const { return commands.action(id); }

    CommandRegistry commands;
    FocusWindow window;
    // Declared before inner, which becomes its child: members are destroyed in reverse order, so
    // inner leaves the editor before the editor deletes its remaining children.
    QObject editor;
    QObject inner;  // inside the editor
    QObject other;
    QAction* bold = nullptr;
    int editorBolds = 0;
};

TEST(CommandTable, NamesEveryCommandOnceInItsOrder)
{
    gui();  // the desktop's keys come from its theme
    const auto all = CommandTable::all();
    // CommandTable::of() uses the id as an index, so a row out of place would answer for another
    // command.
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(std::size_t(all[i].id), i);
    EXPECT_EQ(CommandTable::of(C::emptyTrash).id, C::emptyTrash);
    // The desktop's own find keys work beside those the menu shows.
    EXPECT_EQ(CommandTable::of(C::findAndReplace).keys.first().toString(), QStringLiteral("Ctrl+Alt+F"));
    // A sequence built from a standard key holds the desktop's first binding for it, so the test
    // names no particular key.
    EXPECT_TRUE(CommandTable::of(C::findAndReplace).keys.contains(QKeySequence(QKeySequence::Replace)));
}

TEST(CommandRegistry, ItemsHaveTheTablesTextAndKeys)
{
    Window w;
    EXPECT_EQ(w.item(C::newFolder)->text(), QStringLiteral("New Folder…"));
    // shortcut() is the first of the item's keys, the one the menus show.
    EXPECT_EQ(w.item(C::newFolder)->shortcut().toString(), QStringLiteral("Ctrl+Shift+N"));
    EXPECT_EQ(w.item(C::quit)->shortcutContext(), Qt::ApplicationShortcut);
    EXPECT_EQ(w.item(C::bold)->shortcutContext(), Qt::WindowShortcut);
    EXPECT_TRUE(w.item(C::asList)->isCheckable());
}

TEST(CommandRegistry, HoldsItemsOnlyForWhatTheMenuBarTheToolbarOrTheKeysReach)
{
    Window w;
    // The toolbar's own buttons mirror their items; the context menus' own commands
    // (Rename…, Move To, Put Back …) are run by their menus and have no item.
    const std::set<C> toolbar{C::editMode, C::readMode, C::emptyTrash};
    std::set<QAction*> reachable;
    // item() throws for a command without an item, so a reachable command that lacks one fails the
    // test here.
    for (const CommandDeclaration& command : CommandTable::all())
        if (command.place.menu != MenuId::none || !command.keys.isEmpty() || toolbar.contains(command.id))
            reachable.insert(w.item(command.id));
    const std::vector<QAction*> items = w.commands.actions();
    // Equal sets show that no item exists beyond the reachable ones; the counts below would reveal
    // an action listed twice, which a set hides.
    EXPECT_EQ(std::set<QAction*>(items.begin(), items.end()), reachable);
    EXPECT_EQ(items.size(), reachable.size());
    for (C contextOnly : {C::newFolderIn, C::renameItem, C::colorNotes, C::moveItems, C::showInFileManager,
                          C::moveToTrash, C::putBack, C::deleteImmediately})
        EXPECT_FALSE(CommandTable::of(contextOnly).windowItem);
}

TEST(CommandRegistry, TheWindowsRuleEnablesRunsAndNamesItsItem)
{
    Window w;
    EXPECT_FALSE(w.item(C::newNote)->isEnabled()) << "no one runs it yet";
    bool allowed = false;
    int runs = 0;
    {
        // Lives only to the end of this block, so that the checks after it see a rule whose owner
        // is gone.
        QObject owner;
        w.commands.bind(C::newNote, &owner,
                        Rule{[&] { ++runs; }, [&] { return allowed; }, nullptr, [] { return QStringLiteral("Make"); }});
        EXPECT_FALSE(w.item(C::newNote)->isEnabled());
        // run() asks the rule's enabled() before calling it, so the count stays at 0.
        w.item(C::newNote)->trigger();
        EXPECT_EQ(runs, 0) << "a rule that says no keeps its command from running";
        allowed = true;
        w.commands.refresh();
        EXPECT_TRUE(w.item(C::newNote)->isEnabled());
        EXPECT_EQ(w.item(C::newNote)->text(), QStringLiteral("Make"));
        w.item(C::newNote)->trigger();
        EXPECT_EQ(runs, 1);
    }
    // The end of the owner sends the registry nothing; this refresh finds its pointer null,
    // disables the item and restores the table's title.
    w.commands.refresh();
    EXPECT_FALSE(w.item(C::newNote)->isEnabled()) << "the rule went with its owner";
    EXPECT_EQ(w.item(C::newNote)->text(), QStringLiteral("New Note"));
}

TEST(CommandRegistry, TheFocusedContextAnswersBeforeTheWindow)
{
    Window w;
    int windowBolds = 0;
    bool windowAllows = false;
    // Declared after the Window and so destroyed before it: the rule, which refers to locals of
    // the test, is no longer asked while the window is torn down.
    QObject owner;
    w.commands.bind(C::bold, &owner, Rule{[&] { ++windowBolds; }, [&] { return windowAllows; }});

    w.window.focusOn(&w.inner);
    EXPECT_TRUE(w.item(C::bold)->isEnabled()) << "the context holding the focus answers";
    w.item(C::bold)->trigger();
    EXPECT_EQ(w.editorBolds, 1);
    EXPECT_EQ(windowBolds, 0);

    // A context that turns its command off hands it back to the window's rule.
    w.bold->setEnabled(false);
    // No refresh() is needed, because the registry listens to enabledChanged of the context
    // actions around the focus. The window's rule still says no, so nobody answers.
    EXPECT_FALSE(w.item(C::bold)->isEnabled());
    windowAllows = true;
    w.commands.refresh();
    w.item(C::bold)->trigger();
    EXPECT_EQ(windowBolds, 1);
    w.bold->setEnabled(true);
    EXPECT_TRUE(w.item(C::bold)->isEnabled());

    // Outside the context, the window's rule answers.
    w.window.focusOn(&w.other);
    w.item(C::bold)->trigger();
    EXPECT_EQ(w.editorBolds, 1);
    EXPECT_EQ(windowBolds, 2);
}

TEST(CommandRegistry, AnItemShowsTheTablesTitleWhereverTheWindowsRuleDoesNotName)
{
    Window w;
    QObject owner;
    // A missing enabled function means always enabled, and a missing checked function means
    // unchecked.
    w.commands.bind(C::bold, &owner, Rule{[] {}, nullptr, nullptr, [] { return QStringLiteral("Strong"); }});
    const QString table = CommandTable::of(C::bold).title();
    struct Step {
        QObject* focus;
        QString title;
    };
    // Each change of focus swaps the title, and going both ways twice shows that the rule's title
    // is put back as well as removed.
    for (const Step& step : {Step{&w.other, QStringLiteral("Strong")}, Step{&w.inner, table},
                             Step{&w.other, QStringLiteral("Strong")}, Step{&w.editor, table}}) {
        w.window.focusOn(step.focus);
        EXPECT_EQ(w.item(C::bold)->text(), step.title);
    }
    w.window.focusOn(&w.other);
    // The focus is outside the editor, so this change is not being watched; the registry learns of
    // it when the focus moves back in.
    w.bold->setEnabled(false);
    w.window.focusOn(&w.inner);
    EXPECT_EQ(w.item(C::bold)->text(), QStringLiteral("Strong")) << "a context that turned it off does not answer";
    // Disabled context actions are watched too, which is how the editor takes the item back
    // without a change of focus.
    w.bold->setEnabled(true);
    EXPECT_EQ(w.item(C::bold)->text(), table);
}

TEST(CommandRegistry, AMirrorShowsAndRunsItsCommand)
{
    Window w;
    bool list = true;
    int runs = 0;
    QObject owner;
    w.commands.bind(C::asBoard, &owner, Rule{[&] {
                                                 ++runs;
                                                 list = false;
                                             },
                                             [] { return true; }, [&] { return !list; }});
    QAction button(QStringLiteral("Board"));
    button.setCheckable(true);
    // mirror() copies the item's state at once, so the button is right before anything changes.
    w.commands.mirror(C::asBoard, &button);
    EXPECT_TRUE(button.isEnabled());
    EXPECT_FALSE(button.isChecked());
    // The rule clears list, the refresh after the run asks checked() again and checks the item,
    // and the item's changed signal carries the check to the button.
    button.trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(button.isChecked());
    EXPECT_TRUE(w.item(C::asBoard)->isChecked());
}

}  // namespace commandRegistryTest

namespace commandRegistryTest {

TEST(CommandRegistry, ARuleOverASubjectEnablesAndRunsTheContextMenusItemAndTheWindowsOwn)
{
    Window w;
    const ItemSubject trash = ItemSubject::ofFolder(FolderPath::root().appending(QStringLiteral(".trash")));
    const ItemSubject folder = ItemSubject::ofFolder(FolderPath::root().appending(QStringLiteral("A")));
    std::vector<std::optional<FolderPath>> emptied;
    QObject owner;
    // The window holds an item for emptyTrash, so this bind also gives that item a rule, which
    // passes on the window's subject, or an empty subject while none is set.
    w.commands.bind(
        C::emptyTrash, &owner,
        CommandRegistry::SubjectRule{[&](const ItemSubject& subject) { emptied.push_back(subject.folder); },
                                     [&](const ItemSubject& subject) { return subject.folder == trash.folder; }});

    // The context menu's item, made once, follows the subject it is aimed at.
    QAction* item = w.commands.subjectAction(C::emptyTrash);
    // The action is made at the first request and kept, so a menu can ask for it each time it
    // opens.
    EXPECT_EQ(item, w.commands.subjectAction(C::emptyTrash));
    EXPECT_NE(item, w.item(C::emptyTrash));
    EXPECT_EQ(item->text(), CommandTable::of(C::emptyTrash).title());
    w.commands.aim(folder);
    EXPECT_FALSE(item->isEnabled());
    item->trigger();
    EXPECT_TRUE(emptied.empty()) << "the rule is asked again when the item runs";
    w.commands.aim(trash);
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(emptied, (std::vector<std::optional<FolderPath>>{trash.folder}));

    // The window's item follows the same rule for the window's subject.
    ItemSubject shown = folder;
    // Setting the subject's function refreshes the items by itself; changing what it returns, as
    // below, needs a refresh().
    w.commands.setWindowSubject([&] { return shown; });
    EXPECT_FALSE(w.item(C::emptyTrash)->isEnabled());
    shown = trash;
    w.commands.refresh();
    EXPECT_TRUE(w.item(C::emptyTrash)->isEnabled());
    // The window's item asks for the window's subject when it runs and does not use the one last
    // aimed at.
    w.item(C::emptyTrash)->trigger();
    EXPECT_EQ(emptied.size(), 2u);
}

}  // namespace commandRegistryTest
