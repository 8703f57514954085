#include "app/models/project-folder/RelocationRecord.h"
#include "testing/SmallDisk.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pennwick;

namespace {

// A record that cannot reach the disk whole says so and leaves the last one as it was:
// the next opening finishes the move that one describes.
TEST(RelocationRecordOnDisk, ARecordThatDoesNotFitFailsAndKeepsTheLastOne)
{
    QTemporaryDir place;
    const pennwick::testing::SmallDisk disk(place.filePath(QStringLiteral("disk")));
    if (!disk.isMounted())
        GTEST_SKIP() << "a full disk needs a tmpfs, which only root may mount: " << disk.why();
    const RelocationRecord record(disk.path(QStringLiteral("state/relocation")));
    const QByteArray last = "{\"moves\":[\"A.md\"]}";
    ASSERT_TRUE(record.saveBytes(last));
    ASSERT_TRUE(disk.fill());
    EXPECT_FALSE(record.saveBytes(QByteArray(64 * 1024, 'x')));
    EXPECT_EQ(record.loadBytes(), last);
}

}  // namespace
