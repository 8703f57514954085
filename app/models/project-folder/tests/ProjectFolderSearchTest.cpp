/*
 * Checks a text search over a given set of notes: which ones match, what is logged, and that a
 * cancelled search gives an empty answer. The notes are written to disk first, and each search is
 * awaited before its hits and the log are compared.
 */
#include "app/models/project-folder/tests/PortContract.h"
#include "app/models/project-folder/tests/ProjectFolderTestSupport.h"

#include "platform/app-log/AppLog.h"
#include "platform/app-log/RecordingSink.h"

namespace pennwick {
namespace projectFolderSearchTest {

using namespace testing;
using port_contract::await;

class ProjectFolderSearchTest : public ProjectFixture {};

TEST_F(ProjectFolderSearchTest, SearchReadsTheNotesAndSaysHowManyItFound)
{
    write(QStringLiteral("Trips/Lisbon.md"), "Trams and tiles in Lisbon.");
    write(QStringLiteral("Trips/Porto.md"), "Port wine by the river.");
    write(QStringLiteral("Recipes/Tiles.md"), "Nothing about trams.");
    write(QStringLiteral("Broken.md"), "Trams \xff tiles");  // not UTF-8: left out
    auto project = open();
    const NotePath lisbon(folder({"Trips"}), QStringLiteral("Lisbon.md"));
    const NotePath tiles(folder({"Recipes"}), QStringLiteral("Tiles.md"));
    const std::unordered_set<NotePath> notes = {lisbon, tiles, NotePath(folder({"Trips"}), QStringLiteral("Porto.md")),
                                                NotePath(FolderPath::root(), QStringLiteral("Broken.md"))};

    AppLog::RecordingSink log;
    // Both words must be found, in either case. Lisbon has both in its text, Tiles has "trams" in
    // the text and the other word in its title, and Porto has neither.
    const SearchHits hits = await(project->search(SearchQuery::parse(QStringLiteral("trams TILES")), notes, {}));
    EXPECT_EQ(hits.notes, (std::unordered_set<NotePath>{lisbon, tiles}));  // Tiles by its title
    EXPECT_EQ(log.messages(AppLog::Category::app), std::vector<QString>{QStringLiteral("search: read, 2 found")});

    // A search overtaken by a newer one answers nothing and says nothing.
    CancelToken cancelled;
    cancelled.cancel();
    // This word alone would match two notes, so the empty answer comes from the token, which was
    // cancelled before the search began.
    const SearchHits none = await(project->search(SearchQuery::parse(QStringLiteral("trams")), notes, cancelled));
    EXPECT_TRUE(none.notes.empty());
    EXPECT_EQ(log.messages(AppLog::Category::app).size(), 1u);
}

}  // namespace projectFolderSearchTest
}  // namespace pennwick
