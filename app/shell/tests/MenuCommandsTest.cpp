/*
 * Holds the menu bar to its rules over a real model: which items are enabled in which state, the
 * keys they carry, the order they stand in and what triggering them changes. The Menus fixture
 * puts MenuCommands on a bare main window, so results are read from the model and from the
 * QActions, with no panes involved. Menus start empty and fill on aboutToShow, while action()
 * reaches the commands from the start; the layout test therefore emits that signal before it reads
 * a menu.
 */
#include "app/models/organizer/Organizer.h"
#include "app/shell/MenuCommands.h"
#include "app/views/note-view/NoteImages.h"
#include "app/shell/tests/ShellHarness.h"
#include "testing/ProjectPrinters.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace pennwick;
using namespace pennwick::testing;
using C = MenuCommands::Command;

namespace menuCommandsTest {

const NotePath trip(FolderPath::root(), QStringLiteral("Trip.md"));

// One note at the root is enough here; its title "Trip" gives the file name in the path above, so
// the two must change together.
std::vector<NoteSpec> notes()
{
    return {{FolderPath::root(), QStringLiteral("Trip"), QStringLiteral("# Trip\n"), 1}};
}

// The menus of a window over the fixture's model, with the organizer's commands.
struct Menus : WindowFixture {
    Menus() : commands(*model, *window.menuBar(), window) {}
    bool enabled(C command) const { return commands.action(command)->isEnabled(); }
    // Declared before the commands because the constructor hands them this window and its menu
    // bar; members are built in the order they are declared.
    QMainWindow window;
    MenuCommands commands;
    // Holds back a create while a test looks at the menus. It belongs to the fixture because the
    // port is given its address.
    Gate gate;
};

// Runs a table of states. A row lists only the commands that matter to its state, so a command
// missing from both lists is not checked there.
TEST(MenuCommands, EachItemIsEnabledByItsRule)
{
    struct Case {
        const char* name;
        std::function<void(Menus&)> arrange;
        std::vector<C> on;
        std::vector<C> off;
        bool findMenu;
        bool sortMenu;
    };
    // Preferences and Open Folder stay on even with no project, so that the user can get to one.
    const std::vector<C> always{C::preferences, C::openFolder};
    const std::vector<Case> cases = {
        {"no project", [](Menus&) {}, always,
         {C::searchAll, C::asList, C::asBoard, C::newNote, C::todaysNote, C::newFolder, C::print, C::exportPdf, C::bold,
          C::italic, C::toggleMode},
         false, false},
        {"a project, no note",
         [](Menus& m) { m.openProject(notes()); },
         {C::searchAll, C::asList, C::asBoard, C::newNote, C::todaysNote, C::newFolder, C::preferences, C::openFolder},
         {C::find, C::findNext, C::bold, C::italic, C::print, C::exportPdf, C::toggleMode},
         false, true},
        {"a note open",
         [](Menus& m) {
             m.openProject(notes());
             m.openNote(trip);
         },
         {C::find, C::findAndReplace, C::findNext, C::findPrevious, C::bold, C::italic, C::print, C::exportPdf,
          C::toggleMode},
         {},
         true, true},
        {"read mode",
         [](Menus& m) {
             m.openProject(notes());
             m.openNote(trip);
             m.model->setMode(NoteMode::read);
         },
         {C::print, C::toggleMode, C::find}, {C::bold, C::italic}, true, true},
        {"the trash selected",
         [](Menus& m) {
             m.openProject(notes());
             m.model->library().select(Selection(FolderSelection::trash()));
         },
         {C::searchAll, C::asList}, {C::newNote, C::todaysNote, C::newFolder}, false, true},
        {"a write running",
         [](Menus& m) {
             auto port = m.openProject(notes());
             // Set before the note is asked for, so that the create stops at the gate and the
             // write is still running when the items are checked.
             port->createGate = &m.gate;
             ASSERT_TRUE(m.model->organizer().newNote());
         },
         {C::searchAll, C::openFolder}, {C::newNote, C::todaysNote, C::newFolder}, false, true},
        {"the library still reading",
         [](Menus& m) {
             auto port = m.openProject(notes());
             // Set before the library begins again, so that it is still reading when the items are
             // checked. New Note is on in that state, while Today's Note has to wait.
             port->holdEvents = true;
             m.model->library().begin(port);
         },
         {C::newNote, C::newFolder}, {C::todaysNote}, false, true},
        {"the folder did not open",
         [](Menus& m) {
             // The failure is reported with the token that startOpening hands out, so it counts as
             // the outcome of this opening.
             finish(m.model->startOpening([&m](CancelToken cancel) {
                 return m.model->failOpening(QStringLiteral("Gone"), LibraryFailure::missing, cancel);
             }));
         },
         always, {C::searchAll, C::asList, C::asBoard, C::newNote}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each row keeps one state from leaking into the next.
        Menus m;
        c.arrange(m);
        for (C command : c.on)
            EXPECT_TRUE(m.enabled(command)) << m.commands.action(command)->text().toStdString();
        for (C command : c.off)
            EXPECT_FALSE(m.enabled(command)) << m.commands.action(command)->text().toStdString();
        EXPECT_EQ(m.commands.findMenu()->isEnabled(), c.findMenu);
        EXPECT_EQ(m.commands.sortMenu()->isEnabled(), c.sortMenu);
        // Lets a create that was held go on, then waits until no write is current, so that none is
        // still at the gate when the fixture is destroyed. In the rows that hold nothing this ends
        // at once.
        m.gate.open();
        waitUntil([&] { return !m.model->writes().current(); });
    }
}

TEST(MenuCommands, ShortcutsUseCtrlForCommand)
{
    Menus m;
    // toString() gives the portable form by default, so the keys compare the same whatever the
    // language of the desktop.
    const std::vector<std::pair<C, const char*>> keys = {
        {C::newNote, "Ctrl+N"},        {C::todaysNote, "Ctrl+T"},        {C::newFolder, "Ctrl+Shift+N"},
        {C::openFolder, "Ctrl+O"},     {C::print, "Ctrl+P"},             {C::preferences, "Ctrl+,"},
        {C::searchAll, "Ctrl+K"},      {C::find, "Ctrl+F"},              {C::findAndReplace, "Ctrl+Alt+F"},
        {C::findNext, "Ctrl+G"},       {C::findPrevious, "Ctrl+Shift+G"}, {C::bold, "Ctrl+B"},
        {C::italic, "Ctrl+I"},         {C::asList, "Ctrl+1"},            {C::asBoard, "Ctrl+2"},
        {C::toggleMode, "Ctrl+E"},     {C::cut, "Ctrl+X"},               {C::copy, "Ctrl+C"},
        {C::paste, "Ctrl+V"},          {C::deleteSelection, "Del"},      {C::selectAll, "Ctrl+A"},
    };
    for (const auto& [command, key] : keys)
        EXPECT_EQ(m.commands.action(command)->shortcut().toString(), QString::fromUtf8(key));
    // Export as PDF is the one command here that must have no key.
    EXPECT_TRUE(m.commands.action(C::exportPdf)->shortcut().isEmpty());
}

TEST(MenuCommands, LayoutItemsSwitchOnlyTheLayout)
{
    Menus m;
    m.openProject(notes());
    int changes = 0;
    QObject::connect(&m.model->library(), &Library::layoutChanged, [&] { ++changes; });
    // Triggering the layout that is already shown must not announce a change, which is why the
    // count is read before the board is chosen.
    m.commands.action(C::asList)->trigger();
    EXPECT_EQ(changes, 0) << "the list was shown already";
    m.commands.action(C::asBoard)->trigger();
    EXPECT_EQ(m.model->library().layout(), NotesLayout::board);
    EXPECT_TRUE(m.commands.action(C::asBoard)->isChecked());
    EXPECT_FALSE(m.commands.action(C::asList)->isChecked());
    // The layout belongs to the library; the preference only says which one a project opens with,
    // so switching must leave it alone.
    EXPECT_EQ(m.model->preferences().values().openingLayout, NotesLayout::list) << "the preference stays";
    m.commands.action(C::asList)->trigger();
    EXPECT_EQ(m.model->library().layout(), NotesLayout::list);
}

// The items are made when their menu first opens; their keys work from the start.
TEST(MenuCommands, KeysWorkBeforeTheirMenuFirstOpens)
{
    Menus m;
    m.openProject(notes());
    m.window.show();
    m.window.activateWindow();
    // A window's shortcuts fire only while it is active, so a key sent earlier would be lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m.window));
    // Guards the premise: with a menu filled already, the key presses below would say nothing
    // about keys that work before it opens.
    for (QAction* top : m.window.menuBar()->actions())
        ASSERT_TRUE(top->menu()->actions().isEmpty()) << top->text().toStdString();
    QTest::keyClick(&m.window, Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(m.model->library().layout(), NotesLayout::board);
    QTest::keyClick(&m.window, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(m.model->library().layout(), NotesLayout::list);
}

TEST(MenuCommands, TheModeItemNamesTheOtherMode)
{
    Menus m;
    m.openProject(notes());
    m.openNote(trip);
    // The text names the mode a click leads to, not the current one: "Read Note" while editing,
    // "Edit Note" while reading.
    EXPECT_EQ(m.commands.action(C::toggleMode)->text(), QStringLiteral("Read Note"));
    m.commands.action(C::toggleMode)->trigger();
    EXPECT_EQ(m.model->openNote().mode(), NoteMode::read);
    EXPECT_EQ(m.commands.action(C::toggleMode)->text(), QStringLiteral("Edit Note"));
}

TEST(MenuCommands, FindItemsAskTheEditorOfTheOpenNote)
{
    Menus m;
    m.openProject(notes());
    m.openNote(trip);
    m.commands.action(C::findPrevious)->trigger();
    // The command leaves a request in the model, naming the action and the note. No editor exists
    // in this fixture to take it, so it is still pending here.
    ASSERT_TRUE(m.model->pendingFind());
    EXPECT_EQ(m.model->pendingFind()->action, FindAction::previous);
    EXPECT_EQ(m.model->pendingFind()->note, trip);
}

// Every item of a menu with its keys, submenus indented, "-" for a separator.
QStringList layoutOf(QMenu& menu, const QString& indent = {})
{
    QStringList lines;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            lines << indent + u'-';
            continue;
        }
        const QString keys = action->shortcut().toString();
        // A line reads like "New Note [Ctrl+N]" after its indent; an item without keys gets no
        // brackets.
        lines << indent + action->text() + (keys.isEmpty() ? QString() : QStringLiteral(" [") + keys + u']');
        // Goes down only into submenus whose parent is this menu; one with another parent is
        // listed by its title alone.
        if (action->menu() && action->menu()->parent() == &menu)
            lines << layoutOf(*action->menu(), indent + QStringLiteral("  "));
    }
    return lines;
}

TEST(MenuCommands, TheMenuBarHoldsEveryItemInItsPlace)
{
    Menus m;
    m.openProject(notes());
    // The File menu lists items for the selected note, such as Rename and Move To, so one is
    // selected before it is filled.
    m.model->library().select(Selection::withNote(FolderSelection::folder(FolderPath::root()), trip));
    QStringList menus;
    QStringList items;
    for (QAction* top : m.window.menuBar()->actions()) {
        menus << top->text();
        // Fills the menu as opening it would, without putting a popup on the screen.
        emit top->menu()->aboutToShow();
        items << top->text().remove(u'&') << layoutOf(*top->menu(), QStringLiteral("  "));
        // Saves a picture of the menu only when the variable names a folder; a plain run writes
        // nothing.
        if (const QString shots = qEnvironmentVariable("PENNWICK_SHOT_DIR"); !shots.isEmpty())
            top->menu()->grab().save(shots + QStringLiteral("/menu-") + top->text().remove(u'&') + QStringLiteral(".png"));
    }
    EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "F&ormat", "&View"}));
    // Redo shows the desktop's first binding: Ctrl+Shift+Z or Ctrl+Y.
    const QString redo = QKeySequence::keyBindings(QKeySequence::Redo).first().toString();
    const QStringList expected = {
        "File",
        "  New Note [Ctrl+N]", "  Today’s Note [Ctrl+T]", "  New Folder… [Ctrl+Shift+N]", "  Open Folder… [Ctrl+O]",
        "  -",
        "  Rename…", "  Color", "    No color", "    Gray", "    Green", "    Purple", "    Blue", "    Yellow",
        "    Red", "    Orange", "  Move To", "    Notes", "  -", "  Show in File Manager", "  -", "  Move to Trash",
        "  -",
        "  Print… [Ctrl+P]", "  Export as PDF…", "  -", "  Quit [Ctrl+Q]",
        "Edit",
        "  Undo [Ctrl+Z]", "  Redo [" + redo + "]", "  -",
        "  Cut [Ctrl+X]", "  Copy [Ctrl+C]", "  Paste [Ctrl+V]", "  Delete [Del]", "  Select All [Ctrl+A]", "  -",
        "  Search All Notes [Ctrl+K]",
        "  Find", "    Find… [Ctrl+F]", "    Find and Replace… [Ctrl+Alt+F]", "    Find Next [Ctrl+G]",
        "    Find Previous [Ctrl+Shift+G]",
        "  Spelling and Grammar", "    Show Spelling and Grammar [Ctrl+:]", "    Check Document Now [Ctrl+;]",
        "  Substitutions", "    Show Substitutions",
        "  Transformations", "    Make Upper Case", "    Make Lower Case", "    Capitalize",
        "  Speech", "    Start Speaking", "    Stop Speaking",
        "  -", "  Preferences… [Ctrl+,]",
        "Format",
        "  Bold [Ctrl+B]", "  Italic [Ctrl+I]",
        "View",
        "  as List [Ctrl+1]", "  as Board [Ctrl+2]", "  Sort By", "  -", "  Read Note [Ctrl+E]", "  -",
    };
    EXPECT_EQ(items, expected);
}

TEST(MenuCommands, OpenFolderAsksForThePicker)
{
    Menus m;
    // The command only sets the model's choosing state, so the test needs no folder dialog to
    // answer.
    m.commands.action(C::openFolder)->trigger();
    EXPECT_TRUE(m.model->isChoosingFolder());
}

}  // namespace menuCommandsTest
