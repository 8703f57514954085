/*
 * Runs a table of situations through WriteCheck, which answers from a project, a library and the
 * writes under way. Each row builds its own objects, so nothing carries over to the next. The
 * answers come in two families: the "can" ones, which a running write turns off, and the "may"
 * ones, which it leaves alone. In the row with a write, a gate keeps that write unfinished until
 * the answers have been read.
 */
#include "app/models/project-models/WriteCheck.h"
#include "app/models/project-models/tests/ModelTestSupport.h"
#include "testing/QtEvents.h"

#include <gtest/gtest.h>

namespace pennwick {
namespace writeCheckTest {

struct FakeLibrary final : LibraryFacts {
    LibraryState::Phase phase_ = LibraryState::Phase::loading();
    FolderSelection selected = FolderSelection::folder(FolderPath::root());
    LibraryState::Phase phase() const override { return phase_; }
    FolderSelection selectedFolder() const override { return selected; }
};

const ProjectState openRW = ProjectState::open(QStringLiteral("Notes"), FolderAccess::readWrite);
const ProjectState openRO = ProjectState::open(QStringLiteral("Notes"), FolderAccess::readOnly);
const auto loading = LibraryState::Phase::loading();
const auto ready = LibraryState::Phase::ready();
const auto failed = LibraryState::Phase::failed(LibraryFailure::accessLost);
const auto root = FolderSelection::folder(FolderPath::root());

// The first six members set up the situation, the rest are the expected answers. Rows fill them by
// position, so the order here is part of the table.
struct Case {
    const char* what;
    ProjectState state;
    bool port;
    LibraryState::Phase phase;
    FolderSelection selected;
    bool writing;
    ProjectState shown;
    bool canWrite, canCreateNote, canOrganize;
};

TEST(WriteCheckTest, TheRulesFollowTheProjectTheLibraryAndTheWrites)
{
    pennwick::testing::application();
    const ProjectState lost = ProjectState::unavailable(QStringLiteral("Notes"), LibraryFailure::accessLost);
    const ProjectState gone = ProjectState::unavailable(std::nullopt, LibraryFailure::missing);
    // The shown state differs from the stored one in a single row: an open project whose library
    // failed shows as unavailable, with its name and the library's failure. Closed and unavailable
    // projects keep their own state under the same failure.
    const std::vector<Case> cases = {
        {"open while loading", openRW, true, loading, root, false, openRW, true, true, false},
        {"open and ready", openRW, true, ready, root, false, openRW, true, true, true},
        {"the library failed", openRW, true, failed, root, false, lost, false, false, false},
        {"read-only", openRO, true, ready, root, false, openRO, false, false, false},
        {"no port", openRW, false, ready, root, false, openRW, false, false, false},
        {"the Trash selected", openRW, true, ready, FolderSelection::trash(), false, openRW, true, false, true},
        {"all notes selected", openRW, true, ready, FolderSelection::allNotes(), false, openRW, true, true, true},
        {"a write runs", openRW, true, ready, root, true, openRW, false, false, false},
        {"closed", ProjectState::closed(), true, failed, root, false, ProjectState::closed(), false, false, false},
        {"reopening", ProjectState::reopening(), true, ready, root, false, ProjectState::reopening(), false, false, false},
        {"unavailable as it is", gone, true, failed, root, false, gone, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Project project;
        project.setState(c.state);
        if (c.port)
            project.installPort(std::make_shared<pennwick::testing::ClosingPort>());
        FakeLibrary library;
        library.phase_ = c.phase;
        library.selected = c.selected;
        FolderWrites writes;
        pennwick::testing::Gate gate;
        if (c.writing)
            writes.start(WriteAction::setColor, [&gate](CancelToken) -> QCoro::Task<Expected<void, WriteFailure>> {
                // Holds the write open while the expectations below are read.
                co_await gate.wait();
                co_return Expected<void, WriteFailure>();
            });
        // The same check is asked before and after the write ends, so it must look at the writes
        // afresh each time.
        const WriteCheck check(project, library, writes);
        EXPECT_EQ(check.projectState(), c.shown);
        EXPECT_EQ(check.canWrite(), c.canWrite);
        EXPECT_EQ(check.canCreateNote(), c.canCreateNote);
        EXPECT_EQ(check.canOrganize(), c.canOrganize);
        // A running write refuses nothing to a command already asked for: it waits its turn.
        EXPECT_EQ(check.mayWrite(), c.writing || c.canWrite);
        // Writing may stand in for the expected answer because the one row with a write permits
        // everything otherwise. A writing row with a read-only project would wrongly be expected
        // to say yes here.
        EXPECT_EQ(check.mayCreateNote(), c.writing || c.canCreateNote);
        EXPECT_EQ(check.mayOrganize(), c.writing || c.canOrganize);
        if (c.writing) {
            // The write must end within this pass, since its operation refers to a gate that lives
            // only in the loop body.
            gate.open();
            ASSERT_TRUE(pennwick::testing::waitUntil([&] { return !writes.current(); }));
            EXPECT_TRUE(check.canOrganize());  // as soon as the write has ended
        }
    }
}

}  // namespace writeCheckTest
}  // namespace pennwick
