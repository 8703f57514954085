/*
 * Checks how announcements become preference issues and sets of changed keys, when a handler hears
 * of them, and which stored values count as data. The first test hands announcement maps straight
 * to the static parsers. The second sends them through a simulated device and needs settle()
 * before a deferred result can be seen. The third plants values directly in the store underneath
 * the storage.
 */
#include "kit/preferences/sync/DefaultsPreferenceStorage.h"
#include "kit/preferences/sync/UbiquitousPreferenceStorage.h"
#include "platform/defaults/MemoryDefaultsStore.h"
#include "platform/keyvalue-testing/SimulatedCloud.h"
#include "testing/QtEvents.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pennwick;
using pennwick::testing::settle;

TEST(UbiquitousPreferenceStorage, ReasonsAndKeysOfAnAnnouncement)
{
    using Issue = std::optional<PreferenceCloudIssue>;
    // The type counts as well as the number: an int 2 and a qlonglong 2 both give quotaExceeded,
    // while the string "2" and the double 2.0 give no issue.
    struct Case {
        QVariant reason;
        Issue issue;
    } cases[] = {
        {0, std::nullopt},
        {1, std::nullopt},
        {2, PreferenceCloudIssue::quotaExceeded},
        {3, PreferenceCloudIssue::accountChanged},
        {qlonglong(2), PreferenceCloudIssue::quotaExceeded},
        {4, std::nullopt},
        {QString("2"), std::nullopt},
        {2.0, std::nullopt},
        {QVariant(), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UbiquitousPreferenceStorage::issueOf({{KeyValueStore::reasonKey, c.reason}}), c.issue)
            << c.reason.toString().toStdString();

    EXPECT_EQ(UbiquitousPreferenceStorage::changedKeysOf({{KeyValueStore::changedKeysKey, QStringList{"a", "b"}}}),
              (QSet<QString>{"a", "b"}));
    EXPECT_EQ(UbiquitousPreferenceStorage::changedKeysOf({{KeyValueStore::changedKeysKey, QVariantList{"a", "b"}}}),
              (QSet<QString>{"a", "b"}));
    // One entry that is not a string voids the whole list: "a" is not kept from {"a", 1}.
    EXPECT_TRUE(UbiquitousPreferenceStorage::changedKeysOf({{KeyValueStore::changedKeysKey, QVariantList{"a", 1}}})
                    .isEmpty());
    EXPECT_TRUE(UbiquitousPreferenceStorage::changedKeysOf({{KeyValueStore::changedKeysKey, "a"}}).isEmpty());
    EXPECT_TRUE(UbiquitousPreferenceStorage::changedKeysOf({}).isEmpty());
}

TEST(UbiquitousPreferenceStorage, AnnouncementsReachTheHandlerLaterAndOnlyWhileItLives)
{
    pennwick::testing::application();
    SimulatedCloud cloud;
    auto& device = cloud.addDevice("x");
    auto storage = std::make_unique<UbiquitousPreferenceStorage>(device);
    QList<QSet<QString>> calls;

    device.announce({{KeyValueStore::reasonKey, 2}});  // no handler yet: the issue is still taken
    settle();
    EXPECT_EQ(storage->issue(), PreferenceCloudIssue::quotaExceeded);

    storage->setOnExternalChange([&](const QSet<QString>& keys) { calls.append(keys); });
    device.announce({{KeyValueStore::reasonKey, "server"}, {KeyValueStore::changedKeysKey, QStringList{"k"}}});
    EXPECT_TRUE(calls.isEmpty());  // not inside the announcement
    settle();
    // A reason that is not a number also clears the quotaExceeded left by the announcement before.
    EXPECT_EQ(storage->issue(), std::nullopt);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0], QSet<QString>{"k"});

    device.announce({});
    // Destroyed between the announcement and settle(), while the delivery is still pending, so the
    // count must stay at 1.
    storage.reset();
    settle();
    EXPECT_EQ(calls.size(), 1);

    // Announcements of another store are not heard.
    auto& other = cloud.addDevice("x");
    // Both devices were added as "x", so matching on that name alone would let the other's
    // announcement through.
    UbiquitousPreferenceStorage listening(device);
    listening.setOnExternalChange([&](const QSet<QString>& keys) { calls.append(keys); });
    other.announce({{KeyValueStore::reasonKey, 2}});
    settle();
    EXPECT_EQ(calls.size(), 1);
    EXPECT_EQ(listening.issue(), std::nullopt);
}

TEST(DefaultsPreferenceStorage, OnlyBytesAreData)
{
    MemoryDefaultsStore defaults;
    DefaultsPreferenceStorage storage(defaults);
    // The same content as the bytes below, so only its type can make data() refuse it.
    defaults.setString("text", "{}");
    defaults.setValue("number", 7);
    storage.set("{}", "bytes");
    EXPECT_EQ(storage.data("text"), std::nullopt);
    EXPECT_EQ(storage.data("number"), std::nullopt);
    EXPECT_EQ(storage.data("bytes"), QByteArray("{}"));
    storage.remove("bytes");
    EXPECT_EQ(storage.data("bytes"), std::nullopt);
}
