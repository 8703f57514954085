#include "app/views/preferences-view/PreferencesView.h"
#include "app/views/preferences-view/SegmentedPicker.h"
#include "app/models/preferences/Preferences.h"
#include "kit/preferences/core/PreferenceRecord.h"
#include "kit/ui/PreferencesChoiceMenu.h"
#include "platform/defaults/MemoryDefaultsStore.h"
#include "platform/keyvalue/NoAccount.h"
#include "platform/keyvalue/NoCloudStore.h"
#include "testing/QtApplication.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

namespace pennwick {
namespace {

const CorvaloBrand kBrand{"Pennwick", QColor(167, 44, 94), CorvaloBrand::Connection::offline, QColor(217, 106, 150),
                          std::nullopt};

DailyFolderChoices openProject(bool available = true)
{
    return {[] { return std::optional<QString>("Notes"); }, [available] { return available; },
            [] {
                return std::vector<DailyFolderChoice>{{FolderPath(), "Notes", 0},
                                                      {FolderPath({"Journal"}), "Journal", 1},
                                                      {FolderPath({"Journal", "Daily"}), "Daily", 2}};
            }};
}

class PreferencesViewTest : public ::testing::Test {
protected:
    PreferencesViewTest() { pennwick::testing::application<QApplication>(); }

    MemoryDefaultsStore defaults;
    NoCloudStore store;
    NoAccount identity;
    Preferences model{PreferencesReach::shared, defaults, store, identity};
};

void choose(PreferencesChoiceMenu* menu, int value)
{
    for (QAction* entry : menu->entries()->actions())
        if (entry->data().toInt() == value) {
            entry->trigger();
            return;
        }
    ADD_FAILURE() << "no entry " << value;
}

TEST_F(PreferencesViewTest, EachControlWritesThroughTheModel)
{
    PreferencesView view(model, kBrand, openProject());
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
    const auto stored = defaults.data("syncedPreference.v1.pennWick.excerptLines");
    ASSERT_TRUE(stored);
    EXPECT_TRUE(PreferenceRecord::decode(*stored)->payload()->contains("\"lines\":0"));

    QMenu* folders = view.dailyFolder()->menu();
    emit folders->aboutToShow();
    ASSERT_EQ(folders->actions().size(), 3);
    folders->actions()[2]->trigger();
    EXPECT_EQ(model.values().dailyFolder, FolderPath({"Journal", "Daily"}));
    EXPECT_EQ(view.dailyFolder()->text(), QString("Journal \u203A Daily"));
}

TEST_F(PreferencesViewTest, AChangeFromTheModelShowsWithoutAnyAction)
{
    PreferencesView view(model, kBrand, openProject());
    EXPECT_EQ(view.font(NoteMode::read)->selection().toInt(), int(NoteFont::system));
    // As a pull from another computer does: the model reads the new value and signals.
    model.setFont(NoteFont::rounded, NoteMode::read);
    model.setOpeningLayout(NotesLayout::board);
    model.setTextSize(TextSize::extraLarge, TextArea::folders);
    EXPECT_EQ(view.font(NoteMode::read)->selection().toInt(), int(NoteFont::rounded));
    EXPECT_EQ(view.font(NoteMode::read)->text(), QString("Rounded"));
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
    const Case cases[] = {
        {"no project", DailyFolderChoices::none(), false},
        {"unreadable", openProject(false), false},
        {"open", openProject(true), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreferencesView view(model, kBrand, c.folders);
        EXPECT_EQ(view.dailyFolder()->isEnabled(), c.enabled);
    }
}

TEST(DailyFolderLabelTest, ReadsByTheChosenFolder)
{
    struct Case {
        std::optional<FolderPath> folder;
        std::optional<QString> project;
        QString label;
    };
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

} // namespace
} // namespace pennwick
