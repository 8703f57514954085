/*
 * Puts an Organizer and the models around it on an in-memory folder, so that tests can drive
 * writes and stop them midway. openProject wraps a FixtureFolder in a WatchedPort, installs it in
 * the project, starts the library on it and waits until the library is ready. A write that reaches
 * the port passes its gate and goes on to the fixture, unless a failure chosen by the test ends it
 * there. A test that holds the port must release it before settleWrites can see the held write
 * end.
 */
#pragma once

#include "app/models/browsing/Library.h"
#include "app/models/fixture-folder/FixtureFolder.h"
#include "app/models/note-document/OpenNote.h"
#include "app/models/organizer/Organizer.h"
#include "app/models/organizer/WindowUndo.h"
#include "app/models/preferences/Preferences.h"
#include "app/models/project-models/FolderWrites.h"
#include "app/models/project-models/Project.h"
#include "app/models/project-models/Search.h"
#include "app/models/project-models/WriteCheck.h"
#include "platform/defaults/MemoryDefaultsStore.h"
#include "platform/keyvalue/NoAccount.h"
#include "platform/keyvalue/NoCloudStore.h"
#include "testing/ProjectPaths.h"
#include "testing/ProjectPrinters.h"
#include "testing/QtEvents.h"
#include "testing/QtPrinters.h"
#include "testing/TestPort.h"

#include <gtest/gtest.h>

#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

namespace pennwick::testing {

// The in-memory project behind a port that tests can watch and stall: it records each
// relocation step, can hold a write until the test lets it go, and fails where told.
class WatchedPort final : public TestPort {
public:
    struct Step {
        std::unordered_map<ProjectItem, ProjectItem> moves;
        // True only when the relocation came with link rewriting that is not deferred; no
        // rewriting at all and deferred rewriting both read as false.
        bool rewritesLinks = false;
        std::optional<NotePath> openNoteAtCall;  // where the open note pointed meanwhile
    };

    // Base classes are initialised before members, so TestPort gets the pointer before fixture_
    // moves it away.
    explicit WatchedPort(std::shared_ptr<FixtureFolder> fixture) : TestPort(fixture), fixture_(std::move(fixture)) {}

    std::vector<Step> steps;
    std::vector<QString> imagesStored;
    // Stays set after it has failed a write, so later relocations fail too until the test resets
    // it. failTrash works the same way.
    std::optional<WriteFailure> failRelocate;
    std::optional<WriteFailure> failTrash;
    // Notes whose links the next relocation leaves pointing at the old place.
    std::vector<NotePath> linksLeft;
    // Pictures whose words are this fail as too large.
    QString refusedPicture = QStringLiteral("too large");
    // May be left empty; the recorded steps then carry no open note.
    std::function<std::optional<NotePath>()> openNotePath;

    // While held, every write waits for release() before it does anything.
    void hold() { held_ = true; }
    // Opens the gate first, so that a write started by a resumed one passes straight through. The
    // list is taken away before the loop, so nothing that resumes can change the vector being
    // walked. Writes resume in the order in which they arrived.
    void release()
    {
        held_ = false;
        auto waiting = std::move(waiting_);
        waiting_.clear();
        for (auto handle : waiting)
            handle.resume();
    }

    // The project stays open after the library lets it go.
    void close() override {}
    PortWrite<NoteEntry> createNote(FolderPath folder, QString title, NoteNaming naming, CancelToken cancel) override
    {
        co_await gate();
        co_return co_await fixture_->createNote(std::move(folder), std::move(title), naming, cancel);
    }
    PortWrite<FolderPath> createFolder(FolderPath parent, QString name, CancelToken cancel) override
    {
        co_await gate();
        co_return co_await fixture_->createFolder(std::move(parent), std::move(name), cancel);
    }
    PortWrite<void> relocate(std::unordered_map<ProjectItem, ProjectItem> moves,
                             std::unordered_map<NotePath, NotePath> noteMoves, std::optional<LinkRewriting> links,
                             CancelToken cancel) override
    {
        // Recorded before the gate, so a test can look at the step while the write is still held,
        // and a relocation that then fails is listed too. The moves are copied here because the
        // call to the fixture moves them away.
        steps.push_back(Step{moves, links && !links->isDeferred(), openNotePath ? openNotePath() : std::nullopt});
        co_await gate();
        // Checked after the gate, so a test may still set the failure while the write is held. The
        // fixture is then left untouched.
        if (failRelocate)
            co_return Unexpected(*failRelocate);
        co_return co_await fixture_->relocate(std::move(moves), std::move(noteMoves), std::move(links), cancel);
    }
    std::optional<FailedWrite> takeLinksLeft() override
    {
        if (linksLeft.empty())
            return std::nullopt;
        // The exchange empties the list as it hands it over, so a second call returns nothing.
        return FailedWrite {WriteAction::moveNotes, WriteFailure::linksLeft, std::exchange(linksLeft, {})};
    }
    PortWrite<std::vector<TrashedItem>> trash(std::vector<ProjectItem> items, CancelToken cancel) override
    {
        co_await gate();
        if (failTrash)
            co_return Unexpected(*failTrash);
        co_return co_await fixture_->trash(std::move(items), cancel);
    }
    PortWrite<void> putBack(std::vector<TrashedItem> items, CancelToken cancel) override
    {
        co_await gate();
        co_return co_await fixture_->putBack(std::move(items), cancel);
    }
    PortWrite<void> deleteNow(std::vector<ProjectItem> items, CancelToken cancel) override
    {
        co_await gate();
        co_return co_await fixture_->deleteNow(std::move(items), cancel);
    }
    PortWrite<void> emptyTrash(CancelToken cancel) override
    {
        co_await gate();
        co_return co_await fixture_->emptyTrash(cancel);
    }
    PortWrite<void> setColor(NoteColor color, std::unordered_set<NotePath> notes, CancelToken cancel) override
    {
        co_await gate();
        co_return co_await fixture_->setColor(color, std::move(notes), cancel);
    }
    PortWrite<QString> addImage(NewImage image, NotePath note, CancelToken cancel) override
    {
        co_await gate();
        if (image.words == refusedPicture)
            co_return Unexpected(WriteFailure::tooLarge);
        // Noted before the image is moved into the fixture. A refused picture never gets this far,
        // so it is not listed.
        imagesStored.push_back(image.words);
        co_return co_await fixture_->addImage(std::move(image), std::move(note), cancel);
    }

    FixtureFolder& fixture() { return *fixture_; }

private:
    // What each write awaits first. With the port open await_ready is true and the write runs on
    // without suspending; while it is held, the handle is parked in waiting_ until release()
    // resumes it.
    struct Gate {
        WatchedPort* port;
        bool await_ready() const noexcept { return !port->held_; }
        void await_suspend(std::coroutine_handle<> handle) { port->waiting_.push_back(handle); }
        void await_resume() const noexcept {}
    };
    Gate gate() { return Gate{this}; }

    std::shared_ptr<FixtureFolder> fixture_;
    bool held_ = false;
    std::vector<std::coroutine_handle<>> waiting_;
};

// The same instant on every run, so the time given to the fixture does not depend on the clock.
inline Instant fixedNow() { return Instant::fromNanoseconds(1'718'000'000'000'000'000); }

// The window's models around an organizer, on an in-memory project.
class OrganizerHarness : public ::testing::Test {
protected:
    void SetUp() override
    {
        organizer.setUndo(&undo);
        organizer.setTimeZone(QTimeZone::utc());
    }
    void TearDown() override
    {
        // The first settling lets running writes end, the release resumes what a test left held,
        // and the second settling lets that end before the members are destroyed. The port is null
        // when a test never called openProject.
        settleWrites();
        if (port)
            port->release();
        settleWrites();
    }

    // Opens the project of these notes and waits until the library has read it.
    void openProject(const std::vector<FixtureFolder::Note>& notes, FolderAccess access = FolderAccess::readWrite)
    {
        port = std::make_shared<WatchedPort>(std::make_shared<FixtureFolder>(QStringLiteral("Notes"), notes, fixedNow()));
        // Asked anew at each relocation, so a step shows whether the note was still open, and
        // where, when the write reached the port.
        port->openNotePath = [this]() -> std::optional<NotePath> {
            if (openNote.state().kind() == OpenNote::State::Kind::open)
                return openNote.state().path();
            return std::nullopt;
        };
        project.installPort(port);
        project.setState(ProjectState::open(QStringLiteral("Notes"), access));
        library.begin(port);
        // With read-only access this wait ends at once without asking for canOrganize; the next
        // one is then what shows that the library has read the project.
        ASSERT_TRUE(waitUntil([&] { return check.canOrganize() || access == FolderAccess::readOnly; }));
        ASSERT_TRUE(waitUntil([&] { return library.state().phase().kind() == LibraryState::Phase::Kind::ready; }));
    }
    static FixtureFolder::Note sample(const QString& folderPath, const QString& title, const QString& text = {})
    {
        return FixtureFolder::Note{testpaths::folder(folderPath), title, text, 0, NoteColor::none, std::nullopt};
    }
    void show(const NotePath& note) { QCoro::waitFor(openNote.show(note, port)); }
    // Runs the event loop until no write runs or waits.
    void settleWrites()
    {
        // The last queued addition stays `waiting` once it has run; only its end counts.
        waitUntil([&] { return !writes.current() && (!writes.waiting() || writes.waiting()->isFinished()); },
                           5000);
        // A condition that never holds runs the event loop for the whole limit, which lets events
        // that follow the end of a write be handled too.
        waitUntil([] { return false; }, 20);
    }
    bool holds(const NotePath& note) const { return library.state().notes().contains(note); }
    bool holds(const FolderPath& path) const { return library.state().folders().contains(path); }

    // Must stay the first member: members are initialised in declaration order, so the application
    // exists before the models are built. The comma drops the result of application() and stores
    // true.
    const bool applicationMade_ = (application(), true);
    MemoryDefaultsStore defaults;
    NoCloudStore store;
    NoAccount identity;
    Preferences preferences{PreferencesReach::shared, defaults, store, identity};
    Project project;
    Library library;
    OpenNote openNote;
    FolderWrites writes;
    Search search;
    WriteCheck check{project, library, writes};
    WindowUndo undo;
    // Has to follow the models it is built from. Destruction runs the other way, so the organizer
    // goes before them and before the undo list whose address it was given in SetUp.
    Organizer organizer{project, library, openNote, writes, preferences, search, check};
    std::shared_ptr<WatchedPort> port;
};

}  // namespace pennwick::testing
