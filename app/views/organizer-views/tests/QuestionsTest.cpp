/*
 * Tests the two sheets on their own, then the question presenter and the organize menus over a
 * small project. The sheet tests collect answers through callbacks and send keys straight to the
 * dialog. The fixture's tests put a question to the organizer, take the dialog from `presented()`
 * and click its buttons. Writes finish later than the click, so `settleWrites` comes before any
 * check of what a write has done.
 */
#include "app/views/organizer-views/DailyFolderSheet.h"
#include "app/views/organizer-views/NameSheet.h"
#include "app/views/organizer-views/OrganizeMenus.h"
#include "app/views/organizer-views/OrganizeQuestions.h"
#include "app/views/organizer-views/tests/ViewHarness.h"
#include "testing/QtApplication.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

using namespace pennwick;
using namespace pennwick::testing;
using namespace pennwick::testpaths;

namespace questionsTest {

// The event goes straight to the given widget and is handled before the call returns, so the sheet
// needs neither to be shown nor to have the focus.
void pressKey(QWidget& widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
}

// The sheet must offer the old name selected, refuse blank names, and pass on the typed text
// untrimmed.
TEST(NameSheet, StartsFromTheWholeNameSelectedAndHandsOverWhatWasTyped)
{
    pennwick::testing::application<QApplication>();
    QStringList answers;
    int cancels = 0;
    NameSheet sheet("Rename Note", "Rename", "Trip", [&](const QString& name) { answers << name; }, [&] { ++cancels; });
    EXPECT_EQ(sheet.field().text(), "Trip");
    EXPECT_EQ(sheet.field().selectedText(), "Trip");
    EXPECT_EQ(sheet.actionButton().text(), "Rename");

    for (const char* blank : {"", "   ", " \t\n "}) {
        sheet.field().setText(blank);
        EXPECT_FALSE(sheet.actionButton().isEnabled()) << blank;
        // Return is tried as well as the button's state, because the key could otherwise answer
        // with a blank name.
        pressKey(sheet, Qt::Key_Return);
    }
    EXPECT_TRUE(answers.isEmpty());

    sheet.field().setText("Journey ");
    pressKey(sheet, Qt::Key_Return);
    // The trailing space must survive, and the single entry shows that none of the blank attempts
    // answered.
    EXPECT_EQ(answers, QStringList{"Journey "});
    // The sheet does not close itself after answering, so the same one can still be cancelled.
    pressKey(sheet, Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
}

// The same rules as for the name sheet, with a place added: the answer must carry both the typed
// name and the chosen folder.
TEST(DailyFolderSheet, ChoosesANameAndAPlace)
{
    pennwick::testing::application<QApplication>();
    std::vector<std::pair<QString, FolderPath>> answers;
    int cancels = 0;
    DailyFolderSheet sheet(
        DailyFolderQuestion{"Diary", FolderPath::root()}, {}, "Notes",
        [&](const QString& name, const FolderPath& place) { answers.emplace_back(name, place); }, [&] { ++cancels; });
    EXPECT_EQ(sheet.field().selectedText(), "Diary");
    EXPECT_TRUE(sheet.useButton().isEnabled());
    // The root has no folder name to show, so the button reads the project's name.
    EXPECT_EQ(sheet.placeButton().text(), "Notes");

    for (const char* blank : {"", "  ", "\t "}) {
        sheet.field().setText(blank);
        EXPECT_FALSE(sheet.useButton().isEnabled()) << blank;
        pressKey(sheet, Qt::Key_Return);
    }
    EXPECT_TRUE(answers.empty());

    // The sheet was given an empty tree, so the place is set directly instead of through its menu.
    sheet.choosePlace(folder("Work/Journal"));
    EXPECT_EQ(sheet.placeButton().text(), "Work › Journal");
    sheet.field().setText(" Days ");
    pressKey(sheet, Qt::Key_Return);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].first, " Days ");
    EXPECT_EQ(answers[0].second, folder("Work/Journal"));
    pressKey(sheet, Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);

    // The label keeps a single ampersand: it is the text to read, not one escaped for a button or
    // menu.
    EXPECT_EQ(DailyFolderSheet::placeLabel(FolderPath::root(), "My & Notes"), "My & Notes");
}

// The folder pop-up, laid out in the sheet, leaves its label room on both sides before the
// arrow, as the settings page's pop-ups do, whatever folder it shows.
TEST(DailyFolderSheet, ThePlacePopUpLeavesItsLabelClearOfTheArrow)
{
    pennwick::testing::application<QApplication>();
    constexpr int clearance = 6;
    DailyFolderSheet sheet(DailyFolderQuestion{"Diary", FolderPath::root()}, {}, "Notes", [](const QString&, const FolderPath&) {},
                           [] {});
    for (const char* place : {"", "Work", "Work/Journal", "Archive/2026/Winter"}) {
        sheet.choosePlace(folder(place));
        // The size and layout are renewed for each place, since otherwise the button would be
        // measured with the geometry of the previous label.
        sheet.adjustSize();
        sheet.layout()->activate();
        QPushButton& button = sheet.placeButton();
        QStyleOptionButton option;
        // The option is put together by hand because QPushButton's own initStyleOption is
        // protected.
        option.initFrom(&button);
        option.features = QStyleOptionButton::HasMenu;
        option.text = button.text();
        option.rect = button.rect();
        QStyle* style = button.style();
        const int arrow = style->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, &button);
        // The arrow's width is taken off the right of the contents rectangle, leaving the space
        // the label can use.
        const QRect labelRoom = style->subElementRect(QStyle::SE_PushButtonContents, &option, &button).adjusted(0, 0, -arrow, 0);
        const int labelWidth = QFontMetrics(button.font()).horizontalAdvance(button.text());
        // Twice 6 is 12, so a label 40 wide needs room for at least 52.
        EXPECT_GE(labelRoom.width() - labelWidth, 2 * clearance)
            << place << ": " << labelWidth << " px of label in " << labelRoom.width() << " px";
    }
}

// Opens a project with folders two levels deep and attaches the presenter to a window, so that
// each question put to the organizer shows up as a real dialog.
class Questions : public ViewHarness {
protected:
    void SetUp() override
    {
        ViewHarness::SetUp();
        // Inbox lies at the root, Plan and Budget in Work, and Day in Work/Journal. The tests
        // below count on these places.
        openProject({sample("", "Inbox"), sample("Work", "Plan"), sample("Work", "Budget"), sample("Work/Journal", "Day")});
        window.resize(720, 480);
        // The window is the presenter's parent and deletes it, so the fixture does not. The fixed
        // clock keeps the daily note's date the same in every run.
        questions = new OrganizeQuestions(organizer, library, &window, [] { return fixedNow(); });
        questions->setProjectName("Notes");
    }
    // Null when nothing is shown or when the dialog is a sheet instead of a message box, so tests
    // assert it before the first use.
    QMessageBox* box() { return qobject_cast<QMessageBox*>(questions->presented()); }
    // Finds a button by its exact text and returns null if there is none. A message box must be
    // showing.
    QPushButton* button(const QString& text)
    {
        for (QAbstractButton* b : box()->buttons())
            if (b->text() == text)
                return qobject_cast<QPushButton*>(b);
        return nullptr;
    }

    QMainWindow window;
    OrganizeQuestions* questions = nullptr;
};

TEST_F(Questions, TheTrashQuestionMovesOnlyWhenConfirmed)
{
    organizer.trash({folderItem("Work")});
    ASSERT_TRUE(box());
    // The three notes are Plan, Budget and Day: those in subfolders count too.
    EXPECT_EQ(box()->text(), "Move the folder “Work” and its 3 notes to the Trash?");
    EXPECT_EQ(box()->textFormat(), Qt::PlainText);
    // This is the name Qt itself gives the label, and the presenter finds it in the same way to
    // make it a heading.
    const auto* title = box()->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(title, nullptr);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(const_cast<QLabel*>(title));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->role(), QAccessible::Heading);
    EXPECT_EQ(read->text(QAccessible::Name), box()->text());
    shoot(*box(), "trash-question");

    box()->escapeButton()->click();
    EXPECT_FALSE(organizer.question());
    // Without this wait a move started by mistake might not have happened yet, and the check below
    // would pass all the same.
    settleWrites();
    EXPECT_TRUE(holds(folder("Work")));

    // Cancelling ended the first question, so the folder is trashed again to get a new box.
    organizer.trash({folderItem("Work")});
    button("Move to Trash")->click();
    EXPECT_FALSE(organizer.question());
    settleWrites();
    EXPECT_FALSE(holds(folder("Work")));
}

// Both questions that delete for good are covered: emptying the Trash is cancelled through the
// default button, then deleting the one note is confirmed.
TEST_F(Questions, TheDeletionQuestionCancelsOnReturn)
{
    // trashNow moves the note without asking, which leaves exactly one note for the question to
    // mention.
    organizer.trashNow({noteItem("Inbox.md")});
    settleWrites();
    organizer.askEmptyTrash();
    ASSERT_TRUE(box());
    EXPECT_EQ(box()->text(), "Empty the Trash and its note for good?");
    // One button serves both Return and Escape, so neither key can delete.
    EXPECT_EQ(box()->defaultButton(), box()->escapeButton());
    EXPECT_TRUE(button("Empty Trash"));
    box()->defaultButton()->click();
    EXPECT_FALSE(organizer.question());
    settleWrites();
    // The note must still be in the Trash; the second half of the test deletes it from there.
    EXPECT_EQ(library.trash().notes.size(), 1u);

    organizer.askDeleteNow({note(".trash/Inbox.md")});
    EXPECT_EQ(box()->text(), "Delete “Inbox” for good?");
    button("Delete Immediately")->click();
    settleWrites();
    EXPECT_TRUE(library.trash().notes.empty());
}

// Answers a rename while a colour change is held back, and expects the question to end at once but
// the folder to change only after the release.
TEST_F(Questions, TheNameSheetRenamesAndAnAnswerGivenWhileAWriteRunsWaitsForIt)
{
    organizer.setQuestion(OrganizeQuestion::rename(folderItem("Work/Journal")));
    auto* sheet = qobject_cast<NameSheet*>(questions->presented());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->windowTitle(), "Rename Folder");
    EXPECT_EQ(sheet->field().text(), "Journal");
    shoot(*sheet, "rename-sheet");

    port->hold();
    organizer.setColor(NoteColor::red, {note("Inbox.md")});
    sheet->field().setText("Days");
    sheet->actionButton().click();
    EXPECT_FALSE(organizer.question());
    // The answer has been taken, yet the old folder is still there because the port is held.
    EXPECT_TRUE(holds(folder("Work/Journal")));
    port->release();
    settleWrites();
    EXPECT_TRUE(holds(folder("Work/Days")));
    // The colour change must have survived next to the rename that waited behind it.
    EXPECT_EQ(library.entry(note("Inbox.md"))->color, NoteColor::red);

    organizer.setQuestion(OrganizeQuestion::rename(folderItem("Work/Days")));
    // The earlier sheet was dismissed with its question, so the pointer has to be fetched again.
    sheet = qobject_cast<NameSheet*>(questions->presented());
    sheet->field().setText("Journal");
    sheet->actionButton().click();
    settleWrites();
    EXPECT_TRUE(holds(folder("Work/Journal")));
}

// Asking for today's note brings up the daily-folder sheet here, and the answer must end as a
// stored preference.
TEST_F(Questions, TheDailyFolderSheetAnswersTheOrganizer)
{
    organizer.openTodaysNote(fixedNow());
    auto* sheet = qobject_cast<DailyFolderSheet*>(questions->presented());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->field().text(), "Diary");
    EXPECT_EQ(sheet->placeButton().text(), "Notes");
    shoot(*sheet, "daily-folder-sheet");
    sheet->choosePlace(folder("Work"));
    sheet->useButton().click();
    EXPECT_FALSE(organizer.question());
    settleWrites();
    // The stored folder joins the chosen place and the name: Work and Diary give Work/Diary.
    EXPECT_EQ(preferences.values().dailyFolder, folder("Work/Diary"));
}

TEST_F(Questions, NoteMenusOfferTheOrganizeItemsInOrder)
{
    QMenu menu;
    OrganizeMenus::fillNoteMenu(menu, context(), {note("Work/Plan.md"), note("Work/Budget.md")}, "Notes");
    QStringList shown;
    // Each menu is flattened to texts, with "-" for a separator and "(off)" after a disabled item,
    // so that order and state are compared in one go.
    for (QAction* action : menu.actions())
        shown << (action->isSeparator() ? QString("-") : action->text() + (action->isEnabled() ? "" : " (off)"));
    EXPECT_EQ(shown, (QStringList{"Rename… (off)", "Color", "Move To", "-", "Show in File Manager", "-",
                                  "Move to Trash"}));
    // Positions count separators too. Here 2 is "Move To", and in the submenu 2 is "Work", after
    // "Notes" and the separator.
    QMenu* moveTo = menu.actions()[2]->menu();
    ASSERT_TRUE(moveTo);
    QStringList targets;
    for (QAction* action : moveTo->actions())
        targets << (action->isSeparator() ? QString("-") : action->text() + (action->isEnabled() ? "" : " (off)"));
    EXPECT_EQ(targets, (QStringList{"Notes", "-", "Work"}));
    QMenu* work = moveTo->actions()[2]->menu();
    ASSERT_TRUE(work);
    QStringList inWork;
    for (QAction* action : work->actions())
        inWork << (action->isSeparator() ? QString("-") : action->text() + (action->isEnabled() ? "" : " (off)"));
    // Both notes already lie in Work, so that target is off, while its submenu still opens to
    // offer Journal.
    EXPECT_EQ(inWork, (QStringList{"Work (off)", "-", "Journal"}));

    QMenu* colours = menu.actions()[1]->menu();
    ASSERT_EQ(colours->actions().size(), 8);
    EXPECT_TRUE(colours->actions()[0]->isChecked());
    // Triggering the action runs its callback without the menu being opened. The entry at 6 is
    // red, as the check below confirms.
    colours->actions()[6]->trigger();
    settleWrites();
    EXPECT_EQ(library.entry(note("Work/Plan.md"))->color, NoteColor::red);
}

// With an empty tree the project itself is the only entry, and no separator follows it.
TEST_F(Questions, AProjectWithoutFoldersOffersOnlyItselfToMoveTo)
{
    QMenu menu;
    OrganizeMenus::fillFolderChoices(menu, {}, "Notes", [](const FolderPath&) { return true; },
                                     [](const FolderPath&) {});
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions()[0]->text(), "Notes");
}

}  // namespace questionsTest
