/*
 * Drives an AppModel over a project in memory, from launch through creating, opening and dating
 * notes to following links and switching modes. A test that needs notes makes a ModelFixture,
 * calls openProject, which returns once the library is ready, and then selects and acts. Work that
 * comes back as a task goes to finish, which runs events until the task ends; what reaches the
 * library later is awaited with waitUntil. To look at the model in the middle of a write, a Gate
 * on the WatchedPort holds the creation until the test opens it.
 */
#include "app/models/application/tests/AppModelHarness.h"
#include "app/models/commands/CommandRegistry.h"
#include "app/models/organizer/Organizer.h"
#include "app/models/organizer/WindowUndo.h"
#include "platform/app-log/AppLog.h"
#include "platform/app-log/RecordingSink.h"
#include "testing/ProjectPrinters.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QAction>

using namespace pennwick;
using namespace pennwick::testing;

namespace appModelTest {

const FolderPath ideas = testpaths::folder({"Ideas"});
// The fixture is given titles, while the library is asked by path: the title "Trip" in this folder
// is looked up as Trip.md.
const NotePath trip(ideas, QStringLiteral("Trip.md"));
const NotePath plan(ideas, QStringLiteral("Plan.md"));

std::vector<NoteSpec> twoNotes()
{
    return {{ideas, QStringLiteral("Trip"), QStringLiteral("# Trip\n[Plan](Plan.md)\n"), 5},
            {ideas, QStringLiteral("Plan"), QStringLiteral("# Plan\n"), 10}};
}

TEST(AppModel, StartsClosedWithTheOpeningLayoutAndLogsTheLaunch)
{
    application<QGuiApplication>();
    // In place before either model is made, so that it hears both launches.
    AppLog::RecordingSink log;
    MemoryDefaultsStore defaults;
    NoCloudStore cloud;
    NoAccount account;
    {
        // The opening layout is a stored setting: a model made before sets it.
        AppModel first(AppModel::Environment{&defaults, &cloud, &account, PreferencesReach::thisComputerOnly, {}, {}, {}});
        // This model is gone before the next one is built; the two have the defaults store in
        // common, so the layout can reach the second through what was stored there.
        first.preferences().setOpeningLayout(NotesLayout::board);
    }
    AppModel model(AppModel::Environment{&defaults, &cloud, &account, PreferencesReach::thisComputerOnly, {}, {}, {}});
    EXPECT_EQ(model.project().state(), ProjectState::closed());
    EXPECT_FALSE(model.project().port());
    EXPECT_EQ(model.library().layout(), NotesLayout::board);
    EXPECT_FALSE(model.isChoosingFolder());
    EXPECT_FALSE(model.pendingFind());
    EXPECT_EQ(model.search().text(), QString());
    EXPECT_FALSE(model.canWrite());
    const auto lines = log.messages(AppLog::Category::app);
    // Two models were made in this test, the one in the inner block and this one, and each logs
    // its launch once.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), QStringLiteral("launch")), 2);
    // Staying on this computer, the settings are written by "this-mac" and reach no shared store.
    const QStringList keys = defaults.keys();
    EXPECT_TRUE(std::any_of(keys.begin(), keys.end(), [](const QString& key) { return key.contains(u"openingLayout"); }));
}

TEST(AppModel, NewNoteCreatesUntitledThenTheNextFreeName)
{
    ModelFixture f;
    f.openProject(twoNotes());
    // No note is selected, just the folder the new note has to land in.
    f.model->library().select(Selection(FolderSelection::folder(ideas)));

    finish(f.model->organizer().newNote());
    EXPECT_TRUE(f.model->library().state().notes().contains(NotePath(ideas, QStringLiteral("Untitled.md"))));
    finish(f.model->organizer().newNote());
    // Untitled.md exists by now, so the numbering goes on with 2, not 1.
    const NotePath second(ideas, QStringLiteral("Untitled 2.md"));
    EXPECT_TRUE(f.model->library().state().notes().contains(second));
    EXPECT_FALSE(f.model->writes().failure());
    // The library selects the new note once its event arrived.
    EXPECT_TRUE(waitUntil([&] { return f.model->library().selection().notes == std::unordered_set{second}; }));
}

TEST(AppModel, NewNoteRunsOnlyWhenAWriteMayStart)
{
    struct Case {
        const char* name;
        std::function<void(ModelFixture&)> arrange;
        // Used twice below: whether it is set tells if a task must come back, and its value tells
        // where Untitled.md must appear.
        std::optional<FolderPath> createdIn;  // none: nothing is created
    };
    const std::vector<Case> cases = {
        {"all notes: the root folder", [](ModelFixture& f) { f.model->library().select(Selection(FolderSelection::allNotes())); },
         FolderPath::root()},
        {"the trash is selected", [](ModelFixture& f) { f.model->library().select(Selection(FolderSelection::trash())); },
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelFixture f;
        f.openProject(twoNotes());
        c.arrange(f);
        auto task = f.model->organizer().newNote();
        // A refused request gives back a null task, so there is nothing to wait for and the case
        // ends here.
        ASSERT_EQ(bool(task), bool(c.createdIn));
        if (!task)
            continue;
        finish(task);
        EXPECT_TRUE(f.model->library().state().notes().contains(NotePath(*c.createdIn, QStringLiteral("Untitled.md"))));
    }

    // A model with no project open has no folder to write to, so the request gives back no task
    // either.
    ModelFixture closed;
    EXPECT_FALSE(closed.model->organizer().newNote()) << "no project";
}

TEST(AppModel, NewNoteIsNotOfferedWhileTheFirstWritesAndOneAskedForWaitsItsTurn)
{
    ModelFixture f;
    auto port = f.openProject(twoNotes());
    Gate gate;
    // The port waits at this gate inside createNote, which keeps the first write unfinished while
    // the command and the second request are looked at. The port holds a bare pointer, so both
    // writes have to end before the gate goes out of scope.
    port->createGate = &gate;
    f.model->library().select(Selection(FolderSelection::folder(ideas)));
    auto first = f.model->organizer().newNote();
    ASSERT_TRUE(first);
    EXPECT_FALSE(f.model->commands().action(CommandId::newNote)->isEnabled());
    // The disabled command does not stop a direct call: the request is accepted and gives back its
    // own task, which ends after the gate opens.
    auto second = f.model->organizer().newNote();
    ASSERT_TRUE(second);
    gate.open();
    finish(first);
    finish(second);
    std::size_t untitled = 0;
    // Adds 1 for a path that matches and 0 for one that does not: Trip and Plan leave the count
    // alone, the two new notes bring it to 2.
    for (const auto& [path, entry] : f.model->library().state().notes())
        untitled += path.filename.startsWith(u"Untitled");
    EXPECT_EQ(untitled, 2u);
    EXPECT_TRUE(f.model->commands().action(CommandId::newNote)->isEnabled());
}

TEST(AppModel, AFailedNewNoteIsKeptForTheAlert)
{
    ModelFixture f;
    // The folder behind the port is told to refuse writes with this reason. The task still
    // finishes normally; the refusal is read from writes() afterwards, together with the action
    // that met it.
    f.openProject(twoNotes(), WriteFailure::notPermitted);
    finish(f.model->organizer().newNote());
    ASSERT_TRUE(f.model->writes().failure());
    EXPECT_EQ(*f.model->writes().failure(), (FailedWrite{WriteAction::createNote, WriteFailure::notPermitted}));
}

TEST(AppModel, OpenSelectionShowsOneNoteOnlyInTheListLayout)
{
    ModelFixture f;
    f.openProject(twoNotes());
    f.openNote(trip);

    f.model->library().setLayout(NotesLayout::board);
    // Changing the layout is followed by an explicit openSelection, then settle, because the open
    // note catches up with the selection in a task of its own.
    finish(f.model->openSelection());
    f.settle();
    EXPECT_EQ(f.model->openNote().state().kind(), OpenNote::State::Kind::none) << "the board shows no note";

    // The selection was not touched while the board showed, so going back to the list opens Trip
    // again without a new select.
    f.model->library().setLayout(NotesLayout::list);
    finish(f.model->openSelection());
    f.settle();
    EXPECT_TRUE(f.model->openNote().state().isOpen(trip));

    f.model->library().select(Selection(FolderSelection::folder(ideas), {trip, plan}));
    finish(f.model->openSelection());
    f.settle();
    EXPECT_EQ(f.model->openNote().state().kind(), OpenNote::State::Kind::none) << "two notes selected";
}

TEST(AppModel, SelectedNoteModifiedIsTheLibrarysDate)
{
    ModelFixture f;
    f.openProject(twoNotes());
    // Nothing is selected yet, so there is no date to give.
    EXPECT_FALSE(f.model->selectedNoteModified());
    f.model->library().select(Selection(FolderSelection::folder(ideas), {plan}));
    ASSERT_TRUE(f.model->selectedNoteModified());
    EXPECT_EQ(*f.model->selectedNoteModified(), f.model->library().entry(plan)->modified);
    // A path the project does not have yields no date rather than a default one.
    EXPECT_FALSE(f.model->modifiedDate(NotePath(ideas, QStringLiteral("Gone.md"))));
}

TEST(AppModel, ATrashedNotesDateComesFromTheTrash)
{
    ModelFixture f;
    auto port = f.openProject(twoNotes());
    // Read before the note is trashed: afterwards the library has no entry for this path to take a
    // date from.
    const auto before = f.model->library().entry(plan)->modified;
    // Goes straight to the port, past the model, so the library learns of it from the folder's
    // events, hence the wait below.
    auto trashed = finish(port->trash({ProjectItem::note(plan)}, {}));
    ASSERT_TRUE(trashed.hasValue());
    waitUntil([&] { return !f.model->library().state().notes().contains(plan); });
    // The note may have another path in the trash, so the date is asked for under the location the
    // trash call reported.
    const NotePath inTrash = trashed->front().location.notePath().value_or(plan);
    ASSERT_TRUE(f.model->modifiedDate(inTrash));
    EXPECT_EQ(*f.model->modifiedDate(inTrash), before);
}

TEST(AppModel, FollowingALinkSelectsOnlyNotesOfTheProject)
{
    ModelFixture f;
    f.openProject(twoNotes());
    f.model->library().select(Selection(FolderSelection::folder(ideas), {trip}));
    const Selection before = f.model->library().selection();

    // Web and mail addresses are reported as outside, and the selection must be the same after
    // each one, or a click on a web link would lose the user's place.
    for (const char* outside : {"https://example.org/", "http://example.org/", "mailto:a@example.org"}) {
        EXPECT_EQ(f.model->followLink(QUrl(QString::fromUtf8(outside)), ideas), LinkOpening::outside()) << outside;
        EXPECT_EQ(f.model->library().selection(), before) << outside;
    }
    // A relative link to a note that does not exist is told apart from an outside one, and it does
    // not move the selection either.
    EXPECT_EQ(f.model->followLink(QUrl(QStringLiteral("Nowhere.md")), ideas), LinkOpening::unavailable());
    EXPECT_EQ(f.model->library().selection(), before);

    // The link is resolved against the folder passed with it: Plan.md in Ideas is the second
    // fixture note, which then becomes the whole selection.
    EXPECT_EQ(f.model->followLink(QUrl(QStringLiteral("Plan.md")), ideas), LinkOpening::note(plan));
    EXPECT_EQ(f.model->library().selection().notes, std::unordered_set{plan});
}

TEST(AppModel, SetModeChangesNothingWithoutAnOpenNote)
{
    ModelFixture f;
    f.openProject(twoNotes());
    // With no note open the call is ignored, not remembered: the mode is still edit afterwards.
    f.model->setMode(NoteMode::read);
    EXPECT_EQ(f.model->openNote().mode(), NoteMode::edit);

    f.openNote(trip);
    f.model->setMode(NoteMode::read);
    EXPECT_EQ(f.model->openNote().mode(), NoteMode::read);
    // Setting the mode it already has is no toggle, so the note stays in read.
    f.model->setMode(NoteMode::read);
    EXPECT_EQ(f.model->openNote().mode(), NoteMode::read);
}

TEST(AppModel, ChoosingAFolderNotifiesOnlyOnChange)
{
    ModelFixture f;
    int told = 0;
    QObject::connect(f.model.get(), &AppModel::choosingFolderChanged, [&] { ++told; });
    f.model->setChoosingFolder(true);
    f.model->setChoosingFolder(true);
    f.model->setChoosingFolder(false);
    // Of the three calls, the first goes from false to true and the last from true to false; the
    // middle one sets what is already there and sends no signal.
    EXPECT_EQ(told, 2);
}

}  // namespace appModelTest
