/*
 * Drives a Library through a scripted port and checks what it holds and which signals it sends as
 * folders, notes, pictures and the trash change. Events sent to the port arrive as the event loop
 * turns, so a test sends, settles and then looks, while the effect of direct calls such as
 * select() or expect() is checked at once. The fixture tests start from a small project already
 * read; the slice and left-out tests build their own library, because they watch the first read
 * itself. Where a batch or a large listing is applied in parts, the reference is a LibraryState
 * given the same events directly.
 */
#include "app/models/browsing/Library.h"
#include "app/models/browsing/tests/ScriptedPort.h"
#include "app/models/project-models/WriteCheck.h"
#include "platform/app-log/AppLog.h"
#include "platform/app-log/RecordingSink.h"
#include "testing/QtPrinters.h"
#include "testing/QtEvents.h"
#include "testing/SignalValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace pennwick;
using pennwick::testing::settle;
using pennwick::testing::ScriptedPort;

namespace libraryTest {

// How often each property of the library told of a change.
struct Counts {
    // Reading a signal that never came, as in n["overview"], adds a zero entry, which leaves
    // total() as it was.
    std::map<std::string, int> n;
    explicit Counts(Library& library)
    {
        // The lambdas capture this and have no context object, so a Counts must stay where it was
        // made and outlive the last signal it may get. It counts from its construction on, which
        // is why tests make it after their preparations. leftOutFoundChanged is not among the
        // signals counted.
        QObject::connect(&library, &Library::stateChanged, [this] { ++n["state"]; });
        QObject::connect(&library, &Library::trashChanged, [this] { ++n["trash"]; });
        QObject::connect(&library, &Library::overviewChanged, [this] { ++n["overview"]; });
        QObject::connect(&library, &Library::wikiTargetsChanged, [this] { ++n["wikiTargets"]; });
        QObject::connect(&library, &Library::selectionChanged, [this] { ++n["selection"]; });
        QObject::connect(&library, &Library::layoutChanged, [this] { ++n["layout"]; });
        QObject::connect(&library, &Library::awaitingChanged, [this] { ++n["awaiting"]; });
    }
    int total() const
    {
        int sum = 0;
        for (const auto& [name, count] : n)
            sum += count;
        return sum;
    }
};

FolderPath folder(QStringList components)
{
    return FolderPath(std::move(components));
}

// Tests vary the path, the time in seconds and the excerpt. A note sent again with the same three
// counts as unchanged, which AnEventThatChangesNothingTellsNobody relies on.
NoteEntry note(FolderPath in, const QString& name, std::int64_t modified, const QString& excerpt = {})
{
    return NoteEntry(NotePath(std::move(in), name), Instant::fromSeconds(modified), std::nullopt,
                     NotePreview::text(excerpt), NoteColor::none);
}

// A listing stands for the whole content of one folder: what was held there before and is not
// named again goes, a subfolder with all its notes included. Tests that list a folder twice must
// therefore repeat whatever should stay.
LibraryEvent listing(FolderPath at, QStringList folders, std::vector<NoteEntry> notes,
                     std::vector<ImageFile> images = {})
{
    return LibraryEvent::folderRead(std::move(at), FolderContents{std::move(folders), std::move(notes), std::move(images)});
}

// Each rebuild of the wiki targets writes one such line, so the number of lines is the number of
// rebuilds. The prefix keeps other messages of the same category out of the count.
std::vector<QString> wikiLines(const AppLog::RecordingSink& sink)
{
    std::vector<QString> lines;
    for (const auto& message : sink.messages(AppLog::Category::app))
        if (message.startsWith(u"wikilinks"))
            lines.push_back(message);
    return lines;
}

// A project of two folders with three notes and a picture, loaded through a port.
class LibraryTest : public ::testing::Test {
protected:
    // The library asks for the event stream only after begin() has returned, so the loop must turn
    // before the first send. loaded() comes last because it ends the loading phase; each test then
    // starts in the ready phase, with nothing of the first read still waiting.
    void SetUp() override
    {
        settle();
        port = std::make_shared<ScriptedPort>();
        library.begin(port);
        settle();
        port->send(listing(FolderPath::root(), {"Work"}, {note({}, "Inbox.md", 10, "first")}));
        port->send(listing(folder({"Work"}), {"Plans"},
                           {note(folder({"Work"}), "Plan.md", 20), note(folder({"Work"}), "Budget.md", 30)},
                           {ImageFile(folder({"Work"}), "chart.png")}));
        port->send(listing(folder({"Work", "Plans"}), {}, {}));
        port->send(LibraryEvent::loaded());
        settle();
    }

    const NotePath inbox{FolderPath(), "Inbox.md"};
    const NotePath plan{FolderPath({"Work"}), "Plan.md"};
    // Held by the test as well as handed to the library, so a test can go on sending through it
    // after the library has begun with another port or with none.
    std::shared_ptr<ScriptedPort> port;
    Library library;
};

TEST_F(LibraryTest, ReadsTheProjectFromTheStreamAskedForAfterBegin)
{
    EXPECT_EQ(port->streamsAsked, 1);
    EXPECT_EQ(library.state().phase(), LibraryState::Phase::ready());
    EXPECT_EQ(library.state().notes().size(), 3u);
    EXPECT_EQ(library.wikiTargets().notes().size(), 3u);
    EXPECT_EQ(library.wikiTargets().images().size(), 1u);
    // Plan.md and Budget.md; Inbox.md lies in the project folder and does not count for Work.
    EXPECT_EQ(library.overview().noteCount(folder({"Work"})), 2);
}

// One WriteCheck is made and asked again after each change, so it has to read the library at every
// call instead of keeping what it saw when it was made.
TEST_F(LibraryTest, TheWriteRulesFollowItsPhaseAndSelectedFolder)
{
    Project project;
    project.installPort(port);
    project.setState(ProjectState::open(u"Project"_qs, FolderAccess::readWrite));
    FolderWrites writes;
    const WriteCheck check(project, library, writes);
    EXPECT_TRUE(check.canOrganize());
    EXPECT_TRUE(check.canCreateNote());

    // The trash rules out a new note but not organizing: the first depends on the selected folder,
    // the second on the phase.
    library.select(Selection(FolderSelection::trash()));
    EXPECT_FALSE(check.canCreateNote());
    EXPECT_TRUE(check.canOrganize());

    port->send(LibraryEvent::failed(LibraryFailure::accessLost));
    settle();
    EXPECT_FALSE(check.canOrganize());
    // The project itself was last set to open; the failure the library met overrides that and
    // keeps the project's name.
    EXPECT_EQ(check.projectState(), ProjectState::unavailable(u"Project"_qs, LibraryFailure::accessLost));
}

// The count is read on both sides of settle(): 0 shows that begin() does not ask by itself, 1 that
// the request it leaves behind asks a single time.
TEST_F(LibraryTest, TheStreamIsAskedForOnlyOnceBeginHasReturned)
{
    auto second = std::make_shared<ScriptedPort>();
    library.begin(second);
    EXPECT_EQ(second->streamsAsked, 0);
    settle();
    EXPECT_EQ(second->streamsAsked, 1);
}

// Plan.md keeps its path and gets a new time and text. The state therefore changes once, while
// whatever hangs on paths or on numbers of notes has to stay quiet.
TEST_F(LibraryTest, ASavedNoteNeitherRebuildsWikiTargetsNorLogs)
{
    AppLog::RecordingSink sink;
    Counts counts(library);
    port->send(LibraryEvent::noteRead(note(folder({"Work"}), "Plan.md", 99, "new text")));
    settle();

    EXPECT_EQ(counts.n["state"], 1);
    EXPECT_EQ(counts.n["wikiTargets"], 0);
    EXPECT_EQ(counts.n["overview"], 0);  // the counts are the same
    EXPECT_EQ(counts.n["selection"], 0);
    EXPECT_TRUE(wikiLines(sink).empty());
    EXPECT_EQ(library.entry(plan)->modified, Instant::fromSeconds(99));
}

TEST_F(LibraryTest, ARenameBatchRebuildsWikiTargetsAndLogsOnce)
{
    AppLog::RecordingSink sink;
    Counts counts(library);
    const NotePath renamed(folder({"Work"}), "Roadmap.md");
    // The old path going and the new one coming travel in one batch, so the library makes one
    // change of them. Sent apart, they would rebuild the targets twice, as the two pictures in the
    // next test do.
    port->send(LibraryEvent::batch(
        {LibraryEvent::noteGone(plan), LibraryEvent::noteRead(note(folder({"Work"}), "Roadmap.md", 20))}));
    settle();

    EXPECT_EQ(library.state().notes().size(), 3u);  // the count alone would not tell
    EXPECT_EQ(wikiLines(sink), std::vector<QString>{"wikilinks: tree rebuilt"});
    EXPECT_EQ(counts.n["wikiTargets"], 1);
    EXPECT_TRUE(library.wikiTargets().contains(renamed));
    EXPECT_FALSE(library.wikiTargets().contains(plan));
    EXPECT_EQ(counts.n["overview"], 0);  // same counts, same tree
}

// The two events are sent one by one and not as a batch, so they give two log lines even though a
// single settle() delivers both. The list of images at the end shows that the arrival and the
// departure both took effect.
TEST_F(LibraryTest, APictureArrivingOrLeavingRebuildsWikiTargets)
{
    AppLog::RecordingSink sink;
    port->send(LibraryEvent::imageRead(ImageFile(FolderPath(), "cover.jpg")));
    port->send(LibraryEvent::imageGone(ImageFile(folder({"Work"}), "chart.png")));
    settle();
    EXPECT_EQ(wikiLines(sink).size(), 2u);
    EXPECT_EQ(library.wikiTargets().images(), (std::vector<ImageFile>{ImageFile(FolderPath(), "cover.jpg")}));
}

// The first listing differs from what is held only in the time of Plan.md, 21 instead of 20. That
// is a change of state but not of any path, so the targets are left alone.
TEST_F(LibraryTest, AFolderListingThatChangesNoPathsDoesNotRebuild)
{
    AppLog::RecordingSink sink;
    Counts counts(library);
    port->send(listing(folder({"Work"}), {"Plans"},
                       {note(folder({"Work"}), "Plan.md", 21), note(folder({"Work"}), "Budget.md", 30)},
                       {ImageFile(folder({"Work"}), "chart.png")}));
    settle();
    EXPECT_EQ(counts.n["state"], 1);
    EXPECT_TRUE(wikiLines(sink).empty());

    // Plan.md is missing here, so it goes: one path fewer, hence one rebuild, and the count for
    // Work falls from 2 to 1.
    port->send(listing(folder({"Work"}), {"Plans"}, {note(folder({"Work"}), "Budget.md", 30)},
                       {ImageFile(folder({"Work"}), "chart.png")}));
    settle();
    EXPECT_EQ(wikiLines(sink).size(), 1u);
    EXPECT_EQ(library.overview().noteCount(folder({"Work"})), 1);
}

TEST_F(LibraryTest, FolderEventsRebuildWhenTheyChangeWhatIsBelowThem)
{
    port->send(listing(folder({"Work", "Plans"}), {}, {note(folder({"Work", "Plans"}), "Q1.md", 40)}));
    settle();
    // Made only now, so the rebuild caused by Q1.md above is not among the lines counted.
    AppLog::RecordingSink sink;
    // The same number of notes, one under another name, found by listing the parent.
    port->send(listing(folder({"Work", "Plans"}), {}, {note(folder({"Work", "Plans"}), "Q2.md", 40)}));
    settle();
    EXPECT_EQ(wikiLines(sink).size(), 1u);
    EXPECT_TRUE(library.wikiTargets().contains(NotePath(folder({"Work", "Plans"}), "Q2.md")));

    // Takes Plan.md, Budget.md, chart.png and, from the folder inside, Q2.md. Only Inbox.md
    // remains and no picture does. The sink still holds the line from before, so one more rebuild
    // makes two.
    port->send(LibraryEvent::folderGone(folder({"Work"})));
    settle();
    EXPECT_EQ(wikiLines(sink).size(), 2u);
    EXPECT_EQ(library.wikiTargets().notes(), std::vector<NotePath>{inbox});
    EXPECT_TRUE(library.wikiTargets().imagesByName.empty());
}

// The targets as made anew from the whole state, dictionaries included.
void expectTargetsOfState(const Library& library, const std::string& after)
{
    std::vector<NotePath> notes;
    for (const auto& [path, entry] : library.state().notes())
        notes.push_back(path);
    const WikiTargets made(notes, library.state().images());
    const WikiTargets& kept = library.wikiTargets();
    EXPECT_EQ(kept, made) << after;
    // Each path found again under its own folded name, in both.
    const auto byName = [](const auto& byName) {
        // Each folded name with the paths filed under it. A path that named() does not give back
        // is marked "unfound", so a lookup lost on one side shows up as a difference between the
        // two maps.
        std::map<QString, std::vector<QString>> names;
        byName.forEach([&](const auto& path) {
            const auto named = byName.named(WikiTargets::fold(byName.nameOf(path)));
            const bool found = named && std::find(named->begin(), named->end(), path) != named->end();
            names[WikiTargets::fold(byName.nameOf(path))].push_back((found ? QString() : QStringLiteral("unfound ")) + path.description());
        });
        // Paths that share a folded name may lie in a different order in a table grown by changes
        // than in one made at once, so the order is taken out before comparing.
        for (auto& [name, paths] : names)
            std::sort(paths.begin(), paths.end());
        return names;
    };
    EXPECT_EQ(byName(kept.notesByName), byName(made.notesByName)) << after;
    EXPECT_EQ(byName(kept.imagesByName), byName(made.imagesByName)) << after;
    // Each note held by the very entry the library's table holds: none kept past a change.
    kept.notesByName.forEachItem([&](const SharedEntry& entry) {
        EXPECT_TRUE(entry.sameAs(library.state().notes().held(entry->path))) << after << " " << entry->path.description().toStdString();
    });
}

TEST_F(LibraryTest, WikiTargetsFollowEveryChangeAsIfMadeAnew)
{
    const FolderPath work = folder({"Work"});
    const FolderPath plans = folder({"Work", "Plans"});
    // The events run in this order on one library, each on what the last one left, so their order
    // matters. Q1.md, for example, is read, saved with new text, listed again with its old time,
    // and then dropped by a listing that names only Q2.md.
    const std::pair<const char*, LibraryEvent> events[] = {
        {"a note read", LibraryEvent::noteRead(note(plans, "Q1.md", 40))},
        {"a twin by folded name", LibraryEvent::noteRead(note({}, "plan.md", 41))},
        {"a note saved with new text", LibraryEvent::noteRead(note(plans, "Q1.md", 47, "new text"))},
        {"a batch of folders read, as the first read sends them",
         LibraryEvent::batch({listing(plans, {"Old"}, {note(plans, "Q1.md", 40), note(plans, "Q2.md", 42)}),
                              listing(folder({"Work", "Plans", "Old"}), {}, {note(folder({"Work", "Plans", "Old"}), "Plan.md", 43)},
                                      {ImageFile(folder({"Work", "Plans", "Old"}), "Chart.png")})})},
        {"a folder read again without a note", listing(plans, {"Old"}, {note(plans, "Q2.md", 42)})},
        {"a rename", LibraryEvent::batch({LibraryEvent::noteGone(plan), LibraryEvent::noteRead(note(work, "Roadmap.md", 44))})},
        {"gone and back in one batch", LibraryEvent::batch({LibraryEvent::noteGone(inbox), LibraryEvent::noteRead(note({}, "Inbox.md", 45))})},
        {"a picture gone", LibraryEvent::imageGone(ImageFile(work, "chart.png"))},
        {"a folder gone", LibraryEvent::folderGone(plans)},
        {"the root read again", listing(FolderPath::root(), {"Work"}, {note({}, "Today.md", 46)})},
        {"a failure", LibraryEvent::failed(LibraryFailure::accessLost)},
    };
    // A copy of the targets taken before a change, as a move's plan takes one, stays as it
    // was however the library's own change.
    const auto sorted = [](const WikiTargets& targets) {
        QStringList all;
        for (const NotePath& path : targets.notes())
            all.append(path.description());
        for (const ImageFile& image : targets.images())
            all.append(image.description());
        all.sort();
        return all;
    };
    for (const auto& [what, event] : events) {
        // The copy's content is written out before the event and compared after it. If the copy
        // shared a table with the library and that table were changed in place, the two lists
        // would differ.
        const WikiTargets copy = library.wikiTargets();
        const QStringList held = sorted(copy);
        port->send(event);
        settle();
        expectTargetsOfState(library, what);
        EXPECT_EQ(sorted(copy), held) << what;
    }
}

TEST_F(LibraryTest, EachStateChangeCarriesHowFarItReached)
{
    SignalValues<LibraryChange> changes(&library, &Library::stateChanged);
    using Paths = std::unordered_set<NotePath>;
    const NotePath budget{FolderPath({"Work"}), "Budget.md"};
    const NotePath costs{FolderPath({"Work"}), "Costs.md"};
    const NotePath q1{folder({"Work", "Plans"}), "Q1.md"};
    // Each case builds on the one before. The rename turns Budget.md into Costs.md, so the last
    // case loses plan and costs, not budget; inbox is in that last set because the case before
    // removed it and the new listing brings it back.
    const struct {
        const char* what;
        LibraryEvent event;
        Paths touched;  // the notes whose entries came, went or changed
    } cases[] = {
        {"a saved note", LibraryEvent::noteRead(note(folder({"Work"}), "Plan.md", 99, "new text")), {plan}},
        {"a rename", LibraryEvent::batch({LibraryEvent::noteGone(budget), LibraryEvent::noteRead(note(folder({"Work"}), "Costs.md", 5))}),
         {budget, costs}},
        {"a picture", LibraryEvent::imageRead(ImageFile(FolderPath(), "photo.png")), {}},
        {"a folder without notes", listing(folder({"Work", "Plans"}), {"Old"}, {}), {}},
        {"a folder with a new note", listing(folder({"Work", "Plans"}), {"Old"}, {note(folder({"Work", "Plans"}), "Q1.md", 7)}),
         {q1}},
        {"a note beside a folder", LibraryEvent::batch({LibraryEvent::noteGone(inbox), LibraryEvent::folderGone(folder({"Work", "Plans"}))}),
         {inbox, q1}},
        {"the project folder read without its subfolder", listing(FolderPath::root(), {}, {note({}, "Inbox.md", 10)}),
         {inbox, plan, costs}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        port->send(c.event);
        settle();
        const std::vector<LibraryChange> seen = changes.take();
        ASSERT_EQ(seen.size(), 1u);
        // notes() may hold no value, and the next line dereferences it, so the test has to stop
        // here if it does not.
        ASSERT_TRUE(seen[0].notes());
        // Compared as sets, because the order in which a change names its notes is left open.
        EXPECT_EQ(Paths(seen[0].notes()->begin(), seen[0].notes()->end()), c.touched);
    }

    // There is no settle() before the check: begin() itself has to send the signal, not a later
    // turn of the loop.
    library.begin(nullptr);
    EXPECT_EQ(changes.take(), std::vector<LibraryChange>{LibraryChange::whole()}) << "a new project reaches everything";
}

// The note repeats the entry from SetUp, with time 10 and the excerpt "first", and loaded() finds
// the phase already ready. Both events are applied, yet none of the counted signals may follow.
TEST_F(LibraryTest, AnEventThatChangesNothingTellsNobody)
{
    Counts counts(library);
    port->send(LibraryEvent::noteRead(note({}, "Inbox.md", 10, "first")));
    port->send(LibraryEvent::loaded());
    settle();
    EXPECT_EQ(counts.total(), 0);
}

TEST_F(LibraryTest, ATrashListingStoresTheTrashAndReselects)
{
    const NoteEntry old = note(folder({".trash"}), "Old.md", 5);
    const NoteEntry older = note(folder({".trash"}), "Older.md", 4);
    port->send(LibraryEvent::trashRead(TrashContents{{}, {old, older}}));
    settle();
    // Selecting in the trash works only for notes the trash already holds, so the first listing
    // has to be settled before this; the assertion below makes sure that both are selected before
    // one of them goes.
    library.select(Selection(FolderSelection::trash(), {old.path, older.path}));
    ASSERT_EQ(library.selection().notes.size(), 2u);

    Counts counts(library);
    port->send(LibraryEvent::trashRead(TrashContents{{}, {old}}));
    settle();
    EXPECT_EQ(counts.n["trash"], 1);
    // The trash is kept apart from the project's state, so listing it does not count as a change
    // of state.
    EXPECT_EQ(counts.n["state"], 0);
    EXPECT_EQ(counts.n["selection"], 1);  // the note put back or deleted left the selection
    EXPECT_EQ(library.selection().notes, std::unordered_set<NotePath>{old.path});
    EXPECT_EQ(library.entry(old.path), old);
}

// Covers the project half of the lookup and a path found nowhere, which gives no value. The trash
// half is checked at the end of the test above.
TEST_F(LibraryTest, EntryLooksInTheProjectThenTheTrash)
{
    EXPECT_EQ(library.entry(inbox)->path, inbox);
    EXPECT_EQ(library.entry(NotePath(FolderPath(), "Nowhere.md")), std::nullopt);
}

// Three events of the old port are tried at three moments: sent before the second begin() but not
// yet delivered, sent right after it, and sent once the new port has delivered too. None may
// arrive.
TEST_F(LibraryTest, ASecondBeginNeverAppliesTheOldPortsEvents)
{
    auto second = std::make_shared<ScriptedPort>();
    port->send(LibraryEvent::noteRead(note({}, "Late.md", 1)));  // on its way, not yet delivered
    library.begin(second);
    port->send(LibraryEvent::noteRead(note({}, "Later.md", 2)));
    settle();
    second->send(LibraryEvent::noteRead(note({}, "Second.md", 3)));
    port->send(LibraryEvent::noteRead(note({}, "Latest.md", 4)));
    settle();

    // One note and not four: the second begin() also dropped the three notes read through the
    // first port.
    EXPECT_EQ(library.state().notes().size(), 1u);
    EXPECT_TRUE(library.state().notes().contains(NotePath(FolderPath(), "Second.md")));
}

TEST_F(LibraryTest, BeginWithoutAPortEmptiesEverything)
{
    // An awaited folder and a selected note are set first, so that the emptying below has
    // something to clear.
    library.expect(AwaitedWrite::createdFolder(folder({"New"})));
    library.select(Selection(FolderSelection::folder(folder({"Work"})), {plan}));
    library.begin(nullptr);
    // Sent through the old port after the library has let go of it; if it still arrived, the state
    // below would hold After.md.
    port->send(LibraryEvent::noteRead(note({}, "After.md", 1)));
    settle();

    EXPECT_EQ(library.state(), LibraryState::initial());
    EXPECT_EQ(library.state().phase(), LibraryState::Phase::loading());
    EXPECT_EQ(library.selection(), Selection(FolderSelection::folder(FolderPath::root())));
    EXPECT_EQ(library.awaiting(), std::nullopt);
    EXPECT_EQ(library.wikiTargets(), WikiTargets{});
    EXPECT_EQ(library.trash(), TrashState{});
}

// The layout is not part of what a project brings: begin() starts the state, the selection and the
// awaited write anew but leaves the board in place.
TEST_F(LibraryTest, BeginKeepsTheLayout)
{
    library.setLayout(NotesLayout::board);
    library.begin(nullptr);
    EXPECT_EQ(library.layout(), NotesLayout::board);
}

// Two steps are checked. expect() changes the layout at once and only remembers the write, since
// the state does not hold the note yet. When the note arrives, it is selected and the awaited
// write turns from created to focusing, with the same NoteStart carried over.
TEST_F(LibraryTest, ExpectingACreatedNoteShowsTheListAndCompletesWhenItArrives)
{
    library.setLayout(NotesLayout::board);
    const NotePath fresh(folder({"Work"}), "Fresh.md");
    library.expect(AwaitedWrite::created(fresh, NoteStart::title));
    EXPECT_EQ(library.layout(), NotesLayout::list);
    EXPECT_EQ(library.awaiting(), AwaitedWrite::created(fresh, NoteStart::title));

    port->send(LibraryEvent::noteRead(note(folder({"Work"}), "Fresh.md", 50)));
    settle();
    EXPECT_EQ(library.selection().singleNote(), fresh);
    EXPECT_EQ(library.awaiting(), AwaitedWrite::focusing(fresh, NoteStart::title));
}

// The switch to the list belongs to a created note. Neither of these two writes has reached the
// state, so it is expect() itself, not the arrival, that is shown to leave the board alone.
TEST_F(LibraryTest, ExpectingAFolderOrAMoveKeepsTheBoard)
{
    library.setLayout(NotesLayout::board);
    library.expect(AwaitedWrite::createdFolder(folder({"Later"})));
    EXPECT_EQ(library.layout(), NotesLayout::board);
    library.expect(AwaitedWrite::moved(Relocation::notes({{plan, NotePath(FolderPath(), "Plan.md")}})));
    EXPECT_EQ(library.layout(), NotesLayout::board);
}

// Work/Plans is already in the state from SetUp, so expect() finds the write done and completes it
// on the spot: the folder is selected and nothing stays awaited, without any event or settle().
TEST_F(LibraryTest, ACreatedFolderIsSelectedOnceTheStateHoldsIt)
{
    library.expect(AwaitedWrite::createdFolder(folder({"Work", "Plans"})));
    EXPECT_EQ(library.selection().folder, FolderSelection::folder(folder({"Work", "Plans"})));
    EXPECT_EQ(library.awaiting(), std::nullopt);
}

TEST_F(LibraryTest, ExpectPinsTodaysNoteUnderTheProjectFolder)
{
    // The folder Soon never arrives, so the pin has to come from the call itself and not from the
    // write completing.
    library.expect(AwaitedWrite::createdFolder(folder({"Soon"})), plan);
    EXPECT_EQ(library.selection().pinned, plan);
}

// Beyond selecting the note and its own folder, showNote() leaves a focusing write behind. That
// stays awaited until someone ends it, as TheShellEndsAFocusRequest does.
TEST_F(LibraryTest, ShowNoteSelectsItAndAwaitsTheCursorAtTheEnd)
{
    library.setLayout(NotesLayout::board);
    library.showNote(plan);
    EXPECT_EQ(library.layout(), NotesLayout::list);
    EXPECT_EQ(library.selection().singleNote(), plan);
    EXPECT_EQ(library.selection().folder, FolderSelection::folder(folder({"Work"})));
    EXPECT_EQ(library.awaiting(), AwaitedWrite::focusing(plan, NoteStart::text));
}

// Differs from showNote() in the last line: the note is selected and the list opened, but no focus
// is asked for.
TEST_F(LibraryTest, SelectNoteOpensTheListOnThatNote)
{
    library.setLayout(NotesLayout::board);
    library.selectNote(inbox);
    EXPECT_EQ(library.layout(), NotesLayout::list);
    EXPECT_EQ(library.selection().singleNote(), inbox);
    EXPECT_EQ(library.awaiting(), std::nullopt);
}

// A write is matched by its value: one for another folder leaves the awaited one in place, an
// equal one clears it.
TEST_F(LibraryTest, CancelAwaitedForgetsOnlyThatWrite)
{
    const auto awaited = AwaitedWrite::createdFolder(folder({"Coming"}));
    library.expect(awaited);
    library.cancelAwaited(AwaitedWrite::createdFolder(folder({"Other"})));
    EXPECT_EQ(library.awaiting(), awaited);
    library.cancelAwaited(awaited);
    EXPECT_EQ(library.awaiting(), std::nullopt);
}

// The event has already moved the selection from Work/Plans up to Work. Cancelling a write that is
// not the awaited one must leave a selection that stands on an existing folder.
TEST_F(LibraryTest, CancelAwaitedReselectsEvenWhenItKeepsTheWrite)
{
    library.select(Selection(FolderSelection::folder(folder({"Work", "Plans"}))));
    port->send(LibraryEvent::folderGone(folder({"Work", "Plans"})));
    settle();
    EXPECT_EQ(library.selection().folder, FolderSelection::folder(folder({"Work"})));
    library.cancelAwaited(AwaitedWrite::createdFolder(folder({"Other"})));
    EXPECT_EQ(library.selection().folder, FolderSelection::folder(folder({"Work"})));
}

// Here the folder is gone before it is selected, so select() itself has to check the folder
// against the state and climb to Work, the nearest one still there.
TEST_F(LibraryTest, ASelectedFolderDeletedMeanwhileEndsOnItsNearestAncestor)
{
    port->send(LibraryEvent::folderGone(folder({"Work", "Plans"})));
    settle();
    library.select(Selection(FolderSelection::folder(folder({"Work", "Plans"}))));
    EXPECT_EQ(library.selection().folder, FolderSelection::folder(folder({"Work"})));
}

// The first four calls set what the library already has: the list is its starting layout, the
// selection is its own, and nothing is awaited. They must pass without a signal.
TEST_F(LibraryTest, SignalsFireOnlyOnRealChange)
{
    Counts counts(library);
    library.setLayout(NotesLayout::list);
    library.select(library.selection());
    library.setAwaiting(std::nullopt);
    library.cancelAwaited(AwaitedWrite::createdFolder(folder({"None"})));
    EXPECT_EQ(counts.total(), 0);

    library.setLayout(NotesLayout::board);
    library.setLayout(NotesLayout::board);
    library.select(Selection(FolderSelection::allNotes()));
    library.select(Selection(FolderSelection::allNotes()));
    EXPECT_EQ(counts.n["layout"], 1);
    EXPECT_EQ(counts.n["selection"], 1);
    // One for the layout and one for the selection; the total also shows that neither change set
    // off another signal.
    EXPECT_EQ(counts.total(), 2);
}

TEST_F(LibraryTest, TheShellEndsAFocusRequest)
{
    library.showNote(inbox);
    // Made after showNote(), whose own signals would otherwise be counted; what is left is the one
    // change from focusing to nothing.
    Counts counts(library);
    library.setAwaiting(std::nullopt);
    EXPECT_EQ(library.awaiting(), std::nullopt);
    EXPECT_EQ(counts.n["awaiting"], 1);
}

TEST_F(LibraryTest, ALibraryGoneBeforeItsEventsIsNotReached)
{
    auto other = std::make_shared<ScriptedPort>();
    {
        // Lives only in this block, so it is destroyed while loaded() is still on its way. The
        // port outlives it and sends once more afterwards.
        Library shortLived;
        shortLived.begin(other);
        settle();
        other->send(LibraryEvent::loaded());
    }
    settle();  // the event on its way finds no library, and nothing breaks
    other->send(LibraryEvent::loaded());
    settle();
    // There is no value to compare: getting here without a crash is the result.
    SUCCEED();
}

// The first read's batch is applied a slice at a time, with the window's turns between
// them, to the state that applying it at once gives; an event applied meanwhile comes
// after every slice already on its way.
TEST(LibrarySlices, AFirstReadBatchIsAppliedInSlicesAndInOrder)
{
    settle();
    auto port = std::make_shared<ScriptedPort>();
    Library library;
    library.begin(port);
    settle();
    // Forty-two events in all: the empty listing, forty notes and loaded(), which is the last to
    // be applied and so marks the end of the slices.
    std::vector<LibraryEvent> events{listing(FolderPath::root(), {}, {})};
    for (int i = 0; i < 40; ++i)
        events.push_back(LibraryEvent::noteRead(note({}, QStringLiteral("Note %1.md").arg(i), i)));
    events.push_back(LibraryEvent::loaded());
    const LibraryEvent batch = LibraryEvent::batch(events);
    // The reference: the same batch applied in one go to a state of its own, outside the library.
    LibraryState whole = LibraryState::initial();
    whole.apply(batch);

    int changes = 0;
    QObject::connect(&library, &Library::stateChanged, [&] { ++changes; });
    port->send(batch);
    settle();
    // After this settle() the batch must still be partly waiting; otherwise the call to apply()
    // below would have no slices to come after.
    EXPECT_LT(library.state().notes().size(), 40u);
    EXPECT_EQ(library.state().phase(), LibraryState::Phase::loading());
    const int changesBefore = changes;
    // Applied by a direct call, so nothing but the library itself keeps the order. If this ran
    // ahead of the waiting slices, Note 39.md would be removed before it had arrived and then be
    // added by its slice.
    library.apply(LibraryEvent::noteGone(NotePath(FolderPath(), QStringLiteral("Note 39.md"))));
    // The slices still waiting, then the note gone.
    EXPECT_GE(changes, changesBefore + 2);
    EXPECT_EQ(library.state().phase(), LibraryState::Phase::ready());
    whole.apply(LibraryEvent::noteGone(NotePath(FolderPath(), QStringLiteral("Note 39.md"))));
    EXPECT_TRUE(library.state() == whole);
}

// The whole first read of a project of `folders` folders of ten notes each, in one batch.
LibraryEvent readOfFolders(int folders)
{
    QStringList names;
    for (int f = 0; f < folders; ++f)
        names << QStringLiteral("Folder %1").arg(f);
    std::vector<LibraryEvent> events{listing(FolderPath::root(), names, {})};
    for (const QString& name : names) {
        std::vector<NoteEntry> notes;
        for (int n = 0; n < 10; ++n)
            notes.push_back(note(folder({name}), QStringLiteral("Note %1.md").arg(n), n));
        events.push_back(listing(folder({name}), {}, std::move(notes)));
    }
    // Put last, so the ready phase means that every folder before it has been applied; the loops
    // that wait for that phase depend on it.
    events.push_back(LibraryEvent::loaded());
    return LibraryEvent::batch(std::move(events));
}

// A first read's batch is applied in at most sixty-four slices, each a turn of the window's
// own, however long its notes take, and ends in the state it gives at once; what follows
// the state (the folder overview, the wiki targets) ends as if made anew.
TEST(LibrarySlices, ABatchTakesAtMostSixtyFourSlices)
{
    // 402 events: the project folder, 400 folders and loaded(), with 4000 notes among them. Taken
    // one at a time they would need 402 turns, so a limit of 64 means more than six events to a
    // slice on average.
    const LibraryEvent batch = readOfFolders(400);
    const LibraryState whole = [&] {
        LibraryState state = LibraryState::initial();
        state.apply(batch);
        return state;
    }();

    settle();
    auto port = std::make_shared<ScriptedPort>();
    Library library;
    library.begin(port);
    settle();
    int slices = 0;
    QObject::connect(&library, &Library::stateChanged, [&] { ++slices; });
    port->send(batch);
    // Waits inside processEvents() until something is due instead of spinning, and leaves once the
    // last slice has set the phase.
    while (library.state().phase() != LibraryState::Phase::ready())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The changes of state stand for the slices here. The lower bound shows that the batch was
    // divided at all.
    EXPECT_GE(slices, 2);
    EXPECT_LE(slices, 64);
    EXPECT_TRUE(library.state() == whole);
    EXPECT_EQ(library.overview(), FolderOverview::from(whole));
    expectTargetsOfState(library, "sixty-four slices");
}

// However many slices a read of many folders takes, the wiki targets are told once, when
// the read is in: whoever follows them would otherwise go over the whole project at every
// slice. They end as if made anew from the state.
TEST(LibrarySlices, AReadOfManyFoldersRebuildsTheWikiTargetsOnce)
{
    settle();
    auto port = std::make_shared<ScriptedPort>();
    Library library;
    library.begin(port);
    settle();
    AppLog::RecordingSink sink;
    int slices = 0;
    int told = 0;
    QObject::connect(&library, &Library::stateChanged, [&] { ++slices; });
    QObject::connect(&library, &Library::wikiTargetsChanged, [&] { ++told; });
    port->send(readOfFolders(300));
    while (library.state().phase() != LibraryState::Phase::ready())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Lets anything still posted after the ready phase arrive, so a second signal or log line
    // would be caught by the counts below.
    settle();
    EXPECT_GE(slices, 2);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(wikiLines(sink), std::vector<QString>{"wikilinks: tree rebuilt"});
    expectTargetsOfState(library, "a read of many folders");

    // Once in, a change that moves a path is told at once, as before.
    port->send(LibraryEvent::noteGone(NotePath(folder({"Folder 7"}), QStringLiteral("Note 3.md"))));
    settle();
    EXPECT_EQ(told, 2);
    EXPECT_EQ(wikiLines(sink).size(), 2u);
    expectTargetsOfState(library, "a note gone after the read");
}

// The first notes of a project reach the window on their own, at most about a screenful,
// however many came with them, so that the list shows rows before the whole project is
// applied; the rest follows, and the state ends as the batch gives it at once. A second
// opening holds it too, whatever size of slice the library learned from the first (on a
// quick machine, one that takes the whole batch).
TEST(LibrarySlices, TheFirstNotesOfAProjectAreAppliedOnTheirOwn)
{
    const LibraryEvent batch = readOfFolders(40);
    LibraryState whole = LibraryState::initial();
    whole.apply(batch);

    settle();
    Library library;
    // The library is kept for both openings and only the port is new, so whatever it learned about
    // slices in the first is still there in the second.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        auto port = std::make_shared<ScriptedPort>();
        library.begin(port);
        settle();
        std::vector<std::size_t> held;
        // Records the number of notes after every change. The connection is cut before the end of
        // each round because held, which the lambda writes to, lives only that long.
        const auto watch = QObject::connect(&library, &Library::stateChanged,
                                            [&] { held.push_back(library.state().notes().size()); });
        port->send(batch);
        while (library.state().phase() != LibraryState::Phase::ready())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QObject::disconnect(watch);
        // Skips the changes before any note is in, such as the folders alone arriving, and stops
        // at the first that shows notes. The assertion below guards the dereference for the case
        // that none did.
        const auto first = std::find_if(held.begin(), held.end(), [](std::size_t n) { return n > 0; });
        ASSERT_NE(first, held.end());
        // Of 400 notes fewer than 80 may come first, which is fewer than eight folders of ten.
        EXPECT_LT(*first, 80u);
        EXPECT_TRUE(library.state() == whole);
    }
}

// A folder of many notes comes as one listing; while the project loads it is applied in
// parts, its first notes shown before the rest, and ends in the state the listing alone
// gives: for a first listing, one naming a note twice, a note of another folder or a file
// that is no note, one dropping notes read before, and one of a hidden folder.
TEST(LibrarySlices, ALargeFolderListingIsAppliedInPartsToWhatItGivesAtOnce)
{
    const FolderPath work = folder({"Work"});
    // The notes are numbered from `from` on: many(work, 300, 500) gives Note 500.md to Note
    // 799.md. A number always gives the same time and text, so notes that appear in two such lists
    // are unchanged between them.
    const auto many = [](const FolderPath& in, int count, int from = 0) {
        std::vector<NoteEntry> notes;
        for (int i = from; i < from + count; ++i)
            notes.push_back(note(in, QStringLiteral("Note %1.md").arg(i), i, QStringLiteral("text %1").arg(i)));
        return notes;
    };
    struct Case {
        const char* name;
        std::vector<LibraryEvent> before;
        LibraryEvent listed;
        bool inParts;  // shown in parts for sure: no slice before has set their size
    };
    // 600 plain notes and three oddities at the end, where a later part would meet them: a second
    // Note 3.md, whose first twin came hundreds of entries earlier, a note with another folder's
    // path, and a picture's name.
    std::vector<NoteEntry> odd = many(work, 600);
    odd.push_back(note(work, QStringLiteral("Note 3.md"), 9999, QStringLiteral("the later twin")));
    odd.push_back(note(FolderPath::root(), QStringLiteral("Elsewhere.md"), 1));
    odd.push_back(note(work, QStringLiteral("picture.png"), 1));
    std::vector<Case> cases;
    cases.push_back({"FirstListing", {listing(FolderPath::root(), {}, {})}, listing(FolderPath::root(), {"Work"}, many({}, 700)), true});
    cases.push_back({"TwinsAndStrangers", {listing(FolderPath::root(), {"Work"}, {})}, listing(work, {}, odd), true});
    // Notes 500 to 799 are there before and 0 to 599 are listed: 500 to 599 stay, 600 to 799 go
    // and 0 to 499 are new, so the count moves from 300 to 600.
    cases.push_back({"DropsNotesReadBefore",
                     {listing(FolderPath::root(), {"Work"}, {}), listing(work, {"Plans"}, many(work, 300, 500))},
                     listing(work, {}, many(work, 600)),
                     false});  // the slices before have set the size: it may come whole
    // Notes kept, changed and dropped, a subfolder gone with its note and picture, a
    // picture gone and one come.
    const FolderPath plans = folder({"Work", "Plans"});
    std::vector<NoteEntry> changed = many(work, 600);
    // Notes 550 to 599 get the times 10550 to 10599. Against the 500 to 799 read before, that
    // leaves 500 to 549 as they were, changes 550 to 599 and drops the rest.
    for (std::size_t i = 550; i < changed.size(); ++i)
        changed[i].modified = Instant::fromSeconds(std::int64_t(10000 + i));
    cases.push_back({"ChangesWhatWasThere",
                     {listing(FolderPath::root(), {"Work"}, {}),
                      listing(work, {"Plans"}, many(work, 300, 500), {ImageFile(work, "a.png")}),
                      listing(plans, {}, {note(plans, "Deep.md", 1)}, {ImageFile(plans, "b.png")})},
                     listing(work, {}, changed, {ImageFile(work, "c.png")}),
                     false});
    cases.push_back({"HiddenFolder", {listing(FolderPath::root(), {".hidden"}, {})}, listing(folder({".hidden"}), {}, many(folder({".hidden"}), 600)), false});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settle();
        auto port = std::make_shared<ScriptedPort>();
        Library library;
        library.begin(port);
        settle();
        LibraryState whole = LibraryState::initial();
        for (const LibraryEvent& event : c.before) {
            port->send(event);
            whole.apply(event);
        }
        // No loaded() has been sent yet, so the phase cannot tell when the earlier events are in;
        // equality with the reference does. The limit of turns makes a state that never matches
        // fail at the assertion below instead of hanging the test.
        for (int turn = 0; turn < 1000 && !(library.state() == whole); ++turn)
            settle();
        ASSERT_TRUE(library.state() == whole);
        whole.apply(c.listed);
        whole.apply(LibraryEvent::loaded());
        const std::size_t notesBefore = library.state().notes().size();

        std::vector<std::size_t> seen;
        QObject::connect(&library, &Library::stateChanged, [&] { seen.push_back(library.state().notes().size()); });
        // The two are sent as separate events, so loaded() has to wait behind all parts of the
        // listing. Were it applied between them, the loop below would end too soon and the state
        // would not match.
        port->send(c.listed);
        port->send(LibraryEvent::loaded());
        while (library.state().phase() != LibraryState::Phase::ready())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

        EXPECT_TRUE(library.state() == whole);
        EXPECT_EQ(library.state().notes(), whole.notes());
        // What follows the state by its changes ends as if made anew from it.
        expectTargetsOfState(library, c.name);
        EXPECT_EQ(library.overview(), FolderOverview::from(whole));
        EXPECT_EQ(library.overview().counts(), FolderOverview::from(whole).counts());
        // A part was shown if some count lay strictly between the one before and the final one.
        // For FirstListing, that is any count from 1 to 699.
        const bool partShown = std::any_of(seen.begin(), seen.end(), [&](std::size_t n) {
            return n > notesBefore && n < whole.notes().size();
        });
        // Checked only where parts are certain; for the other cases a listing that came whole is
        // just as right.
        if (c.inParts) {
            EXPECT_TRUE(partShown);
        }
    }
}

// Two files of a folder whose names are one name in two Unicode forms are one note: the
// library tells which file it left out once the project is in, and not again each time
// the folder is read again.
TEST(LibraryLeftOut, TellsEachFileLeftOutOncePerProjectRead)
{
    settle();
    // The same word on screen, but two different strings: one letter with its accent built in, or
    // a plain e followed by a combining accent. The expected texts below must spell the second
    // form, since that names the file left out.
    const QString composed = QStringLiteral("Caf\u00e9.md");
    const QString decomposed = QStringLiteral("Cafe\u0301.md");
    const auto work = [&](std::vector<NoteEntry> notes, QStringList leftOut) {
        FolderContents contents{{}, std::move(notes), {}};
        contents.leftOut = std::move(leftOut);
        return LibraryEvent::folderRead(folder({"Work"}), std::move(contents));
    };
    auto port = std::make_shared<ScriptedPort>();
    Library library;
    std::vector<QStringList> told;
    QObject::connect(&library, &Library::leftOutFoundChanged, [&] { told.push_back(library.leftOutFound()); });
    const auto read = [&](ScriptedPort& into) {
        // Begins with the captured port, while the events go to `into`, so a caller has to pass
        // the port that `port` holds at that moment. The capture is by reference, which lets the
        // last part swap in a new one.
        library.begin(port);
        settle();
        into.send(listing(FolderPath::root(), {"Work"}, {}));
        into.send(work({note(folder({"Work"}), composed, 5)}, {decomposed}));
        settle();
        // An empty list may have been told when begin() cleared an earlier one; what must not come
        // before loaded() is a name.
        EXPECT_TRUE(told.empty() || told.back().isEmpty()) << "told before the project is in";
        into.send(LibraryEvent::loaded());
        settle();
    };
    read(*port);
    // The file is named by its path from the project folder. Only one signal came: the list was
    // empty before this first read, so begin() had nothing to clear.
    EXPECT_EQ(told, std::vector<QStringList>{{QStringLiteral("Work/Cafe\u0301.md")}});

    // Read again, with another note beside it: nothing new is left out.
    port->send(work({note(folder({"Work"}), composed, 5), note(folder({"Work"}), QStringLiteral("Plan.md"), 6)},
                    {decomposed}));
    settle();
    ASSERT_EQ(library.state().notes().size(), 2u);
    EXPECT_EQ(told.size(), 1u);

    // A file left out in another folder is told alone.
    FolderContents root{{QStringLiteral("Work")}, {note({}, QStringLiteral("R\u00e9sum\u00e9.md"), 7)}, {}};
    root.leftOut = QStringList{QStringLiteral("Re\u0301sume\u0301.md")};
    port->send(LibraryEvent::folderRead(FolderPath::root(), root));
    settle();
    // The list holds only what is newly found: the file in Work, told earlier, is not in it again.
    EXPECT_EQ(told.back(), QStringList{QStringLiteral("Re\u0301sume\u0301.md")});

    // The project read anew tells them again.
    told.clear();
    port = std::make_shared<ScriptedPort>();
    read(*port);
    // First the empty list, as begin() clears what the last project read told, then the file in
    // Work once more. The one from the project folder is missing because this read's listing does
    // not leave it out.
    EXPECT_EQ(told, (std::vector<QStringList>{{}, {QStringLiteral("Work/Cafe\u0301.md")}}));
}

}  // namespace libraryTest
