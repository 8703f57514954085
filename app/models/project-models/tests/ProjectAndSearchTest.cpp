/*
 * Checks the observable state of Project and Search by counting the signals they emit. A counter
 * starts when it is connected and is not reset, so each expected number is a running total that
 * depends on the order of the calls before it. What releasing a port does is seen through a stub
 * port and a picture cache that count how often they are closed and emptied.
 */
#include "app/models/project-models/Project.h"
#include "app/models/project-models/Search.h"
#include "app/models/project-models/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

namespace pennwick {
namespace projectAndSearchTest {

using testing::ClosingPort;
using testing::SignalCount;

// Counts the emptyings instead of holding pictures. The test keeps its own shared pointer, so it
// can read the count after handing the cache to a project.
struct CountingCache final : PictureCache {
    int emptied = 0;
    void removeAll() override { ++emptied; }
};

TEST(ProjectTest, TheStateNotifiesOnlyWhenItChanges)
{
    Project project;
    EXPECT_EQ(project.state(), ProjectState::closed());
    SignalCount changes(&project, &Project::stateChanged);
    // A new project is closed already, so this is no change.
    project.setState(ProjectState::closed());
    EXPECT_EQ(changes.count, 0);
    project.setState(ProjectState::open(QStringLiteral("Notes"), FolderAccess::readWrite));
    project.setState(ProjectState::open(QStringLiteral("Notes"), FolderAccess::readWrite));
    EXPECT_EQ(changes.count, 1);
    // The whole state is compared, not just its kind: other access under the same name is a
    // change, and so is the same failure with a name instead of none. The first opening and these
    // three calls make 4.
    project.setState(ProjectState::open(QStringLiteral("Notes"), FolderAccess::readOnly));
    project.setState(ProjectState::unavailable(std::nullopt, LibraryFailure::missing));
    project.setState(ProjectState::unavailable(QStringLiteral("Notes"), LibraryFailure::missing));
    EXPECT_EQ(changes.count, 4);
}

TEST(ProjectTest, ReleasingClosesThePortAndEmptiesThePictures)
{
    auto cache = std::make_shared<CountingCache>();
    Project project(cache);
    project.releasePort();  // no port: only the pictures go
    EXPECT_EQ(cache->emptied, 1);

    auto port = std::make_shared<ClosingPort>();
    project.installPort(port);
    EXPECT_EQ(project.port(), port);
    EXPECT_EQ(port->closed, 0);
    project.releasePort();
    EXPECT_EQ(port->closed, 1);
    EXPECT_EQ(project.port(), nullptr);
    // One emptying from the release without a port and one from this release.
    EXPECT_EQ(cache->emptied, 2);
}

TEST(SearchTest, ANewSearchLooksForNothing)
{
    Search search;
    EXPECT_EQ(search.state(), ProjectSearch{});
    EXPECT_FALSE(search.state().query.isActive());
    EXPECT_FALSE(search.state().hits);
    EXPECT_TRUE(search.text().isEmpty());
    EXPECT_FALSE(search.isFocused());
}

TEST(SearchTest, PlainSettersNotifyOnlyOnChange)
{
    Search search;
    SignalCount text(&search, &Search::textChanged);
    SignalCount focus(&search, &Search::focusedChanged);
    SignalCount state(&search, &Search::stateChanged);
    search.storeText(QString());
    search.setFocused(false);
    search.setState(ProjectSearch{});
    // Each setter got the value a new search already holds. No count can be negative, so a sum of
    // 0 clears all three.
    EXPECT_EQ(text.count + focus.count + state.count, 0);
    search.storeText(QStringLiteral("trip"));
    search.storeText(QStringLiteral("trip"));
    search.setFocused(true);
    search.setFocused(true);
    EXPECT_EQ(text.count, 1);
    EXPECT_EQ(focus.count, 1);
    EXPECT_EQ(state.count, 0);  // the text alone leaves the query
}

TEST(SearchTest, TypingAlwaysTellsTheStateAndKeepsHitsForTheSameWords)
{
    Search search;
    SignalCount text(&search, &Search::textChanged);
    SignalCount state(&search, &Search::stateChanged);
    search.setText(QStringLiteral("trip plan"));
    const NotePath plan(FolderPath::root(), QStringLiteral("Plan.md"));
    // The hits carry the query they answer, and it has to match the current one for them to be
    // kept.
    search.recordOpenNote(SearchHits{SearchQuery::parse(u"trip plan"), {plan}}, OpenNoteText{plan, QStringLiteral("A trip.")});
    EXPECT_EQ(search.state().hits->notes, std::unordered_set<NotePath>{plan});
    ASSERT_TRUE(search.state().openNote);
    EXPECT_TRUE(search.state().openNote->matches);  // "plan" in its title, "trip" in its text

    search.setText(QStringLiteral("trip plan"));
    search.setText(QStringLiteral("trip  plan "));  // the same words
    EXPECT_TRUE(search.state().hits);
    EXPECT_EQ(text.count, 2);
    // One emission for each call so far: three setText and one recordOpenNote. The text itself
    // changed just twice, as its second setting was identical.
    EXPECT_EQ(state.count, 4);

    search.setText(QStringLiteral("trip plans"));
    EXPECT_FALSE(search.state().hits);
    // An answer for the words before is too late.
    search.recordOpenNote(SearchHits{SearchQuery::parse(u"trip plan"), {plan}}, std::nullopt);
    EXPECT_FALSE(search.state().hits);
    // Again one for each call: the typing of other words and the late answer, whose hits are not
    // taken.
    EXPECT_EQ(state.count, 6);
}

}  // namespace projectAndSearchTest
}  // namespace pennwick
