/*
 * Pins down how a project's state and the loading phase of its library combine into the screen a
 * window shows. The first test walks a table of state, phase and the flag for a folder still being
 * restored, and compares the resulting screen. The others cover when a project counts as open or
 * writable, when two states are equal, and how a note's access maps to the way it can be edited.
 * The mapping is checked while compiling, the rest when the tests run.
 */
#include "core/project-model/ProjectState.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pennwick;

namespace {
using Phase = LibraryState::Phase;
const QString name = QStringLiteral("Notes");
}  // namespace

TEST(ProjectState, ScreenOfEachStateInEachPhase)
{
    // The flag comes last and has a default, so a row that leaves it out means that no folder is
    // being restored.
    struct Case {
        ProjectState state;
        Phase phase;
        ProjectScreen screen;
        // Whether the folder of the last launch is still on its way.
        bool restoring = false;
    };
    // In these rows the phase decides the screen of an open project only when it has failed: open
    // and loading still gives the notebook, open and failed gives the library's failure. An
    // unavailable project shows its own failure, so unreadable wins over the phase's missing. The
    // restoring flag turns a closed project's welcome into waiting.
    const Case cases[] = {
        {ProjectState::open(name, FolderAccess::readOnly), Phase::ready(),
         ProjectScreen::notebook(name, FolderAccess::readOnly)},
        {ProjectState::open(name, FolderAccess::readWrite), Phase::loading(),
         ProjectScreen::notebook(name, FolderAccess::readWrite)},
        {ProjectState::open(name, FolderAccess::readWrite), Phase::failed(LibraryFailure::missing),
         ProjectScreen::failure(name, LibraryFailure::missing)},
        {ProjectState::unavailable(std::nullopt, LibraryFailure::accessLost), Phase::ready(),
         ProjectScreen::failure(std::nullopt, LibraryFailure::accessLost)},
        {ProjectState::unavailable(std::nullopt, LibraryFailure::accessLost), Phase::loading(),
         ProjectScreen::failure(std::nullopt, LibraryFailure::accessLost)},
        {ProjectState::unavailable(name, LibraryFailure::unreadable), Phase::failed(LibraryFailure::missing),
         ProjectScreen::failure(name, LibraryFailure::unreadable)},
        {ProjectState::closed(), Phase::failed(LibraryFailure::missing), ProjectScreen::welcome()},
        {ProjectState::closed(), Phase::ready(), ProjectScreen::welcome()},
        {ProjectState::reopening(), Phase::loading(), ProjectScreen::waiting()},
        {ProjectState::closed(), Phase::loading(), ProjectScreen::waiting(), true},
        {ProjectState::reopening(), Phase::loading(), ProjectScreen::waiting(), true},
        // Once the launch's folder opened or failed, it is no longer on its way; should the
        // window still hear of it, what it opened into wins.
        {ProjectState::open(name, FolderAccess::readWrite), Phase::ready(),
         ProjectScreen::notebook(name, FolderAccess::readWrite), true},
        {ProjectState::unavailable(name, LibraryFailure::missing), Phase::loading(),
         ProjectScreen::failure(name, LibraryFailure::missing), true},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.state.screen(c.phase, c.restoring) == c.screen)
            << static_cast<int>(c.state.kind()) << " restoring " << c.restoring;
}

TEST(ProjectState, OpenAndWritable)
{
    // Open and writable are separate questions: a read-only project is open but not writable.
    EXPECT_TRUE(ProjectState::open(name, FolderAccess::readOnly).isOpen());
    EXPECT_FALSE(ProjectState::open(name, FolderAccess::readOnly).isWritable());
    EXPECT_TRUE(ProjectState::open(name, FolderAccess::readWrite).isWritable());
    EXPECT_FALSE(ProjectState::unavailable(name, LibraryFailure::missing).isOpen());
    EXPECT_FALSE(ProjectState::reopening().isWritable());
}

TEST(ProjectState, EqualityComparesCaseAndPayload)
{
    // The entries must differ pairwise, because the loops below expect equality exactly where the
    // indexes agree. A repeated entry would fail the test.
    const ProjectState states[] = {
        ProjectState::open(name, FolderAccess::readWrite),
        ProjectState::open(name, FolderAccess::readOnly),
        ProjectState::open(QStringLiteral("Other"), FolderAccess::readWrite),
        ProjectState::unavailable(std::nullopt, LibraryFailure::missing),
        ProjectState::unavailable(name, LibraryFailure::missing),
        ProjectState::unavailable(name, LibraryFailure::accessLost),
        ProjectState::closed(),
        ProjectState::reopening(),
    };
    // Running over the full square compares each pair in both orders and each state with itself.
    for (std::size_t i = 0; i < std::size(states); ++i)
        for (std::size_t j = 0; j < std::size(states); ++j)
            EXPECT_EQ(states[i] == states[j], i == j) << i << " and " << j;
    // Names are equal as texts, whatever their composition.
    EXPECT_TRUE(ProjectState::open(QStringLiteral("Caf\u00e9"), FolderAccess::readWrite) ==
                ProjectState::open(QStringLiteral("Cafe\u0301"), FolderAccess::readWrite));
    EXPECT_FALSE(ProjectScreen::failure(std::nullopt, LibraryFailure::missing) ==
                 ProjectScreen::failure(name, LibraryFailure::missing));
}

TEST(NoteEditing, FollowsTheNotesAccessAlone)
{
    // The note text's access type, as it is spelled there.
    enum class Access { editable, readOnly, inTrash };
    // The enum is local to this test, so forAccess has to work with a type it does not know, going
    // by the enumerators. A wrong mapping stops the build instead of failing at run time.
    static_assert(NoteEditings::forAccess(Access::editable) == NoteEditing::editable);
    static_assert(NoteEditings::forAccess(Access::readOnly) == NoteEditing::readOnly);
    static_assert(NoteEditings::forAccess(Access::inTrash) == NoteEditing::inTrash);
}
