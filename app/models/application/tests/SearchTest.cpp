/*
 * These tests drive the search field of a whole application model against a project of three small
 * notes. Text goes in through the model; a query reaches the project's port after a pause in
 * typing, and the port records it in `searches`, while the answer lands in the search state as
 * hits. Because both come later, a test waits for a condition before it checks them, or lets time
 * run to show that nothing more happens. The later tests cover how the search field, the folder
 * selection and the open note act on one another.
 */
#include "app/models/application/tests/AppModelHarness.h"
#include "testing/ProjectPrinters.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pennwick;
using namespace pennwick::testing;

namespace searchTest {

const FolderPath ideas = testpaths::folder({"Ideas"});
const FolderPath work = testpaths::folder({"Work"});
// The paths carry the `.md` ending, while the specs in `notes()` give the bare name.
const NotePath boat(ideas, QStringLiteral("Boat.md"));
const NotePath ship(work, QStringLiteral("Ship.md"));

// The texts are chosen so that each query has its own answer: "ship" finds Boat by its text as
// well as Ship, "bottle" finds Boat alone, "release" finds Ship alone, and Plan holds none of
// these words.
std::vector<NoteSpec> notes()
{
    return {{ideas, QStringLiteral("Boat"), QStringLiteral("a ship in a bottle"), 1},
            {work, QStringLiteral("Ship"), QStringLiteral("ship the release"), 2},
            {work, QStringLiteral("Plan"), QStringLiteral("nothing here"), 3}};
}

TEST(Search, ABurstOfTypingSearchesOnceAfterThePause)
{
    ModelFixture f;
    auto port = f.openProject(notes());
    // The texts follow one another with no wait between them, so only the last, "ship", outlives
    // the pause.
    for (const char* text : {"s", "sh", "shi", "ship"})
        f.model->setSearchText(QString::fromUtf8(text));
    EXPECT_TRUE(waitUntil([&] { return f.model->search().state().hits.has_value(); }));
    // An assertion, because the next line reads the first element.
    ASSERT_EQ(port->searches.size(), 1u);
    EXPECT_EQ(port->searches[0], SearchQuery::parse(u"ship"));
    EXPECT_EQ(f.model->search().state().hits->notes, (std::unordered_set{boat, ship}));
}

TEST(Search, TheSearchWaitsForThePause)
{
    ModelFixture f;
    auto port = f.openProject(notes());
    f.model->setSearchText(QStringLiteral("ship"));
    // This time has to stay shorter than the pause, or the check for no searches would fail.
    runFor(60);
    EXPECT_TRUE(port->searches.empty());
    EXPECT_TRUE(waitUntil([&] { return !port->searches.empty(); }));
}

TEST(Search, HitsOfAnOlderQueryAreDropped)
{
    ModelFixture f;
    auto port = f.openProject(notes());
    Gate gate;
    // The gate holds the "bottle" search inside the port, so that its answer can be made to come
    // late.
    port->searchGate = &gate;
    f.model->setSearchText(QStringLiteral("bottle"));
    // The first search must already be under way before the text changes; otherwise the pause
    // would merge both texts into one search and nothing older would be left to drop.
    ASSERT_TRUE(waitUntil([&] { return gate.isWaitedFor(); }));
    // Taken away before the second text is set, so that the "release" search does not stop at the
    // gate.
    port->searchGate = nullptr;
    f.model->setSearchText(QStringLiteral("release"));
    gate.open();
    // Two recorded searches show that "release" reached the port as well.
    ASSERT_TRUE(waitUntil([&] { return port->searches.size() == 2 && f.model->search().state().hits; }));
    EXPECT_EQ(f.model->search().state().query, SearchQuery::parse(u"release"));
    // The hits tell which answer landed: "bottle" would have given Boat.
    EXPECT_EQ(f.model->search().state().hits->notes, std::unordered_set{ship});
    // Leaves the freed older search time to deliver its answer, which must not replace the newer
    // hits.
    runFor(30);
    EXPECT_EQ(f.model->search().state().hits->notes, std::unordered_set{ship}) << "the older answer never lands";
}

TEST(Search, TextThatKeepsTheWordsStartsNoSearchAndKeepsTheHits)
{
    ModelFixture f;
    auto port = f.openProject(notes());
    f.model->setSearchText(QStringLiteral("ship"));
    ASSERT_TRUE(waitUntil([&] { return f.model->search().state().hits.has_value(); }));
    // The trailing space changes the text but not the words, so the field keeps it as typed while
    // the query stays the same.
    f.model->setSearchText(QStringLiteral("ship "));
    EXPECT_EQ(f.model->search().text(), QStringLiteral("ship "));
    // Gives a second search time to start, had the new text called for one.
    runFor(200);
    EXPECT_EQ(port->searches.size(), 1u);
    EXPECT_TRUE(f.model->search().state().hits.has_value());
}

TEST(Search, WithoutAProjectNoSearchRuns)
{
    ModelFixture f;
    f.model->setSearchText(QStringLiteral("ship"));
    // The search in progress is dereferenced on the next line, so it has to exist.
    ASSERT_TRUE(f.model->searching());
    EXPECT_TRUE(waitUntil([&] { return f.model->searching()->isFinished(); }, 100)) << "ends at once";
    // Without a project there are no hits at all, which differs from a search that found nothing.
    EXPECT_FALSE(f.model->search().state().hits);
}

TEST(Search, ClearingTheFieldChoosesTheFolderOfTheSelectedHits)
{
    struct Case {
        const char* name;
        Selection before;
        Selection after;
    };
    // With All Notes selected the folder comes from the selected hits: Ship alone leads to Work
    // and stays selected, while Ship and Boat lie in two folders, so the project folder is chosen
    // and no note stays selected.
    const std::vector<Case> cases = {
        {"one hit under all notes", Selection(FolderSelection::allNotes(), {ship}),
         Selection(FolderSelection::folder(work), {ship})},
        {"hits of two folders", Selection(FolderSelection::allNotes(), {ship, boat}),
         Selection(FolderSelection::folder(FolderPath::root()))},
        {"a folder stays", Selection(FolderSelection::folder(work), {ship}), Selection(FolderSelection::folder(work), {ship})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelFixture f;
        f.openProject(notes());
        f.model->setSearchText(QStringLiteral("ship"));
        // Selected without waiting for hits: the folder follows from the selection, not from the
        // search's answer.
        f.model->library().select(c.before);
        f.model->setSearchText(QString());
        EXPECT_EQ(f.model->library().selection(), c.after);
    }
}

TEST(Search, ChoosingAFolderEndsTheSearchButAllNotesDoesNot)
{
    ModelFixture f;
    f.openProject(notes());
    f.model->setSearchText(QStringLiteral("ship"));
    f.model->selectFolder(FolderSelection::allNotes());
    EXPECT_EQ(f.model->search().text(), QStringLiteral("ship"));

    f.model->selectFolder(FolderSelection::folder(ideas));
    // A null and an empty QString compare equal, so either counts as cleared.
    EXPECT_EQ(f.model->search().text(), QString());
    EXPECT_EQ(f.model->library().selection().folder, FolderSelection::folder(ideas));
}

TEST(Search, ChoosingAFolderWhileANoteIsSelectedKeepsTheChosenFolder)
{
    struct Case {
        const char* name;
        FolderSelection chosen;
        std::unordered_set<NotePath> notes;
    };
    // Boat lies in Ideas, below the project folder, yet choosing the project folder drops it too;
    // of these four choices only All Notes keeps it.
    const std::vector<Case> cases = {
        {"another folder drops the note", FolderSelection::folder(work), {}},
        {"the project folder drops the note", FolderSelection::folder(FolderPath::root()), {}},
        {"All Notes keeps the note", FolderSelection::allNotes(), {boat}},
        {"the Trash drops the note", FolderSelection::trash(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelFixture f;
        f.openProject(notes());
        f.model->library().select(Selection(FolderSelection::folder(ideas), {boat}));
        f.model->selectFolder(c.chosen);
        EXPECT_EQ(f.model->library().selection(), Selection(c.chosen, c.notes));
    }
}

TEST(Search, FocusingTheFieldNeedsAnOpenProject)
{
    ModelFixture closed;
    closed.model->focusSearch();
    EXPECT_FALSE(closed.model->search().isFocused());

    ModelFixture failed;
    // An opening that ends in failure leaves no open project either, so focus is refused as it is
    // before any opening.
    finish(failed.model->startOpening([&](CancelToken cancel) {
        return failed.model->failOpening(QStringLiteral("Gone"), LibraryFailure::missing, cancel);
    }));
    failed.model->focusSearch();
    EXPECT_FALSE(failed.model->search().isFocused());

    ModelFixture open;
    open.openProject(notes());
    open.model->focusSearch();
    EXPECT_TRUE(open.model->search().isFocused());
}

TEST(Search, TheOpenNoteMatchesByItsCurrentText)
{
    ModelFixture f;
    f.openProject(notes());
    const NotePath plan(work, QStringLiteral("Plan.md"));
    f.openNote(plan);
    // Plan's text in the project is "nothing here"; only the open document says "ship", so a match
    // can come from nowhere else.
    f.model->openNote().state().document()->setText(u"a ship after all");
    f.model->setSearchText(QStringLiteral("ship"));
    ASSERT_TRUE(waitUntil([&] { return f.model->search().state().hits.has_value(); }));
    ASSERT_TRUE(f.model->search().state().openNote);
    EXPECT_EQ(f.model->search().state().openNote->path, plan);
    EXPECT_TRUE(f.model->search().state().openNote->matches);
}

}  // namespace searchTest
