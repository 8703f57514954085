/*
 * Checks the wording of the organizer's questions and which commands the menu of a note or folder
 * enables. The wording tests need no project; the menu tests run on the harness project with one
 * note already in the Trash. There the answers of ItemCommands are gathered into plain structs, so
 * that a whole menu can be compared at once. A new ItemCommands is built for each question, so a
 * test can change the access, reload the library or hold a write and then simply ask again.
 */
#include "app/models/organizer/ItemCommands.h"
#include "app/models/organizer/QuestionTexts.h"
#include "core/organizing/ProjectTrash.h"
#include "app/models/organizer/tests/OrganizerHarness.h"

#include <algorithm>

using namespace pennwick;
using namespace pennwick::testing;
using namespace pennwick::testpaths;

namespace rulesTest {

// A sheet gets texts whatever the question: one that names nothing, such as emptying the Trash,
// and no question at all both fall back to the texts for a new folder.
TEST(QuestionTexts, NameTheSheetAfterWhatIsNamed)
{
    struct Case {
        std::optional<OrganizeQuestion> question;
        const char* title;
        const char* action;
        const char* name;
    };
    // The first name offered is the last part of the path, and a note also loses its final
    // extension and no more: Work/Trip.plan.md gives Trip.plan. The project folder has an empty
    // path and so an empty name.
    const std::vector<Case> cases = {
        {OrganizeQuestion::rename(folderItem("Work/Journal")), "Rename Folder", "Rename", "Journal"},
        {OrganizeQuestion::rename(folderItem("")), "Rename Folder", "Rename", ""},
        {OrganizeQuestion::rename(noteItem("Work/Trip.plan.md")), "Rename Note", "Rename", "Trip.plan"},
        {OrganizeQuestion::newFolder(folder("Work")), "New Folder", "Create", "New Folder"},
        {OrganizeQuestion::emptyTrash(DeletionQuestion::emptyTrash(0)), "New Folder", "Create", "New Folder"},
        {std::nullopt, "New Folder", "Create", "New Folder"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuestionTexts::sheetTitle(c.question), c.title);
        EXPECT_EQ(QuestionTexts::sheetAction(c.question), c.action);
        EXPECT_EQ(QuestionTexts::initialName(c.question), c.name);
    }
}

// The count picks the wording: 1 reads "its note", 5 reads "its 5 notes", and an empty Trash is
// named without notes. A title asked of a question of another kind, or of none, is an empty
// string.
TEST(QuestionTexts, TitleTheConfirmationsByWhatTheyConcern)
{
    // The item is always folder A, yet the titles below speak of Work or of 2 items: the wording
    // comes from the TrashQuestion and not from the items beside it.
    const auto trash = [](TrashQuestion q) { return OrganizeQuestion::trash({folderItem("A")}, std::move(q)); };
    const auto del = [](DeletionQuestion q) { return OrganizeQuestion::deleteNow({}, std::move(q)); };
    EXPECT_EQ(QuestionTexts::trashTitle(trash(TrashQuestion::items(2))), "Move 2 items to the Trash?");
    EXPECT_EQ(QuestionTexts::trashTitle(trash(TrashQuestion::folder("Work", 1))),
              "Move the folder “Work” and its note to the Trash?");
    EXPECT_EQ(QuestionTexts::trashTitle(trash(TrashQuestion::folder("Work", 5))),
              "Move the folder “Work” and its 5 notes to the Trash?");
    // A name from disk is quoted as it is, placeholders included.
    EXPECT_EQ(QuestionTexts::trashTitle(trash(TrashQuestion::folder("50%2 <b>", 3))),
              "Move the folder “50%2 <b>” and its 3 notes to the Trash?");
    // A deletion is not a trashing, so the trash title stays empty rather than borrowing a text.
    EXPECT_EQ(QuestionTexts::trashTitle(del(DeletionQuestion::notes(2))), "");

    EXPECT_EQ(QuestionTexts::deletionTitle(del(DeletionQuestion::note("Trip"))), "Delete “Trip” for good?");
    EXPECT_EQ(QuestionTexts::deletionTitle(del(DeletionQuestion::notes(3))), "Delete 3 notes for good?");
    const auto empty = [](std::int64_t n) { return OrganizeQuestion::emptyTrash(DeletionQuestion::emptyTrash(n)); };
    EXPECT_EQ(QuestionTexts::deletionTitle(empty(0)), "Empty the Trash for good?");
    EXPECT_EQ(QuestionTexts::deletionTitle(empty(1)), "Empty the Trash and its note for good?");
    EXPECT_EQ(QuestionTexts::deletionTitle(empty(12)), "Empty the Trash and its 12 notes for good?");
    EXPECT_EQ(QuestionTexts::deletionTitle(std::nullopt), "");
    EXPECT_EQ(QuestionTexts::deletionAction(empty(0)), "Empty Trash");
    EXPECT_EQ(QuestionTexts::deletionAction(del(DeletionQuestion::notes(3))), "Delete Immediately");
}

// What a notes' menu offers, item by item: enabled or not.
struct NoteMenuRules {
    bool inTrash = false;  // every note in the Trash: Put Back and Delete Immediately instead
    bool rename = false;
    bool color = false;
    bool moveTo = false;
    bool showInFileManager = false;
    bool trash = false;
    bool putBack = false;
    bool deleteNow = false;
    std::optional<NoteColor> checkedColor;
    // Compares field by field, so one expectation covers the whole menu, the ticked colour
    // included.
    friend bool operator==(const NoteMenuRules&, const NoteMenuRules&) = default;
};

// The same of a folder's menu.
struct FolderMenuRules {
    bool newFolder = false;
    bool rename = false;
    bool moveTo = false;
    bool showInFileManager = false;
    bool trash = false;
    friend bool operator==(const FolderMenuRules&, const FolderMenuRules&) = default;
};

using C = CommandId;

class Menus : public OrganizerHarness {
protected:
    void SetUp() override
    {
        OrganizerHarness::SetUp();
        // C/Four.md is the one note in C, so trashing it leaves C without notes, which the move
        // test uses as a target free of name clashes.
        openProject({sample("", "Inbox"), sample("A", "One"), sample("A", "Two"), sample("B", "Three"),
                     sample("B/A", "Deep"), sample("C", "Four")});
        organizer.trash({noteItem("C/Four.md")});
        // A write that is still running disables most items, so the trashing has to end before a
        // test asks about any menu.
        settleWrites();
    }
    ItemCommands commands() { return ItemCommands(organizer, library, project, check); }
    NoteMenuRules notes(const std::unordered_set<NotePath>& paths)
    {
        const ItemCommands c = commands();
        const ItemSubject s = ItemSubject::ofNotes(paths);
        const auto items = c.items(s);
        // Read from the items listed, not from those enabled, so inTrash can be true while putBack
        // is false. The list holds optional ids, hence the wrapped value to search for. The values
        // are filled in by position and must keep the order of the fields; nearly all are bool, so
        // the compiler would not notice a swap.
        return {std::find(items.begin(), items.end(), std::optional(C::putBack)) != items.end(),
                c.enabled(C::renameItem, s),
                c.enabled(C::colorNotes, s),
                c.enabled(C::moveItems, s),
                c.enabled(C::showInFileManager, s),
                c.enabled(C::moveToTrash, s),
                c.enabled(C::putBack, s),
                c.enabled(C::deleteImmediately, s),
                c.checkedColor(s)};
    }
    FolderMenuRules folderRules(const FolderPath& folder)
    {
        const ItemCommands c = commands();
        const ItemSubject s = ItemSubject::ofFolder(folder);
        // Filled by position as well, in the order in which FolderMenuRules declares its fields.
        return {c.enabled(C::newFolderIn, s), c.enabled(C::renameItem, s), c.enabled(C::moveItems, s),
                c.enabled(C::showInFileManager, s), c.enabled(C::moveToTrash, s)};
    }
};

TEST_F(Menus, NoteItemsFollowTheWriteRulesAndTheSelection)
{
    // Two notes can be coloured, moved and trashed together, but a rename needs a single one. Both
    // were made without a colour, so none is the one ticked.
    NoteMenuRules two = notes({note("A/One.md"), note("A/Two.md")});
    EXPECT_FALSE(two.inTrash);
    EXPECT_FALSE(two.rename);
    EXPECT_TRUE(two.color && two.moveTo && two.trash && two.showInFileManager);
    EXPECT_EQ(two.checkedColor, NoteColor::none);

    EXPECT_TRUE(notes({note("A/One.md")}).rename);

    // Trashed and untrashed notes together: the organize items, disabled but one.
    NoteMenuRules mixed = notes({note("A/One.md"), note(".trash/C/Four.md")});
    EXPECT_FALSE(mixed.inTrash);
    EXPECT_FALSE(mixed.rename || mixed.color || mixed.moveTo || mixed.trash);
    EXPECT_TRUE(mixed.showInFileManager);

    NoteMenuRules trashed = notes({note(".trash/C/Four.md")});
    EXPECT_TRUE(trashed.inTrash && trashed.putBack && trashed.deleteNow);
    // With no notes selected nothing lies outside the Trash, so its items are listed, but there is
    // nothing to put back.
    EXPECT_TRUE(notes({}).inTrash);
    EXPECT_FALSE(notes({}).putBack);

    // Changes the access alone; the library keeps what it has read, so the difference in the menu
    // comes from the access.
    project.setState(ProjectState::open(QStringLiteral("Notes"), FolderAccess::readOnly));
    NoteMenuRules readOnly = notes({note("A/One.md")});
    // The single true is the fifth field, showInFileManager: showing a note changes nothing, so it
    // is all that read-only access leaves.
    EXPECT_EQ(readOnly, (NoteMenuRules{false, false, false, false, true, false, false, false, NoteColor::none}));
    EXPECT_FALSE(notes({note(".trash/C/Four.md")}).putBack);
}

TEST_F(Menus, WhileTheLibraryLoadsOnlyColourAndShowingAreOffered)
{
    // Starting the library again on the same port puts it back to loading. The checks come before
    // the next wait, so that they see that state.
    library.begin(port);
    NoteMenuRules loading = notes({note("A/One.md")});
    EXPECT_TRUE(loading.color);
    EXPECT_TRUE(loading.showInFileManager);
    EXPECT_FALSE(loading.rename || loading.moveTo || loading.trash);
    // Lets this second reading finish before the test ends.
    waitUntil([&] { return check.canOrganize(); });
}

TEST_F(Menus, FolderItemsAndTheTrash)
{
    EXPECT_EQ(folderRules(folder("A")), (FolderMenuRules{true, true, true, true, true}));
    // The project folder can take a new folder and be shown, but cannot be renamed, moved or
    // trashed.
    EXPECT_EQ(folderRules(FolderPath::root()), (FolderMenuRules{true, false, false, true, false}));
    // Enabled because SetUp put a note in the Trash; the default TrashState below stands for an
    // empty one and is refused.
    EXPECT_TRUE(commands().enabled(C::emptyTrash, ItemSubject::ofFolder(ProjectTrash::folder())));
    EXPECT_TRUE(ItemCommands::trashMayBeEmptied(check, library.trash()));
    EXPECT_FALSE(ItemCommands::trashMayBeEmptied(check, TrashState{}));
    // A folder's menu offers no notes' items, and the reverse.
    EXPECT_FALSE(commands().enabled(C::colorNotes, ItemSubject::ofFolder(folder("A"))));
    EXPECT_FALSE(commands().enabled(C::newFolderIn, ItemSubject::ofNotes({note("A/One.md")})));

    // The colour write cannot pass the gate, so a write is running throughout the checks below,
    // and showing is the one folder item left enabled.
    port->hold();
    organizer.setColor(NoteColor::red, {note("Inbox.md")});
    EXPECT_FALSE(commands().enabled(C::emptyTrash, ItemSubject::ofFolder(ProjectTrash::folder())));
    EXPECT_EQ(folderRules(folder("A")), (FolderMenuRules{false, false, false, true, false}));
    port->release();
}

TEST_F(Menus, MoveToOffersOnlyTargetsThatChangeSomething)
{
    const LibraryState& state = library.state();
    const std::unordered_set<NotePath> fromA = {note("A/One.md"), note("A/Two.md")};
    EXPECT_FALSE(ItemCommands::notesMayMoveInto(fromA, folder("A"), state));
    EXPECT_TRUE(ItemCommands::notesMayMoveInto(fromA, folder("B"), state));
    EXPECT_TRUE(ItemCommands::notesMayMoveInto(fromA, FolderPath::root(), state));
    // One note outside the target is enough: One.md is in A already, but Inbox.md would really
    // move.
    EXPECT_TRUE(ItemCommands::notesMayMoveInto({note("A/One.md"), note("Inbox.md")}, folder("A"), state));

    struct Case {
        const char* folder;
        const char* target;
        bool available;
    };
    // Two rules meet here: the move must change the folder's place without putting it inside
    // itself, and the target must not hold a folder of the same name. B/A is refused by the
    // project folder because of A, but fits into C.
    const std::vector<Case> cases = {
        {"A", "", false},     // already its parent
        {"A", "A", false},    // into itself
        {"B", "B/A", false},  // into its own subfolder
        {"A", "B", false},    // B already holds a folder named A
        {"A", "C", true},
        {"B/A", "", false},   // the project folder already holds an A
        {"B/A", "C", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemCommands::folderMayMoveInto(folder(c.folder), folder(c.target), state), c.available)
            << c.folder << " into " << c.target;
}

}  // namespace rulesTest
