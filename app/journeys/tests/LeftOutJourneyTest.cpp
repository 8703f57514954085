// A project whose folder holds two files whose names are one name in two Unicode forms.
#include "app/journeys/tests/Journey.h"
#include "app/shell/Notebook.h"
#include "app/shell/PennwickWindow.h"
#include "kit/ui/InlineNotice.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>

using namespace pennwick;
using namespace pennwick::journeys;

namespace leftOutJourney {

// The window shows one of them; it tells which file it leaves out, and why, once: the
// folder read again after another program's change tells nothing more.
TEST(LeftOutJourney, TheWindowNamesTheFileItLeavesOutOnce)
{
    const QString composed = QStringLiteral("Work/Caf\u00e9.md");
    const QString decomposed = QStringLiteral("Work/Cafe\u0301.md");
    Journey j({{composed, "# Composed\n"}, {decomposed, "# Decomposed\n"}, {QStringLiteral("Inbox.md"), "Hello\n"}});
    // A layout shows a widget added to it once back in the event loop.
    ASSERT_TRUE(Journey::waitFor([&] {
        return j.notebook().leftOutNotice() && j.notebook().leftOutNotice()->isVisible();
    }));
    InlineNotice* notice = j.notebook().leftOutNotice();
    EXPECT_EQ(notice->label()->textFormat(), Qt::PlainText);
    EXPECT_EQ(notice->label()->text(),
              QStringLiteral("“Work/Cafe\u0301.md” isn’t shown: another file in its folder has the same name in another "
                             "Unicode form. Rename it in the file manager to show it."));
    j.shotLightAndDark(QStringLiteral("left-out"));

    // Dismissed, it stays away while the folder is read again.
    auto* dismiss = notice->findChild<QAbstractButton*>();
    ASSERT_NE(dismiss, nullptr);
    dismiss->click();
    ASSERT_TRUE(Journey::waitFor([&] { return j.notebook().leftOutNotice() == nullptr; }));
    j.writeOutside(QStringLiteral("Work/Plan.md"), "# Plan\n");
    ASSERT_TRUE(Journey::waitFor([&] {
        return j.model().library().state().notes().contains(Journey::note(QStringLiteral("Work/Plan.md")));
    }));
    Journey::settle();
    EXPECT_EQ(j.notebook().leftOutNotice(), nullptr);
}

}  // namespace leftOutJourney
