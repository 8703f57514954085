// Journeys of a user without a mouse: every step is a key or a menu command, and each
// ends where the keyboard is, since the next key acts there.
#include "app/views/browsing-views/NoteBoard.h"
#include "app/views/browsing-views/NoteList.h"
#include "app/models/browsing/NoteBoardModel.h"
#include "app/models/browsing/NoteListRows.h"
#include "app/views/detail-pane/NoteDetail.h"
#include "app/journeys/tests/Journey.h"
#include "app/views/note-editor/NoteTextView.h"
#include "app/views/note-reader/NoteReader.h"
#include "app/views/note-reader/ReaderColumn.h"
#include "app/views/organizer-views/FolderSidebar.h"
#include "app/views/organizer-views/FolderTreeModel.h"
#include "app/views/organizer-views/NameSheet.h"
#include "app/views/organizer-views/OrganizeQuestions.h"
#include "app/shell/Notebook.h"
#include "app/shell/PennwickWindow.h"
#include "app/views/organizer-views/OrganizeQuestions.h"
#include "testing/ProjectPrinters.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTextEdit>
#include <QTest>

using namespace pennwick;
using namespace pennwick::journeys;

namespace keyboardJourney {

std::vector<ProjectFile> smallProject()
{
    const auto text = [](const char* path, const char* bytes) {
        return ProjectFile{QString::fromUtf8(path), QByteArray(bytes)};
    };
    return {
        text("Apples.md", "# Apples\n\nRed and green.\n"),
        text("Berries.md", "# Berries\n\nSee [the plums](Plums.md).\n"),
        text("Plums.md", "# Plums\n\nPurple.\n"),
        text("Work/Plans.md", "# Plans\n\nShip it.\n"),
    };
}

bool holds(const QWidget* container, const QWidget* widget)
{
    return container && widget && (container == widget || container->isAncestorOf(widget));
}

// Tab, as often as it takes, until the focus is inside `target`.
bool tabTo(Journey& j, const QWidget* target)
{
    for (int tab = 0; tab < 40; ++tab) {
        if (holds(target, QApplication::focusWidget()))
            return true;
        j.press(Qt::Key_Tab);
    }
    return holds(target, QApplication::focusWidget());
}

// Where the focus is, for a failure's message.
std::string focusName()
{
    std::string name;
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget())
        name += std::string(widget->metaObject()->className()) + " < ";
    return name.empty() ? "nowhere" : name;
}

bool focusIn(const QWidget* widget)
{
    return Journey::waitFor([widget] { return holds(widget, QApplication::focusWidget()); }, 5000);
}

// The note's row is the list's current one, and the list has the focus.
bool onRow(Journey& j, const NotePath& note)
{
    return Journey::waitFor([&] {
        const auto row = j.list().rows().rowOf(ListRow::note(note));
        return row && j.list().hasFocus() && j.list().currentIndex().row() == *row;
    }, 5000);
}

bool onRow(Journey& j, const QString& file) { return onRow(j, Journey::note(file)); }

QWidget* noteText(Journey& j)
{
    if (NoteTextView* text = j.textView())
        return text;
    return j.detail().reader();
}

// The open note's text or reading view has the focus.
bool inText(Journey& j, const QString& file)
{
    return j.waitOpen(file) && Journey::waitFor([&] { return noteText(j) && holds(noteText(j), QApplication::focusWidget()); }, 5000);
}

FolderSelection folderRow(const char* path) { return FolderSelection::folder(Journey::folder(QString::fromUtf8(path))); }

// Arrows through the focused sidebar until this row is chosen.
bool arrowTo(Journey& j, const FolderSelection& row)
{
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up})
        for (int step = 0; step < 12 && j.model().library().selection().folder != row; ++step)
            j.press(key);
    return j.model().library().selection().folder == row;
}

// Home, then Down through the focused list until the note is chosen; it opens.
bool arrowToNote(Journey& j, const QString& file)
{
    j.press(Qt::Key_Home);
    j.press(Qt::Key_Space);  // the first row may have been the current one already
    const NotePath wanted = Journey::note(file);
    for (int step = 0; step < 12 && !j.model().library().selection().notes.contains(wanted); ++step)
        j.press(Qt::Key_Down);
    return j.waitOpen(file);
}

QWidget* preferencesWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle() == u"Preferences")
            return window;
    return nullptr;
}

TEST(KeyboardJourney, AFolderIsChosenAndANoteOpenedByKeys)
{
    Journey j(smallProject());
    ASSERT_TRUE(tabTo(j, &j.sidebar()));
    EXPECT_TRUE(arrowTo(j, folderRow("Work")));
    EXPECT_TRUE(j.sidebar().hasFocus());

    ASSERT_TRUE(tabTo(j, &j.list()));
    EXPECT_TRUE(arrowToNote(j, QStringLiteral("Work/Plans.md")));
    EXPECT_TRUE(onRow(j, QStringLiteral("Work/Plans.md")));
}

TEST(KeyboardJourney, ANoteIsRenamedAndMovedByKeys)
{
    Journey j(smallProject());
    ASSERT_TRUE(tabTo(j, &j.list()));
    ASSERT_TRUE(arrowToNote(j, QStringLiteral("Apples.md")));

    // Return on the row asks for the new name; Return answers, and the row keeps the keys.
    j.press(Qt::Key_Return);
    auto* sheet = qobject_cast<NameSheet*>(j.window().questions().presented());
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(focusIn(&sheet->field()));
    j.press(QKeySequence::SelectAll);
    j.type(QStringLiteral("Pears"));
    j.press(Qt::Key_Return);
    ASSERT_TRUE(Journey::waitFor([&] { return j.exists(QStringLiteral("Pears.md")); }));
    EXPECT_TRUE(onRow(j, QStringLiteral("Pears.md"))) << focusName();

    // Moved from the editor out of the folder shown: the window goes along to the note's new
    // folder, where its row is the current one, and the note stays open with the keys in it.
    ASSERT_TRUE(tabTo(j, j.textView()));
    ASSERT_TRUE(Journey::waitFor([&] { return !j.model().writes().current(); }));
    ASSERT_TRUE(j.choose(QStringLiteral("File"), QStringLiteral("Work")));
    ASSERT_TRUE(Journey::waitFor([&] { return j.exists(QStringLiteral("Work/Pears.md")); }));
    const NotePath moved = Journey::note(QStringLiteral("Work/Pears.md"));
    ASSERT_TRUE(Journey::waitFor([&] { return j.list().rows().rowOf(ListRow::note(moved)).has_value(); }));
    EXPECT_EQ(j.list().currentIndex().row(), *j.list().rows().rowOf(ListRow::note(moved)));
    EXPECT_TRUE(inText(j, QStringLiteral("Work/Pears.md"))) << focusName();
}

TEST(KeyboardJourney, ANoteGoesToTheTrashAndComesBackByKeys)
{
    Journey j(smallProject());
    ASSERT_TRUE(tabTo(j, &j.list()));
    ASSERT_TRUE(arrowToNote(j, QStringLiteral("Apples.md")));

    // Delete: the note goes, and the row below takes its place as the current one.
    const int row = *j.list().rows().rowOf(ListRow::note(Journey::note(QStringLiteral("Apples.md"))));
    const int rows = j.list().model()->rowCount();
    const NotePath next = j.list().rows().rowAt(row + 1 < rows ? row + 1 : row - 1).entry->path;
    j.press(Qt::Key_Delete);
    ASSERT_TRUE(Journey::waitFor([&] { return j.exists(QStringLiteral(".trash/Apples.md")); }));
    EXPECT_TRUE(onRow(j, next));

    // In the Trash, chosen by keys, the note is put back from the menu.
    ASSERT_TRUE(tabTo(j, &j.sidebar()));
    ASSERT_TRUE(arrowTo(j, FolderSelection::trash()));
    ASSERT_TRUE(tabTo(j, &j.list()));
    ASSERT_TRUE(arrowToNote(j, QStringLiteral(".trash/Apples.md")));
    ASSERT_TRUE(j.choose(QStringLiteral("File"), QStringLiteral("Put Back")));
    ASSERT_TRUE(Journey::waitFor([&] { return j.exists(QStringLiteral("Apples.md")); }));
    EXPECT_TRUE(focusIn(&j.list()));
}

TEST(KeyboardJourney, TheBoardIsWalkedAndACardOpenedByKeys)
{
    Journey j(smallProject());
    ASSERT_TRUE(tabTo(j, &j.list()));

    // Ctrl+2: the board has the keys, and a card has the focus although none is selected.
    j.press(QKeySequence(Qt::CTRL | Qt::Key_2));
    ASSERT_TRUE(focusIn(&j.board()));
    ASSERT_TRUE(j.model().library().selection().notes.empty());
    NoteBoardModel& cards = j.board().model();
    ASSERT_TRUE(cards.focusedCard().has_value());
    const ListRow first = *cards.focusedCard();
    j.press(Qt::Key_Right);
    ASSERT_NE(cards.focusedCard(), first);
    const NotePath opened = *cards.focusedCard()->notePath();

    // Return opens it in the list layout, with its text ready for typing.
    j.press(Qt::Key_Return);
    EXPECT_EQ(j.model().library().layout(), NotesLayout::list);
    EXPECT_TRUE(inText(j, (opened.folder.components + QStringList{opened.filename}).join(u'/')));

    // Ctrl+1 from the board gives the keys to the list.
    j.press(QKeySequence(Qt::CTRL | Qt::Key_2));
    ASSERT_TRUE(focusIn(&j.board()));
    j.press(QKeySequence(Qt::CTRL | Qt::Key_1));
    EXPECT_TRUE(focusIn(&j.list()));
}

TEST(KeyboardJourney, ASearchLeadsToAnOpenedHitByKeys)
{
    Journey j(smallProject());
    QLineEdit* field = j.notebook().searchField();
    // What the accessibility bridge reads when the field's description changes.
    const auto told = [field] { return QAccessible::queryAccessibleInterface(field)->text(QAccessible::Description); };

    j.press(QKeySequence(Qt::CTRL | Qt::Key_K));
    ASSERT_TRUE(focusIn(field));
    j.type(QStringLiteral("p"));
    // The number of hits is told to assistive technologies.
    EXPECT_TRUE(Journey::waitFor([&] { return told() == u"3 notes found"; })) << told().toStdString();
    j.type(QStringLiteral("u"));
    EXPECT_TRUE(Journey::waitFor([&] { return told() == u"1 note found"; })) << told().toStdString();

    // Down leads into the hits.
    j.press(Qt::Key_Down);
    EXPECT_TRUE(j.waitOpen(QStringLiteral("Plums.md")));
    EXPECT_TRUE(onRow(j, QStringLiteral("Plums.md")));

    // Return in the field opens the first hit, its text ready.
    j.press(QKeySequence(Qt::CTRL | Qt::Key_K));
    ASSERT_TRUE(focusIn(field));
    j.press(QKeySequence::SelectAll);
    j.type(QStringLiteral("ship"));
    ASSERT_TRUE(Journey::waitFor([&] {
        const ProjectSearch& search = j.model().search().state();
        return search.query.words() == std::vector<QString>{QStringLiteral("ship")} && !search.isWaiting();
    }));
    j.press(Qt::Key_Return);
    EXPECT_TRUE(inText(j, QStringLiteral("Work/Plans.md")));
}

TEST(KeyboardJourney, ALinkInTheReadingViewIsFollowedByKeys)
{
    Journey j(smallProject());
    ASSERT_TRUE(tabTo(j, &j.list()));
    ASSERT_TRUE(arrowToNote(j, QStringLiteral("Berries.md")));
    ASSERT_TRUE(j.toggleMode());
    ASSERT_TRUE(Journey::waitFor([&] { return j.reader()->isWhole(); }));
    ASSERT_TRUE(tabTo(j, j.detail().reader()));
    // Tab in the reading view's text walks its links; Return follows the one reached.
    j.press(Qt::Key_Tab);
    auto* view = qobject_cast<ReaderColumn*>(QApplication::focusWidget());
    ASSERT_NE(view, nullptr) << focusName();
    ASSERT_EQ(view->selectedText(), u"the plums");
    j.press(Qt::Key_Return);
    EXPECT_TRUE(inText(j, QStringLiteral("Plums.md"))) << focusName();
}

TEST(KeyboardJourney, PreferencesAndSheetsGiveTheKeysBack)
{
    Journey j(smallProject());
    ASSERT_TRUE(tabTo(j, &j.list()));
    ASSERT_TRUE(arrowToNote(j, QStringLiteral("Apples.md")));

    // Preferences open and close by keys; the list has the keys again.
    j.press(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    QWidget* preferences = nullptr;
    ASSERT_TRUE(Journey::waitFor([&] { return (preferences = preferencesWindow()) != nullptr; }));
    QApplication::setActiveWindow(preferences);
    QTest::keyClick(preferences, Qt::Key_Escape);
    ASSERT_TRUE(Journey::waitFor([&] { return !preferences->isVisible(); }));
    EXPECT_TRUE(focusIn(&j.list())) << focusName();

    // Escape on the New Folder sheet: the keys go back to the list.
    ASSERT_TRUE(focusIn(&j.list()));
    j.press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    auto* sheet = qobject_cast<NameSheet*>(j.window().questions().presented());
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(focusIn(&sheet->field()));
    j.press(Qt::Key_Escape);
    ASSERT_TRUE(Journey::waitFor([&] { return !j.window().questions().presented(); }));
    EXPECT_TRUE(focusIn(&j.list())) << focusName();
}

}  // namespace keyboardJourney
