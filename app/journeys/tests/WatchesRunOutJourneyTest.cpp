// A project with more folders than the system gives the program watches for.
#include "app/journeys/tests/Journey.h"
#include "app/models/application/DiskFolderOpener.h"
#include "app/shell/Notebook.h"
#include "app/shell/PennwickWindow.h"
#include "kit/ui/ColorScheme.h"
#include "kit/ui/InlineNotice.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>

#include <algorithm>

using namespace pennwick;
using namespace pennwick::journeys;

namespace watchesRunOutJourney {

// The labels in the window that tell it (InlineNotice is no QObject of its own to look for).
int pollingNotices(Journey& j)
{
    const auto labels = j.window().findChildren<QLabel*>();
    return static_cast<int>(std::count_if(labels.begin(), labels.end(), [](const QLabel* label) {
        return label->text().startsWith(QStringLiteral("Pennwick can’t watch"));
    }));
}

// The window says once that changes in some folders show up late, and a change made by
// another program in a folder without a watch shows up within the time it names.
TEST(WatchesRunOutJourney, TheWindowSaysSoOnceAndChangesStillShowUp)
{
    Journey j({{QStringLiteral("Inbox.md"), "Hello\n"}, {QStringLiteral("Work/Plan.md"), "# Plan\n"}}, {1024, 720},
              // A watch for the project folder itself, and none left for any folder below it.
              std::make_shared<DiskFolderOpener>(WatcherOptions{.watchLimit = 1}));
    ASSERT_TRUE(Journey::waitFor([&] {
        return j.notebook().pollingNotice() && j.notebook().pollingNotice()->isVisible();
    }));
    InlineNotice* notice = j.notebook().pollingNotice();
    EXPECT_EQ(notice->label()->textFormat(), Qt::PlainText);
    EXPECT_EQ(notice->label()->text(), QStringLiteral("Pennwick can’t watch every folder of this project for changes; "
                                                      "changes in some folders show up within 10 seconds."));
    const QPalette before = j.window().palette();
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        j.window().setPalette(kitPalette(scheme));
        Journey::settle();
        j.shot(scheme == ColorScheme::dark ? QStringLiteral("watches-run-out-dark")
                                           : QStringLiteral("watches-run-out-light"));
    }
    j.window().setPalette(before);

    j.writeOutside(QStringLiteral("Work/Later.md"), "# Later\n");
    // The bound the notice names, and some room for a busy machine.
    EXPECT_TRUE(Journey::waitFor(
        [&] { return j.model().library().state().notes().contains(Journey::note(QStringLiteral("Work/Later.md"))); },
        15000));
    const NotePath plan = Journey::note(QStringLiteral("Work/Plan.md"));
    const NotePreview first = j.model().library().state().notes().at(plan).preview;
    j.writeOutside(QStringLiteral("Work/Plan.md"), "# Plan\nChanged by another program.\n");
    EXPECT_TRUE(Journey::waitFor([&] { return j.model().library().state().notes().at(plan).preview != first; }, 15000));
    EXPECT_EQ(pollingNotices(j), 1);

    // Dismissed, it stays away.
    auto* dismiss = notice->findChild<QAbstractButton*>();
    ASSERT_NE(dismiss, nullptr);
    dismiss->click();
    ASSERT_TRUE(Journey::waitFor([&] { return j.notebook().pollingNotice() == nullptr; }));
    j.writeOutside(QStringLiteral("Work/Last.md"), "# Last\n");
    EXPECT_TRUE(Journey::waitFor(
        [&] { return j.model().library().state().notes().contains(Journey::note(QStringLiteral("Work/Last.md"))); },
        15000));
    EXPECT_EQ(pollingNotices(j), 0);
}

}  // namespace watchesRunOutJourney
