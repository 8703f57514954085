// Changing the order of a folder's notes while one of them is open and being typed in.
#include "app/journeys/tests/Journey.h"
#include "app/journeys/tests/ProjectOfEveryKind.h"
#include "app/models/browsing/NoteListRows.h"
#include "app/views/browsing-views/NoteList.h"

#include <gtest/gtest.h>

#include <QItemSelectionModel>

#include <optional>

using namespace pennwick;
using namespace pennwick::journeys;

namespace sortJourney {

// Each new order moves the rows where they stand; the open note's row moves with it and
// stays the chosen one, and the typing between the sorts is all kept.
TEST(SortJourney, ANewOrderKeepsTheOpenNoteChosenAndItsTyping)
{
    Journey j(projectOfEveryKind());
    j.clickFolder(FolderSelection::folder(Journey::folder(QStringLiteral("Work"))));
    ASSERT_TRUE(j.clickNoteAndWait(QStringLiteral("Work/Plans.md")));
    const NotePath plans = Journey::note(QStringLiteral("Work/Plans.md"));
    const NotePath ideas = Journey::note(QStringLiteral("Work/Ideas.md"));
    const auto row = [&](const NotePath& note) { return j.list().rows().rowOf(ListRow::note(note)); };

    // Name first: Ideas before Plans. Then by the date edited, newest first: Plans, just
    // typed in and saved, comes first. The files were all made at once, so where the order
    // by creation puts them is not asked.
    const std::vector<std::pair<QString, std::optional<bool>>> orders {{QStringLiteral("Name"), false},
                                                                       {QStringLiteral("Date Edited"), true},
                                                                       {QStringLiteral("Name"), false},
                                                                       {QStringLiteral("Date Created"), std::nullopt}};
    QString typed;
    for (std::size_t i = 0; i < orders.size(); ++i) {
        const auto& [label, plansFirst] = orders[i];
        SCOPED_TRACE(label.toStdString());
        ASSERT_TRUE(j.focusText());
        const QString words = QStringLiteral(" sorted%1").arg(i);
        j.type(words);
        typed += words;
        // Saved, so that the list knows Plans as the last edited.
        ASSERT_TRUE(j.waitForFileContaining(QStringLiteral("Work/Plans.md"), typed.toUtf8()));
        ASSERT_TRUE(j.choose(QStringLiteral("View"), label));
        ASSERT_TRUE(row(plans) && row(ideas));
        if (plansFirst) {
            EXPECT_EQ(*row(plans) < *row(ideas), *plansFirst);
        }
        EXPECT_EQ(j.model().library().selection().notes, std::unordered_set<NotePath> {plans});
        EXPECT_EQ(j.list().currentIndex().row(), *row(plans));
        EXPECT_TRUE(j.list().selectionModel()->isRowSelected(*row(plans), QModelIndex()));
        EXPECT_TRUE(j.isOpen(QStringLiteral("Work/Plans.md")));
    }
    ASSERT_TRUE(j.focusText());
    j.type(QStringLiteral(" last"));
    EXPECT_TRUE(j.waitForFileContaining(QStringLiteral("Work/Plans.md"), (typed + QStringLiteral(" last")).toUtf8()));
}

}  // namespace sortJourney
