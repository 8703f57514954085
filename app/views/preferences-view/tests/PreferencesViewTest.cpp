/*
 * Drives the preferences page from both ends. Clicks and triggered menu entries are read back from
 * the model, and changes made on the model are read back from the controls. The fixture gives each
 * test its own model over an in-memory store, with neither a cloud store nor an account. The tests
 * of the sync row feed the page through a callback and call refresh to have it read again. The
 * last two check the daily folder's label as a plain function and measure the room around the text
 * of the pop-ups.
 */
#include "app/views/preferences-view/PreferencesView.h"
#include "app/views/preferences-view/SegmentedPicker.h"
#include "app/models/preferences/Preferences.h"
#include "kit/preferences/core/PreferenceRecord.h"
#include "kit/ui/InlineNotice.h"
#include "kit/ui/PreferencesGroup.h"
#include "kit/ui/PreferencesChoiceMenu.h"
#include "platform/defaults/MemoryDefaultsStore.h"
#include "platform/keyvalue/NoAccount.h"
#include "platform/keyvalue/NoCloudStore.h"
#include "testing/QtApplication.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

namespace pennwick {
namespace {

const CorvaloBrand kBrand{"Pennwick", QColor(167, 44, 94), CorvaloBrand::Connection::offline, QColor(217, 106, 150),
                          std::nullopt};

// Builds the callbacks the page asks about the daily folder: the project's name, whether it is
// available, and its folders. `available` is captured by value, so the callbacks stay valid after
// this function returns.
DailyFolderChoices openProject(bool available = true)
{
    return {[] { return std::optional<QString>("Notes"); }, [available] { return available; },
            [] {
                // The empty path is the project folder itself and carries the project's name. The
                // last field equals the number of path parts: 0, 1 and 2 here.
                return std::vector<DailyFolderChoice>{{FolderPath(), "Notes", 0},
                                                      {FolderPath({"Journal"}), "Journal", 1},
                                                      {FolderPath({"Journal", "Daily"}), "Daily", 2}};
            }};
}

class PreferencesViewTest : public ::testing::Test {
protected:
    // An application must exist before a test body builds its first widget.
    PreferencesViewTest() { pennwick::testing::application<QApplication>(); }

    MemoryDefaultsStore defaults;
    NoCloudStore store;
    NoAccount identity;
    // The model is given the three objects above, so it is declared after them and destroyed
    // before them.
    Preferences model{PreferencesReach::shared, defaults, store, identity};
};

// Picks an entry by the enum value it carries as data, so the tests do not depend on the wording
// or order of the entries.
void choose(PreferencesChoiceMenu* menu, int value)
{
    for (QAction* entry : menu->entries()->actions())
        if (entry->data().toInt() == value) {
            // Returns straight after the trigger: choosing an entry may rebuild the page's
            // controls, and the remaining entries must not be read after that.
            entry->trigger();
            return;
        }
    // Marks the test as failed but lets it go on, so the expectations after the call still report
    // what the model holds.
    ADD_FAILURE() << "no entry " << value;
}

TEST_F(PreferencesViewTest, EachControlWritesThroughTheModel)
{
    PreferencesView view(model, kBrand, openProject());
    // A real click is needed here: the picker reports a choice from its button group's idClicked
    // signal, which setSelected does not cause.
    view.openingLayout()->segment(1)->click();
    EXPECT_EQ(model.values().openingLayout, NotesLayout::board);
    view.newNoteStart()->segment(1)->click();
    EXPECT_EQ(model.values().newNoteStart, NoteStart::text);

    choose(view.textSize(TextArea::note), int(TextSize::large));
    EXPECT_EQ(model.values().note, TextSize::large);
    EXPECT_EQ(model.values().folders, TextSize::medium); // the other three keep theirs
    EXPECT_EQ(model.values().notes, TextSize::medium);
    EXPECT_EQ(model.values().board, TextSize::medium);

    choose(view.font(NoteMode::read), int(NoteFont::serif));
    EXPECT_EQ(model.values().readingFont, NoteFont::serif);
    EXPECT_EQ(model.values().editingFont, NoteFont::monospaced);

    choose(view.excerptLines(), int(ExcerptLines::none));
    EXPECT_EQ(model.values().excerptLines, ExcerptLines::none);
    // Reads the stored record itself, which shows that the choice reached the defaults and not
    // just the model's memory. No excerpt is stored as 0 lines.
    const auto stored = defaults.data("syncedPreference.v1.pennWick.excerptLines");
    ASSERT_TRUE(stored);
    EXPECT_TRUE(PreferenceRecord::decode(*stored)->payload()->contains("\"lines\":0"));

    QMenu* folders = view.dailyFolder()->menu();
    // The menu is never popped up here, so the test sends the signal itself before it counts the
    // entries.
    emit folders->aboutToShow();
    ASSERT_EQ(folders->actions().size(), 3);
    // Index 2 is the last folder from openProject, Journal/Daily. The button then shows the whole
    // path, not just the "Daily" of the menu entry.
    folders->actions()[2]->trigger();
    EXPECT_EQ(model.values().dailyFolder, FolderPath({"Journal", "Daily"}));
    EXPECT_EQ(view.dailyFolder()->text(), QString("Journal \u203A Daily"));
}

TEST_F(PreferencesViewTest, AChangeFromTheModelShowsWithoutAnyAction)
{
    PreferencesView view(model, kBrand, openProject());
    // Pins the starting value, so that "Rounded" below can only come from the change on the model.
    EXPECT_EQ(view.font(NoteMode::read)->selection().toInt(), int(NoteFont::system));
    // As a pull from another computer does: the model reads the new value and signals.
    model.setFont(NoteFont::rounded, NoteMode::read);
    model.setOpeningLayout(NotesLayout::board);
    model.setTextSize(TextSize::extraLarge, TextArea::folders);
    EXPECT_EQ(view.font(NoteMode::read)->selection().toInt(), int(NoteFont::rounded));
    EXPECT_EQ(view.font(NoteMode::read)->text(), QString("Rounded"));
    // The picker answers with the index of its checked segment; board is segment 1, as in the
    // click test above.
    EXPECT_EQ(view.openingLayout()->selected(), 1);
    EXPECT_EQ(view.textSize(TextArea::folders)->text(), QString("Extra Large"));
}

TEST_F(PreferencesViewTest, TheFolderMenuNeedsAnOpenReadableProject)
{
    struct Case {
        const char* name;
        DailyFolderChoices folders;
        bool enabled;
    };
    // Only a project that is both present and available enables the button; each of the first two
    // rows lacks one of these.
    const Case cases[] = {
        {"no project", DailyFolderChoices::none(), false},
        {"unreadable", openProject(false), false},
        {"open", openProject(true), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The choices are handed over at construction, so each case needs a view of its own.
        PreferencesView view(model, kBrand, c.folders);
        EXPECT_EQ(view.dailyFolder()->isEnabled(), c.enabled);
    }
}

TEST_F(PreferencesViewTest, SyncRowARefusedFolderSaysWhyBesideIt)
{
    std::optional<SyncFolderShown> shown;
    // The callback captures `shown` by reference: a test assigns a new value and calls refresh to
    // show it. `shown` is declared before the view so that it outlives it.
    PreferencesView view(model, kBrand, openProject(), [&] { return shown; });
    for (SyncFolderProblem problem :
         {SyncFolderProblem::notAbsolute, SyncFolderProblem::tooLong, SyncFolderProblem::notAFolder,
          SyncFolderProblem::systemFolder, SyncFolderProblem::projectFolder, SyncFolderProblem::insideProject,
          SyncFolderProblem::holdsProject}) {
        SCOPED_TRACE(int(problem));
        shown = SyncFolderShown{"Sync/Pennwick", problem};
        view.refresh();
        EXPECT_FALSE(view.syncGroup()->isHidden());
        EXPECT_EQ(view.syncFolder()->text(), QString("Sync/Pennwick"));
        // Stops the test when there is no notice, because the next lines dereference it.
        ASSERT_NE(view.syncProblem(), nullptr);
        EXPECT_EQ(view.syncProblem()->kind(), NoticeKind::warning);
        // This compares the notice with the function that words it, so a change of wording passes;
        // the line after it pins the opening words for each problem.
        EXPECT_EQ(view.syncProblem()->label()->text(), syncFolderProblemText(problem));
        EXPECT_TRUE(syncFolderProblemText(problem).startsWith("This folder is not used: "));
    }
}

TEST_F(PreferencesViewTest, SyncRowAUsableFolderShowsPlainlyAndNoneShowsNoRow)
{
    std::optional<SyncFolderShown> shown;
    PreferencesView view(model, kBrand, openProject(), [&] { return shown; });
    // Starts with a refused folder, so that the notice is known to be there before the usable
    // folder has to remove it.
    shown = SyncFolderShown{"/home/me/Sync", SyncFolderProblem::notAFolder};
    view.refresh();
    ASSERT_NE(view.syncProblem(), nullptr);

    shown = SyncFolderShown{"/home/me/Sync", std::nullopt};
    view.refresh();
    EXPECT_FALSE(view.syncGroup()->isHidden());
    EXPECT_EQ(view.syncFolder()->text(), QString("/home/me/Sync"));
    EXPECT_EQ(view.syncProblem(), nullptr);
    // Plain text keeps a folder name with markup characters from being rendered as markup.
    EXPECT_EQ(view.syncFolder()->textFormat(), Qt::PlainText);

    // 20,000 characters stay on one line of the row.
    shown = SyncFolderShown{"/" + QString(20'000, 'a'), SyncFolderProblem::tooLong};
    view.refresh();
    // The path has 20,001 characters with its slash, so the label must hold a shortened text; the
    // width limit keeps a long path from stretching the page.
    EXPECT_LT(view.syncFolder()->text().size(), 200);
    EXPECT_LE(view.syncFolder()->sizeHint().width(), 260);

    shown.reset();
    view.refresh();
    EXPECT_TRUE(view.syncGroup()->isHidden());
}

TEST(DailyFolderLabelTest, ReadsByTheChosenFolder)
{
    struct Case {
        std::optional<FolderPath> folder;
        std::optional<QString> project;
        QString label;
    };
    // Without a folder the project does not matter. The empty path reads as the project's name, or
    // as nothing when there is no project. Markup characters and the ampersand come through
    // unchanged.
    const Case cases[] = {
        {std::nullopt, QString("Notes"), "None yet"},
        {std::nullopt, std::nullopt, "None yet"},
        {FolderPath(), QString("Notes"), "Notes"},
        {FolderPath(), std::nullopt, ""},
        {FolderPath({"Journal", "Daily"}), QString("Notes"), "Journal \u203A Daily"},
        {FolderPath({"<b>R&D</b>"}), QString("Notes"), "<b>R&D</b>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dailyFolderLabel(c.folder, c.project), c.label);
}


// Every pop-up of the page, showing each of its options in turn, at the size it asks for:
// the label has room to spare on both sides before the arrow, in the page's own fonts.
TEST_F(PreferencesViewTest, EveryChoiceMenuLeavesItsLabelClearOfTheArrow)
{
    PreferencesView view(model, kBrand, openProject());
    // Choosing an entry may build the page's controls anew: each is looked up by its title.
    const auto menuTitled = [&view](const QString& title) -> PreferencesChoiceMenu* {
        // The pop-up has no meta-object of its own: a plain button titled alike would pass a
        // qobject_cast.
        for (QPushButton* button : view.findChildren<QPushButton*>())
            if (auto* menu = dynamic_cast<PreferencesChoiceMenu*>(button); menu && menu->accessibleName() == title)
                return menu;
        return nullptr;
    };
    constexpr int clearance = 6;
    for (const QString title : {"Folders", "Note List", "Board", "Note Text", "When Editing", "When Reading",
                                "Excerpt Lines"}) {
        ASSERT_TRUE(menuTitled(title)) << title.toStdString();
        // The number of options is read once, while the menu itself is looked up again at each
        // use, since a trigger may have replaced it.
        const qsizetype options = menuTitled(title)->entries()->actions().size();
        for (qsizetype i = 0; i < options; ++i) {
            const QString label = menuTitled(title)->entries()->actions()[i]->text();
            menuTitled(title)->entries()->actions()[i]->trigger();
            PreferencesChoiceMenu* menu = menuTitled(title);
            // If the button did not show the chosen label, the widths below would be measured for
            // the wrong text.
            ASSERT_EQ(menu->text(), label);
            menu->resize(menu->sizeHint());
            QStyleOptionButton option;
            option.initFrom(menu);
            // Tells the style that the button has a menu, so that it lays the button out with an
            // arrow in mind.
            option.features = QStyleOptionButton::HasMenu;
            option.text = menu->text();
            option.rect = menu->rect();
            QStyle* style = menu->style();
            const int arrow = style->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, menu);
            // The style's contents rectangle, less the arrow's width on the right, is what the
            // label may use.
            const QRect labelRoom =
                style->subElementRect(QStyle::SE_PushButtonContents, &option, menu).adjusted(0, 0, -arrow, 0);
            const int labelWidth = QFontMetrics(menu->font()).horizontalAdvance(label);
            // The label is taken as centred, so twice the clearance must be left over. With
            // contents 100 px wide and an arrow of 12, the room is 88 px and a label of up to 76
            // px passes.
            EXPECT_GE(labelRoom.width() - labelWidth, 2 * clearance)
                << title.toStdString() << ": " << label.toStdString() << " is " << labelWidth << " px wide in "
                << labelRoom.width() << " px";
        }
    }
}

} // namespace
} // namespace pennwick
