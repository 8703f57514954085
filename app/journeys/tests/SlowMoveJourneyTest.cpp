// A rename that the disk holds up while the user keeps typing into the note it renames:
// the note's own saves wait for the move, and nothing the user typed is refused or lost,
// whether the hold ends before the autosave comes or long after it.
#include "app/journeys/tests/Journey.h"
#include "app/models/note-document/NoteDocument.h"
#include "app/models/organizer/Organizer.h"
#include "app/models/project-folder/ProjectFolder.h"
#include "app/models/project-models/Project.h"
#include "app/views/note-editor/NoteTextView.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <thread>

using namespace pennwick;
using namespace pennwick::journeys;

namespace slowMoveJourney {

// Holds the first move of the note's file until told to go on.
struct Gate {
    std::atomic<bool> reached = false;
    std::atomic<bool> open = false;
};

struct HoldCase {
    const char* name;
    int holdMs;
};

class SlowMoveJourney : public ::testing::TestWithParam<HoldCase> {};

TEST_P(SlowMoveJourney, TypingWhileTheRenameIsHeldIsSavedToTheNewPlace)
{
    Journey j({{QStringLiteral("Trip.md"), "# Trip\n\nBack to the [top](Trip.md).\n"},
               {QStringLiteral("Inbox.md"), "See [the trip](Trip.md).\n"}});
    ASSERT_TRUE(j.clickNoteAndWait(QStringLiteral("Trip.md")));
    auto disk = std::dynamic_pointer_cast<ProjectFolder>(j.model().project().port());
    ASSERT_TRUE(disk);
    const auto gate = std::make_shared<Gate>();
    disk->setFileFaults([gate](FileStep step, const RootedPath& path) {
        if (step != FileStep::move || path.name() != u"Trip.md" || gate->reached.exchange(true))
            return 0;
        for (int waited = 0; !gate->open && waited < 120'000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 0;
    });

    ASSERT_TRUE(j.focusText());
    j.type(QStringLiteral(" first"));
    const auto renaming =
        j.model().organizer().rename(ProjectItem::note(Journey::note(QStringLiteral("Trip.md"))), QStringLiteral("Journey"));
    ASSERT_TRUE(renaming);
    ASSERT_TRUE(Journey::waitFor([&] { return gate->reached.load(); }));
    QElapsedTimer held;
    held.start();
    ASSERT_TRUE(j.focusText());
    j.type(QStringLiteral(" second"));
    Journey::waitFor([&] { return held.elapsed() >= GetParam().holdMs; }, GetParam().holdMs + 1000);
    gate->open = true;
    ASSERT_TRUE(Journey::waitFor([&] { return renaming->isFinished(); }, 60000));
    ASSERT_TRUE(j.waitOpen(QStringLiteral("Journey.md")));
    disk->setFileFaults({});

    ASSERT_TRUE(j.focusText());
    j.type(QStringLiteral(" third"));
    EXPECT_TRUE(j.waitForFileContaining(QStringLiteral("Journey.md"), "[top](Journey.md).\n first second third"))
        << j.read(QStringLiteral("Journey.md")).toStdString();
    const NoteDocument* document = j.textView()->noteDocument();
    EXPECT_EQ(document->saveProblem(), NoteDocument::SaveProblem::none) << int(document->saveProblem());
    EXPECT_FALSE(j.exists(QStringLiteral("Trip.md")));
    EXPECT_EQ(j.read(QStringLiteral("Inbox.md")), "See [the trip](Journey.md).\n");
}

INSTANTIATE_TEST_SUITE_P(Holds, SlowMoveJourney,
                         ::testing::Values(HoldCase {"Short", 300}, HoldCase {"PastAnAutosave", 5000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace slowMoveJourney
