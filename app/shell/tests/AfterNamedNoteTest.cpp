/*
 * Checks when work held by an AfterNamedNote is let go: by a paint once the note is open, or by
 * the end of its patience if the note never opens. Both tests count the runs of a small closure,
 * so a second run shows as clearly as a missing one.
 */
#include "app/shell/AfterNamedNote.h"

#include "app/models/note-document/OpenNote.h"
#include "testing/AwaitTask.h"
#include "testing/QtApplication.h"
#include "testing/QtEvents.h"
#include "testing/TestPort.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

using namespace pennwick;
using namespace pennwick::testing;
using namespace std::chrono_literals;

namespace {

TEST(AfterNamedNote, HeldWorkRunsAfterThePaintThatShowsTheOpenedNote)
{
    application<QApplication>();
    OpenNote note;
    QWidget window;
    window.resize(200, 100);
    window.show();
    settle();
    // An hour cannot pass during the test, so a run can't be put down to lost patience.
    AfterNamedNote after(note, &window, 1h);
    int ran = 0;
    after.add([&] { ++ran; });
    window.update();
    settle();
    EXPECT_EQ(ran, 0) << "ran before the note was open";

    awaitTask(note.show(NotePath(FolderPath::root(), QStringLiteral("a.md")), std::make_shared<TestPort>()));
    ASSERT_EQ(note.state().kind(), OpenNote::State::Kind::open);
    window.update();
    EXPECT_TRUE(waitUntil([&] { return ran == 1; }));
    // Work held once the note is shown runs at once.
    after.add([&] { ++ran; });
    EXPECT_EQ(ran, 2);
}

TEST(AfterNamedNote, HeldWorkRunsAfterItsPatienceWhateverBecameOfTheNote)
{
    application<QApplication>();
    OpenNote note;
    QWidget window;
    AfterNamedNote after(note, &window, 20ms);
    int ran = 0;
    after.add([&] { ++ran; });
    EXPECT_TRUE(waitUntil([&] { return ran == 1; }));
    // The wait above ends at the first run; this gives a second one time to show.
    settle();
    EXPECT_EQ(ran, 1);
}

}  // namespace
