/*
 * Drives a folder port through its asynchronous calls and checks both what each call returns and
 * the state a listener has built from the port's events. The fixture opens a newly seeded project
 * for each test, attaches one `StateListener` and lets the test body start only once that listener
 * has seen the project loaded. `await` turns a port call into a blocking one by running the event
 * loop until the coroutine has an answer, so a test body reads as plain steps: call, check the
 * result, look at the listener. Port and listener are shared by the steps of one test, so later
 * steps build on the project as earlier ones left it.
 */
#pragma once

// The behaviour every FolderPort shares, as a typed test suite. A module instantiates it
// with a factory that opens its port over a seeded project:
//
//     struct MyPorts {
//         std::shared_ptr<FolderPort> open(const PortSeed& seed);
//     };
//     INSTANTIATE_TYPED_TEST_SUITE_P(Mine, PortContract, ::testing::Types<MyPorts>);
//     INSTANTIATE_TYPED_TEST_SUITE_P(Mine, PortOrganizingContract, ::testing::Types<MyPorts>);
//
// The factory lives as long as one test, so it may own a temporary folder. Listeners are
// checked by the state they reduce the events into, not by the events' grouping, which
// differs between a port that paces its first reading and one that does not.

#include "app/models/project-folder/FolderPort.h"
#include "core/organizing/ProjectTrash.h"
#include "core/project-model/LibraryState.h"
#include "testing/ProjectPaths.h"
#include "testing/QtEvents.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace pennwick {

// A project to start from: folders (their parents are made as needed) and notes.
struct PortSeed {
    struct Note {
        FolderPath folder;
        // With its extension, unlike the title that `createNote` takes: "Plan.md" here, but "Trip"
        // there for a note that becomes "Trip.md".
        QString filename;
        QString text;
    };
    std::vector<FolderPath> folders;
    std::vector<Note> notes;
};

namespace port_contract {

using testpaths::folder;
// Takes the whole file name, extension included. Tests also pass names the port has to refuse,
// such as "a/b.md".
inline NotePath note(const FolderPath& f, const char* name) { return NotePath(f, QString::fromUtf8(name)); }

// Runs a port call from a coroutine on the GUI thread, as the models do, to its end.
template <typename T>
T await(QCoro::Task<T> task)
{
    // Empty means not answered yet, which is what the wait below tests; it also spares T a default
    // constructor.
    std::optional<T> result;
    // The task is a parameter so that it moves into the coroutine's own frame. The reference to
    // `result` stays in the closure, not in that frame, so both `body` and `result` have to
    // outlive the coroutine; this function must not return while it is still suspended.
    auto body = [&](QCoro::Task<T> t) -> QCoro::Task<void> { result.emplace(co_await std::move(t)); };
    auto running = body(std::move(task));
    // The coroutine writes into `result` whenever the port answers, so it is waited for
    // however long a busy machine takes; a port that never answers ends the program.
    if (!testing::waitUntil([&] { return result.has_value(); }, 300'000)) {
        std::fprintf(stderr, "the port never answered\n");
        // Returning or throwing here would leave a suspended coroutine that later writes into a
        // `result` that is gone.
        std::abort();
    }
    return std::move(*result);
}

// A listener on the GUI thread that reduces what it receives, as the library does.
struct StateListener {
    // The callback captures `this`, so a listener has to stay at one address for as long as events
    // can arrive.
    explicit StateListener(FolderPort& port) : stream(port.events())
    {
        // The end of loading comes either as an event of its own or as the last event of a batch,
        // and both forms have to set the flag. The flag is set in the same callback that applies
        // the event, so a batch carrying both notes and the loaded event is reduced as well by the
        // time that callback ends.
        stream.consume(&context, [this](LibraryEvent e) {
            if (e.kind() == LibraryEvent::Kind::loaded ||
                (e.kind() == LibraryEvent::Kind::batch && !e.events().empty() &&
                 e.events().back().kind() == LibraryEvent::Kind::loaded))
                loaded = true;
            state.apply(e);
            // The same event goes to both reducers: `state` follows the library and `trash`
            // follows what lies in the Trash, so moving a note to the Trash shows up in both.
            TrashStates::applying(trash, e);
            ++received;
        });
    }
    // `loaded` is never reset, so this waits for the first loading only. Callers assert on the
    // result, since nothing in `state` can be relied on before then.
    bool waitUntilLoaded() { return testing::waitUntil([this] { return loaded; }); }
    // Asks about the library's notes by exact path; what is in the Trash is looked up in `trash`
    // instead.
    bool holds(const NotePath& n) const { return state.notes().contains(n); }

    QObject context;
    EventStream<LibraryEvent> stream;
    LibraryState state;
    TrashState trash;
    bool loaded = false;
    // Counts deliveries, not single events: a batch of five adds one.
    int received = 0;
};

// Encodes a real picture in memory, so that the bytes handed to `addImage` match the PNG format
// the test declares for them.
inline QByteArray pngBytes()
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace port_contract

// GoogleTest builds a new fixture object for each test, so `Factory` has to be default
// constructible and no test sees another's changes.
template <typename Factory>
class PortContract : public ::testing::Test {
protected:
    // The order matters: the Qt application comes first because ports and listeners depend on its
    // event loop, and the listener needs an open port. A failed assertion here keeps the test body
    // from running, so bodies may use `port` and `listener` without checking them.
    void SetUp() override
    {
        testing::application();
        // Called from here and not from a constructor, so a derived suite's override of
        // `projectSeed` is the one that runs.
        port = factory.open(projectSeed());
        ASSERT_TRUE(port);
        listener = std::make_unique<port_contract::StateListener>(*port);
        ASSERT_TRUE(listener->waitUntilLoaded());
    }

    // The project a test starts from; a suite built on this one may start from another.
    virtual PortSeed projectSeed() const { return seed(); }

    // Ideas/Plan.md, Work/Plan.md, Work/Notes.md and Welcome.md at the root.
    static PortSeed seed()
    {
        using namespace port_contract;
        // Two notes share the name Plan.md, so a port that mixed up notes by file name alone would
        // be caught. "Lisbon" and "quarterly" each occur in one note only, which the search test
        // relies on, and other tests count on exactly four notes.
        return PortSeed{{ideas(), work()},
                        {{FolderPath::root(), QStringLiteral("Welcome.md"), QStringLiteral("# Welcome\n\nStart here.")},
                         {ideas(), QStringLiteral("Plan.md"), QStringLiteral("Plan the trip to Lisbon.")},
                         {work(), QStringLiteral("Plan.md"), QStringLiteral("The quarterly plan.")},
                         {work(), QStringLiteral("Notes.md"), QStringLiteral("Meeting notes.")}}};
    }
    static FolderPath ideas() { return port_contract::folder({"Ideas"}); }
    static FolderPath work() { return port_contract::folder({"Work"}); }
    static NotePath ideasPlan() { return port_contract::note(ideas(), "Plan.md"); }
    static NotePath workPlan() { return port_contract::note(work(), "Plan.md"); }
    static NotePath workNotes() { return port_contract::note(work(), "Notes.md"); }

    template <typename T>
    static T await(QCoro::Task<T> task) { return port_contract::await(std::move(task)); }

    // Relocates a single item with no note pairs and no link rewriting, so that the tests using it
    // look at the name rules and the resulting events alone.
    Expected<void, WriteFailure> move(ProjectItem from, ProjectItem to)
    {
        return await(port->relocate({{from, to}}, {}, std::nullopt, {}));
    }

    // Members are destroyed in reverse order: the listener goes first, then the fixture's hold on
    // the port, and last the factory with any temporary folder it owns. Moving `factory` below the
    // others would remove that folder while the port may still be open.
    Factory factory;
    std::shared_ptr<FolderPort> port;
    std::unique_ptr<port_contract::StateListener> listener;
};

// The moves, renames and the trash, as a suite of their own so that a port can take the
// shared behaviour before it moves anything.
template <typename Factory>
class PortOrganizingContract : public PortContract<Factory> {};

// Both suites have to be declared before their first test. In the test bodies `this->` is
// required, because the fixture is a template base whose members are not found by plain name.
TYPED_TEST_SUITE_P(PortContract);
TYPED_TEST_SUITE_P(PortOrganizingContract);

TYPED_TEST_P(PortContract, EveryListenerReceivesTheWholeProjectOnItsOwn)
{
    // Attached after the port has already loaded for the fixture's listener, so it gets there only
    // if the port sends a late listener the whole project and not just new changes.
    port_contract::StateListener second(*this->port);
    ASSERT_TRUE(second.waitUntilLoaded());
    for (const auto* l : {this->listener.get(), &second}) {
        EXPECT_EQ(l->state.phase(), LibraryState::Phase::ready());
        EXPECT_EQ(l->state.notes().size(), 4u);
        EXPECT_TRUE(l->state.folders().contains(this->ideas()));
        EXPECT_TRUE(l->holds(this->workNotes()));
    }
}

// The other tests lean on this promise: they look at the listener straight after `await` returns,
// with no further waiting.
TYPED_TEST_P(PortContract, AWritesEventsAreHandledBeforeTheCallerResumes)
{
    const auto entry = this->await(this->port->createNote(this->ideas(), QStringLiteral("Trip"), NoteNaming::nextFree, {}));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->path, port_contract::note(this->ideas(), "Trip.md"));
    EXPECT_TRUE(this->listener->holds(entry->path));  // checked at once, without running the loop
}

TYPED_TEST_P(PortContract, CreatingANoteFollowsItsNamingAndRefusesBadPlaces)
{
    using port_contract::folder;
    using port_contract::note;
    struct Case {
        FolderPath folder;
        const char* title;
        NoteNaming naming;
        // Each row sets either `made` or `failure`; the loop dereferences `made` whenever
        // `failure` is empty.
        std::optional<NotePath> made;
        std::optional<WriteFailure> failure;
    };
    // The rows run in order in one project. "plan" with `existing` finds Plan.md whatever the case
    // and makes nothing; "Plan" with `nextFree` finds that name taken and becomes "Plan 2.md".
    // Outer spaces are trimmed, while a slash or a leading dot is refused, not repaired. A missing
    // folder is an error and is not created.
    const std::vector<Case> cases = {
        {this->ideas(), "plan", NoteNaming::existing, this->ideasPlan(), {}},
        {this->ideas(), "Plan", NoteNaming::nextFree, note(this->ideas(), "Plan 2.md"), {}},
        {this->ideas(), "  Spaced  ", NoteNaming::nextFree, note(this->ideas(), "Spaced.md"), {}},
        {this->ideas(), "a/b", NoteNaming::nextFree, {}, WriteFailure::invalidName},
        {this->ideas(), ".hidden", NoteNaming::nextFree, {}, WriteFailure::invalidName},
        {folder({"Nowhere"}), "Lost", NoteNaming::nextFree, {}, WriteFailure::missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const auto entry = this->await(this->port->createNote(c.folder, QString::fromUtf8(c.title), c.naming, {}));
        if (c.failure) {
            ASSERT_FALSE(entry);
            EXPECT_EQ(entry.error(), *c.failure);
        } else {
            ASSERT_TRUE(entry);
            EXPECT_EQ(entry->path, *c.made);
            EXPECT_TRUE(this->listener->holds(*c.made));
        }
    }
}

TYPED_TEST_P(PortContract, ANewFolderTakesAFreeNameIgnoringCase)
{
    // "work" clashes with the seeded "Work", so the number is added, but the letter case asked for
    // is kept: "work 2".
    const auto made = this->await(this->port->createFolder(FolderPath::root(), QStringLiteral("work"), {}));
    ASSERT_TRUE(made);
    EXPECT_EQ(*made, port_contract::folder({"work 2"}));
    EXPECT_TRUE(this->listener->state.folders().contains(*made));
    const auto missing = this->await(this->port->createFolder(port_contract::folder({"Nowhere"}), QStringLiteral("X"), {}));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), WriteFailure::missing);
}

TYPED_TEST_P(PortOrganizingContract, RenamesAndMovesFollowTheNameRules)
{
    using port_contract::folder;
    using port_contract::note;
    struct Case {
        const char* what;
        ProjectItem from;
        ProjectItem to;
        std::optional<WriteFailure> failure;
    };
    // The rows share one project, and only the first is meant to change it: Ideas/Plan.md becomes
    // Ideas/plan.md, which must not count as a clash with itself. The refused rows have to leave
    // everything where it was for the rows after them.
    const std::vector<Case> cases = {
        {"another letter case of its own name", ProjectItem::note(this->ideasPlan()),
         ProjectItem::note(note(this->ideas(), "plan.md")), {}},
        {"another note's name in any case", ProjectItem::note(this->workPlan()),
         ProjectItem::note(note(this->work(), "notes.md")), WriteFailure::nameTaken},
        {"a folder into itself", ProjectItem::folder(this->ideas()), ProjectItem::folder(folder({"Ideas", "Ideas"})),
         WriteFailure::intoItself},
        {"into the Trash", ProjectItem::note(this->workNotes()),
         ProjectItem::note(note(folder({".trash", "Work"}), "Notes.md")), WriteFailure::notPermitted},
        {"a name with a slash", ProjectItem::note(this->workNotes()), ProjectItem::note(note(this->work(), "a/b.md")),
         WriteFailure::invalidName},
        {"a note that is not there", ProjectItem::note(note(this->work(), "Gone.md")),
         ProjectItem::note(note(this->work(), "Back.md")), WriteFailure::missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto done = this->move(c.from, c.to);
        if (c.failure) {
            ASSERT_FALSE(done);
            EXPECT_EQ(done.error(), *c.failure);
        } else {
            ASSERT_TRUE(done);
            // Rows that succeed have to be notes, since `noteIf` is dereferenced here. For the
            // change of letter case, both checks can hold only because paths that differ in case
            // are different keys.
            EXPECT_TRUE(this->listener->holds(*c.to.noteIf()));
            EXPECT_FALSE(this->listener->holds(*c.from.noteIf()));
        }
    }
    // The refused rename to "notes.md" must have left this note at its old path.
    EXPECT_TRUE(this->listener->holds(this->workPlan()));
}

TYPED_TEST_P(PortOrganizingContract, AMovedFolderTakesItsNotesAlong)
{
    // Only the folder is named in the call, yet the listener has to end up with its note under the
    // new path. Work/Plan.md already exists and does not clash with Work/Ideas/Plan.md.
    const FolderPath moved = port_contract::folder({"Work", "Ideas"});
    ASSERT_TRUE(this->move(ProjectItem::folder(this->ideas()), ProjectItem::folder(moved)));
    EXPECT_TRUE(this->listener->holds(port_contract::note(moved, "Plan.md")));
    EXPECT_FALSE(this->listener->holds(this->ideasPlan()));
    EXPECT_FALSE(this->listener->state.folders().contains(this->ideas()));
}

TYPED_TEST_P(PortOrganizingContract, TrashedNotesKeepTheirPathsAndComeBack)
{
    const auto trashed = this->await(this->port->trash(
        {ProjectItem::note(this->ideasPlan()), ProjectItem::note(this->workPlan())}, {}));
    ASSERT_TRUE(trashed);
    // The place in the Trash is derived from the folder an item came from, which keeps the two
    // notes called Plan.md apart without numbering either.
    const FolderPath inTrash = ProjectTrash::destinationFolder(this->ideas());
    const std::vector<TrashedItem> expected = {
        {ProjectItem::note(this->ideasPlan()), ProjectItem::note(port_contract::note(inTrash, "Plan.md"))},
        {ProjectItem::note(this->workPlan()),
         ProjectItem::note(port_contract::note(ProjectTrash::destinationFolder(this->work()), "Plan.md"))},
    };
    // Compares vectors, so the items have to come back in the order they were asked for.
    EXPECT_EQ(*trashed, expected);
    EXPECT_FALSE(this->listener->holds(this->ideasPlan()));
    EXPECT_EQ(this->listener->trash.notes.size(), 2u);

    // `putBack` takes the very list that `trash` returned, as each entry pairs the original item
    // with its present location.
    ASSERT_TRUE(this->await(this->port->putBack(*trashed, {})));
    EXPECT_TRUE(this->listener->holds(this->ideasPlan()));
    EXPECT_TRUE(this->listener->holds(this->workPlan()));
    EXPECT_TRUE(this->listener->trash.notes.empty());
    EXPECT_TRUE(this->listener->trash.folders.empty());  // the folders that held them went too
}

TYPED_TEST_P(PortOrganizingContract, TakenPlacesGiveWayToTheNextFreeName)
{
    // The first Plan.md keeps its name in the Trash. A new Ideas/Plan.md is then made and trashed
    // too, and becomes "Plan 2.md" there because the first still holds the name.
    const auto first = this->await(this->port->trash({ProjectItem::note(this->ideasPlan())}, {}));
    ASSERT_TRUE(first);
    ASSERT_TRUE(this->await(this->port->createNote(this->ideas(), QStringLiteral("Plan"), NoteNaming::nextFree, {})));
    const auto second = this->await(this->port->trash({ProjectItem::note(this->ideasPlan())}, {}));
    ASSERT_TRUE(second);
    const FolderPath inTrash = ProjectTrash::destinationFolder(this->ideas());
    EXPECT_EQ(second->front().location, ProjectItem::note(port_contract::note(inTrash, "Plan 2.md")));

    // Back where a note of that name now lies: it takes the next free name there.
    ASSERT_TRUE(this->await(this->port->createNote(this->ideas(), QStringLiteral("PLAN"), NoteNaming::nextFree, {})));
    // PLAN.md now occupies the old place, ignoring case, so the first note returns as "Plan 2.md".
    // That name is free in Ideas, since the other "Plan 2.md" is still in the Trash.
    ASSERT_TRUE(this->await(this->port->putBack(*first, {})));
    EXPECT_TRUE(this->listener->holds(port_contract::note(this->ideas(), "Plan 2.md")));
}

TYPED_TEST_P(PortOrganizingContract, TheTrashRefusesWhatItCannotHold)
{
    using port_contract::folder;
    const std::vector<ProjectItem> refused = {
        ProjectItem::folder(FolderPath::root()),
        ProjectItem::folder(ProjectTrash::folder()),
        ProjectItem::note(port_contract::note(folder({".trash", "Ideas"}), "Plan.md")),
    };
    for (const ProjectItem& item : refused) {
        SCOPED_TRACE(item.description().toStdString());
        // The note that could be moved comes first in the list, so a port that checked each item
        // only on reaching it would already have taken the note away.
        const auto done = this->await(this->port->trash({ProjectItem::note(this->workNotes()), item}, {}));
        ASSERT_FALSE(done);
        EXPECT_EQ(done.error(), WriteFailure::notPermitted);
        EXPECT_TRUE(this->listener->holds(this->workNotes()));  // tested before anything moved
    }
    // Permanent deletion is only for items already in the Trash, and the Trash folder itself is
    // not one of them; `emptyTrash` is the call that clears it.
    const auto outside = this->await(this->port->deleteNow({ProjectItem::note(this->workNotes())}, {}));
    ASSERT_FALSE(outside);
    EXPECT_EQ(outside.error(), WriteFailure::notPermitted);
    const auto trashItself = this->await(this->port->deleteNow({ProjectItem::folder(ProjectTrash::folder())}, {}));
    ASSERT_FALSE(trashItself);
    EXPECT_EQ(trashItself.error(), WriteFailure::notPermitted);
}

TYPED_TEST_P(PortOrganizingContract, DeletingAndEmptyingRemoveForGood)
{
    const auto trashed = this->await(this->port->trash(
        {ProjectItem::note(this->workPlan()), ProjectItem::note(this->workNotes()), ProjectItem::folder(this->ideas())}, {}));
    ASSERT_TRUE(trashed);
    // The first entry is Work/Plan.md, as results follow the order of the request. Three notes
    // went into the Trash, one of them inside the Ideas folder, so two are left after this.
    ASSERT_TRUE(this->await(this->port->deleteNow({(*trashed)[0].location}, {})));
    EXPECT_EQ(this->listener->trash.notes.size(), 2u);
    ASSERT_TRUE(this->await(this->port->emptyTrash({})));
    EXPECT_TRUE(this->listener->trash.notes.empty());
    EXPECT_TRUE(this->listener->trash.folders.empty());
    // Of the four seeded notes only Welcome.md was never trashed.
    EXPECT_EQ(this->listener->state.notes().size(), 1u);
}

TYPED_TEST_P(PortContract, AColourStopsAtAMissingNoteAndKeepsWhatItSet)
{
    const NotePath missing = port_contract::note(FolderPath::root(), "Missing.md");  // between the other two
    // Unlike `trash`, this call is not all or nothing: the note before the missing one keeps its
    // new colour and the one after it is not reached. The missing note is second both in this list
    // and in alphabetical order of the paths, so the outcome is the same whichever of the two a
    // port follows.
    const auto done = this->await(this->port->setColor(NoteColor::purple, {this->ideasPlan(), missing, this->workPlan()}, {}));
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error(), WriteFailure::missing);
    EXPECT_EQ(this->listener->state.notes().at(this->ideasPlan()).color, NoteColor::purple);
    EXPECT_EQ(this->listener->state.notes().at(this->workPlan()).color, NoteColor::none);
    // An empty list of notes is a success, not an error.
    ASSERT_TRUE(this->await(this->port->setColor(NoteColor::blue, {}, {})));
}

TYPED_TEST_P(PortContract, SearchFindsEveryWordInTheTitleOrTheText)
{
    // Welcome.md is left out on purpose of the set searched; `notes` limits the search, and an
    // empty set finds nothing even for a word that occurs.
    const std::unordered_set<NotePath> all = {this->ideasPlan(), this->workPlan(), this->workNotes()};
    struct Case {
        const char* text;
        std::unordered_set<NotePath> notes;
        std::unordered_set<NotePath> found;
    };
    // Words match whatever their case, and all of them have to be found: "plan QUARTERLY" leaves
    // out Ideas/Plan.md, which has only the first. A query of blanks matches no note, not every
    // note.
    const std::vector<Case> cases = {
        {"lisbon", all, {this->ideasPlan()}},
        {"plan QUARTERLY", all, {this->workPlan()}},
        {"plan", all, {this->ideasPlan(), this->workPlan()}},
        {"port", all, {}},  // not at a word start
        {"   ", all, {}},
        {"plan", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SearchQuery query = SearchQuery::parse(QString::fromUtf8(c.text));
        const SearchHits hits = this->await(this->port->search(query, c.notes, {}));
        // The hits carry their query, so a caller can tell which search an answer belongs to.
        EXPECT_EQ(hits.query, query);
        EXPECT_EQ(hits.notes, c.found);
    }
}

TYPED_TEST_P(PortContract, APastedPictureGoesIntoTheNotesAttachments)
{
    const auto link = this->await(this->port->addImage(
        NewImage{NewImage::Source::bytes(port_contract::pngBytes(), PastedImageFormat::png), QStringLiteral("red")},
        this->ideasPlan(), {}));
    ASSERT_TRUE(link);
    // The link is relative to the note's folder, and the file is named with an upper-case UUID in
    // groups of 8, 4, 4, 4 and 12 digits; the suggested name "red" does not appear in it.
    static const QRegularExpression form(QStringLiteral("^Attachments/[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\.png$"));
    EXPECT_TRUE(form.match(*link).hasMatch()) << link->toStdString();
    // `section` from field 1 drops the leading "Attachments" and leaves the file name; the folder
    // is worked out separately from the note's own folder, to match how the listener keys images.
    const ImageFile stored(ImageAttachment::folder(this->ideas()), link->section(u'/', 1));
    EXPECT_TRUE(this->listener->state.images().contains(stored));

    const auto lost = this->await(this->port->addImage(
        NewImage{NewImage::Source::bytes(port_contract::pngBytes(), PastedImageFormat::png), {}},
        port_contract::note(port_contract::folder({"Nowhere"}), "A.md"), {}));
    ASSERT_FALSE(lost);
    EXPECT_EQ(lost.error(), WriteFailure::missing);
}

// Each test has to be listed here by name as well, or GoogleTest stops with an error when the
// program starts. A new test therefore needs two edits: its body above and its name in the right
// list.
REGISTER_TYPED_TEST_SUITE_P(PortContract, EveryListenerReceivesTheWholeProjectOnItsOwn,
                            AWritesEventsAreHandledBeforeTheCallerResumes, CreatingANoteFollowsItsNamingAndRefusesBadPlaces,
                            ANewFolderTakesAFreeNameIgnoringCase, AColourStopsAtAMissingNoteAndKeepsWhatItSet,
                            SearchFindsEveryWordInTheTitleOrTheText, APastedPictureGoesIntoTheNotesAttachments);
REGISTER_TYPED_TEST_SUITE_P(PortOrganizingContract, RenamesAndMovesFollowTheNameRules, AMovedFolderTakesItsNotesAlong,
                            TrashedNotesKeepTheirPathsAndComeBack, TakenPlacesGiveWayToTheNextFreeName,
                            TheTrashRefusesWhatItCannotHold, DeletingAndEmptyingRemoveForGood);

}  // namespace pennwick
