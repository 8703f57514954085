/*
 * Checks the site feed as a separately loaded module: the path the program computes leads to the
 * built library, the library's exported maker yields a feed, and a feed whose library is absent
 * still answers through its callback, with unreachable.
 */
#include "kit/updates/LoadedSiteFeed.h"
#include "kit/updates/tests/QtTestApp.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace pennwick;

namespace siteFeedModuleTest {

TEST(SiteFeedModule, TheProgramFindsItBesideItselfAndItMakesTheFeed)
{
    // The program's place in the build tree is its place once installed: bin beside lib.
    const QString fromProgram = QDir(QStringLiteral(PENNWICK_PROGRAM_DIR))
                                    .filePath(LoadedSiteFeed::modulePath().section(u'/', -4));
    // The section(-4) above keeps "..", "lib", "pennwick" and the file name, so this ending must
    // hold for fromProgram to resolve from the program's folder.
    ASSERT_TRUE(LoadedSiteFeed::modulePath().endsWith(u"/../lib/pennwick/libpennwick_site_feed.so"))
        << LoadedSiteFeed::modulePath().toStdString();
    EXPECT_EQ(QFileInfo(fromProgram).canonicalFilePath(),
              QFileInfo(QStringLiteral(PENNWICK_SITE_FEED_MODULE_FILE)).canonicalFilePath());

    QLibrary module(QStringLiteral(PENNWICK_SITE_FEED_MODULE_FILE));
    using Maker = UpdateFeed* (*)();
    const auto make = reinterpret_cast<Maker>(module.resolve(LoadedSiteFeed::maker));
    ASSERT_NE(make, nullptr) << module.errorString().toStdString();
    const std::unique_ptr<UpdateFeed> feed(make());  // asks nothing until it fetches
    EXPECT_NE(feed, nullptr);
}

TEST(SiteFeedModule, WithoutTheModuleEveryFetchIsUnreachableAndAnsweredLater)
{
    // The folder is created with nothing in it, so the path below names no file.
    QTemporaryDir empty;
    LoadedSiteFeed feed(empty.filePath(QStringLiteral("libpennwick_site_feed.so")));
    // The second round shows that one failed fetch leaves the feed able to answer again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::optional<FeedResult> result;
        feed.fetch([&](FeedResult r) { result = std::move(r); });
        EXPECT_FALSE(result) << "answered from within fetch()";
        ASSERT_TRUE(pennwick::testing::runUntil([&] { return result.has_value(); }));
        ASSERT_FALSE(*result);
        EXPECT_EQ(result->error(), UpdateFailure::unreachable);
    }
}

}  // namespace siteFeedModuleTest
