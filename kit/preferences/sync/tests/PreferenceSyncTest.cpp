/*
 * Tests the preference sync, mostly through whole simulated installations that share one cloud. A
 * write in one installation reaches another only after the cloud has delivered it and the event
 * loop has handled the queued announcement, so tests write, converge and then compare payloads,
 * records, issues and observer calls. Where the exact set of announced keys matters, an in-memory
 * store takes the cloud's place and its handler is called by hand.
 */
#include "kit/preferences/sync/DefaultsPreferenceStorage.h"
#include "kit/preferences/sync/PreferenceSync.h"
#include "platform/app-log/AppLog.h"
#include "platform/app-log/RecordingSink.h"
#include "platform/defaults/MemoryDefaultsStore.h"
#include "platform/keyvalue-testing/SimulatedCloud.h"
#include "testing/QtEvents.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>

using namespace pennwick;
using pennwick::testing::settle;

namespace {

const QString sortName = "app.sort";
const QString fontName = "app.font";
const QSet<QString> names{sortName, fontName};
const QByteArray accountX = "token-x";
const QByteArray accountY = "token-y";

// One computer: its defaults, its copy of the shared store and its sync.
struct Installation {
    Installation(SimulatedCloud& cloud, std::optional<QByteArray> account, const QString& writer = {})
        : device(cloud.addDevice(std::move(account)))
    {
        // Must come before remake, which is where the sync picks up its writer identity. Without a
        // writer the key stays absent and the sync makes its own.
        if (!writer.isEmpty())
            defaults.setString(PreferenceSync::writerKey, writer);
        remake();
    }
    void remake()
    {
        // Acts as a relaunch: the defaults and the device stay, only the sync is new. Observers
        // are added after the sync has been built, so what its first pull changes does not appear
        // in `calls`, and `calls` itself carries on from the sync before.
        sync = PreferenceSync::shared(defaults, names, device, device.identity());
        for (const auto& name : names)
            sync->observe(name, [this, name] { calls.append(name); });
    }
    std::optional<PreferenceRecord> local(const QString& name) const
    {
        // Reads the defaults past the sync, to show revision and writer as stored. An absent
        // record and one that cannot be decoded both give none.
        const auto bytes = defaults.data(PreferenceSync::storageKey(name));
        return bytes ? PreferenceRecord::decode(*bytes) : std::nullopt;
    }

    // Declared before `sync` and so destroyed after it, as the defaults must outlive the sync.
    MemoryDefaultsStore defaults;
    SimulatedDevice& device;
    std::unique_ptr<PreferenceSync> sync;
    QStringList calls;
};

// Delivers and handles everything until nothing moves any more.
void converge(SimulatedCloud& cloud)
{
    // Settling one delivery can write to the shared store again, which needs another delivery. Ten
    // rounds are a fixed bound; nothing checks that the last one was quiet.
    for (int i = 0; i < 10; ++i) {
        cloud.deliver();
        settle();
    }
}

QByteArray recordBytes(std::uint64_t revision, const QString& writer, const QByteArray& payload)
{
    // The result is dereferenced unchecked, so the record must be one that can be encoded.
    // Revision 0 can be, though it is not accepted when read back.
    return *PreferenceRecord(revision, writer, payload).encoded();
}

// A shared store that keeps what it is given, for the general initializer.
class MemoryCloud final : public PreferenceCloudStorage {
public:
    std::optional<QByteArray> data(const QString& key) const override
    {
        return values.contains(key) ? std::optional(values.value(key)) : std::nullopt;
    }
    void set(const QByteArray& bytes, const QString& key) override { values.insert(key, bytes); }
    void remove(const QString& key) override { values.remove(key); }
    void setOnExternalChange(ChangeHandler h) override { handler = std::move(h); }
    bool hasExternalChangeHandler() const override { return bool(handler); }
    std::optional<PreferenceCloudIssue> issue() const override { return reported; }
    void synchronize() override {}

    QMap<QString, QByteArray> values;
    // Announces nothing by itself when values change. A test calls this directly, and the sync
    // then settles within that call, with no event loop involved.
    ChangeHandler handler;
    std::optional<PreferenceCloudIssue> reported;
};


class PreferenceSyncTest : public ::testing::Test {
protected:
    void SetUp() override { pennwick::testing::application(); }
    SimulatedCloud cloud;
};

TEST_F(PreferenceSyncTest, TwoInstallationsConvergeInBothDeliveryOrders)
{
    for (const bool aFirst : {true, false}) {
        // Hides the fixture's cloud, so the second order does not start with the records of the
        // first.
        SimulatedCloud cloud;
        Installation a(cloud, accountX, "A-writer");
        Installation b(cloud, accountX, "B-writer");
        // Four writes, each one revision up, bring both sides to revision 4 before they part.
        for (int i = 0; i < 4; ++i) {
            a.sync->setPayload("base", sortName);
            converge(cloud);
        }
        ASSERT_EQ(b.local(sortName)->revision(), 4u);
        a.calls.clear();
        b.calls.clear();

        // Neither side has seen the other's write, so both go from 4 to 5. With equal revisions
        // the writer decides, and "B-writer" wins over "A-writer" whichever is delivered first.
        a.sync->setPayload("from a", sortName);
        b.sync->setPayload("from b", sortName);
        EXPECT_TRUE(a.calls.isEmpty() && b.calls.isEmpty());  // writes call no observer
        if (aFirst) {
            cloud.deliver(a.device);
            cloud.deliver(b.device);
        } else {
            cloud.deliver(b.device);
            cloud.deliver(a.device);
        }
        settle();
        converge(cloud);

        EXPECT_EQ(a.sync->payload(sortName), QByteArray("from b")) << aFirst;
        EXPECT_EQ(b.sync->payload(sortName), QByteArray("from b")) << aFirst;
        EXPECT_EQ(*a.local(sortName), PreferenceRecord(5, "B-writer", QByteArray("from b")));
        // Compares encoded bytes, so it relies on equal records being encoded alike.
        EXPECT_EQ(cloud.serverData(accountX, PreferenceSync::storageKey(sortName)),
                  recordBytes(5, "B-writer", "from b"));
        EXPECT_EQ(a.calls, QStringList{sortName}) << aFirst;  // the losing side hears of it once
        EXPECT_TRUE(b.calls.isEmpty()) << aFirst;
    }
}

// A removal is kept as a record without a payload, not as a missing entry, which is how the other
// installation can learn of it.
TEST_F(PreferenceSyncTest, RemovalTravelsAndBeatsAValue)
{
    Installation a(cloud, accountX, "A");
    Installation b(cloud, accountX, "B");
    a.sync->setPayload("value", fontName);
    converge(cloud);
    // The arrival of the value has already called the observer; cleared so that only the removal
    // is counted below.
    b.calls.clear();
    a.sync->remove(fontName);
    EXPECT_EQ(a.sync->payload(fontName), std::nullopt);
    EXPECT_TRUE(a.sync->isRemoved(fontName));
    // A name that was never written has no record, and that does not count as removed.
    EXPECT_FALSE(a.sync->isRemoved(sortName));
    converge(cloud);
    EXPECT_TRUE(b.sync->isRemoved(fontName));
    EXPECT_EQ(b.calls, QStringList{fontName});
}

TEST_F(PreferenceSyncTest, QuotaKeepsWritesLocalUntilThereIsRoomAgain)
{
    Installation a(cloud, accountX, "A");
    Installation b(cloud, accountX, "B");
    a.device.exceedQuota();
    // The quota announcement is handled in a later turn, so the issue shows only after this.
    settle();
    EXPECT_EQ(a.sync->issue(), PreferenceCloudIssue::quotaExceeded);
    a.sync->setPayload("local only", sortName);
    converge(cloud);
    EXPECT_EQ(a.sync->payload(sortName), QByteArray("local only"));
    EXPECT_EQ(cloud.serverData(accountX, PreferenceSync::storageKey(sortName)), std::nullopt);
    EXPECT_EQ(b.sync->payload(sortName), std::nullopt);

    a.device.freeQuota();  // a change without keys: every name is settled
    settle();
    EXPECT_EQ(a.sync->issue(), std::nullopt);
    // Nothing was written since the quota was freed: the record reaches the other side because
    // settling every name also sends out a local record that the shared store lacks.
    converge(cloud);
    EXPECT_EQ(b.sync->payload(sortName), QByteArray("local only"));
}

TEST_F(PreferenceSyncTest, SigningOutKeepsTheRecordsAndSigningBackInKeepsThemToo)
{
    Installation a(cloud, accountX, "A");
    a.sync->setPayload("kept", sortName);
    converge(cloud);

    // No token means no account. That is not taken as a change of account, so the records stay and
    // can still be written.
    a.device.signIn(std::nullopt);
    settle();
    EXPECT_EQ(a.sync->issue(), PreferenceCloudIssue::accountUnavailable);
    EXPECT_EQ(a.sync->payload(sortName), QByteArray("kept"));
    a.sync->setPayload("changed while out", sortName);
    EXPECT_EQ(a.sync->payload(sortName), QByteArray("changed while out"));
    // Revision 1 was written while signed in; the write made while signed out counts on from it.
    EXPECT_EQ(a.local(sortName)->revision(), 2u);

    // The same token gives the same remembered marker, so the sync sees its old account again and
    // keeps the local records.
    a.device.signIn(accountX);
    settle();
    EXPECT_EQ(a.sync->issue(), std::nullopt);
    EXPECT_EQ(a.sync->payload(sortName), QByteArray("changed while out"));
    converge(cloud);
    // The local revision 2 has replaced the shared revision 1 without a further write.
    EXPECT_EQ(cloud.serverData(accountX, PreferenceSync::storageKey(sortName)),
              recordBytes(2, "A", "changed while out"));
}

// Unlike signing out, another account's token ends this sync: the local records go, and later
// writes are ignored until a new sync is made.
TEST_F(PreferenceSyncTest, SwitchingAccountsRemovesTheRecordsUntilANewSyncTakesTheOthers)
{
    Installation other(cloud, accountY, "Y");
    other.sync->setPayload("y's", fontName);
    Installation a(cloud, accountX, "A");
    a.sync->setPayload("x's", sortName);
    converge(cloud);

    a.device.signIn(accountY);
    settle();
    EXPECT_EQ(a.sync->issue(), PreferenceCloudIssue::accountChanged);
    EXPECT_EQ(a.sync->payload(sortName), std::nullopt);
    a.sync->setPayload("ignored", sortName);  // final for this sync: nothing is written
    EXPECT_EQ(a.local(sortName), std::nullopt);

    // The new sync starts under the second account and takes that account's font record in its
    // first pull. The sort record of the first account must not come along.
    a.remake();
    EXPECT_EQ(a.sync->issue(), std::nullopt);
    EXPECT_EQ(a.sync->payload(fontName), QByteArray("y's"));
    EXPECT_EQ(a.sync->payload(sortName), std::nullopt);
    // Clearing the local records is not a removal that travels: the first account still has its
    // revision 1.
    EXPECT_EQ(cloud.serverData(accountX, PreferenceSync::storageKey(sortName)), recordBytes(1, "A", "x's"));
}

TEST_F(PreferenceSyncTest, ACorruptRecordBlocksOnlyItsOwnName)
{
    // In turn: text that is no JSON, a record of revision 0, one of version 2, and a good record
    // made too large. The last has a payload of the allowed 32768 bytes, and 40000 trailing spaces
    // take it past the 65536 bytes that may be stored. JSON allows such spaces, so it is the size
    // that rules it out.
    for (const QByteArray& corrupt : {QByteArray("not json"), recordBytes(0, "w", "x"),
                                     QByteArray(R"({"version":2,"revision":1,"writer":"w"})"),
                                     recordBytes(1, "w", QByteArray(32768, 'x')) + QByteArray(40000, ' ')}) {
        for (const bool inCloud : {true, false}) {
            // New in each pass, so the count at the end covers one corrupt record in one store.
            AppLog::RecordingSink log;
            SimulatedCloud cloud;
            Installation a(cloud, accountX, "A");
            if (inCloud) {
                Installation writer(cloud, accountX);
                // Put on the device directly, as the sync would not write such bytes itself.
                writer.device.setData(PreferenceSync::storageKey(sortName), corrupt);
                cloud.deliver(writer.device);
                settle();
            } else {
                a.defaults.setData(PreferenceSync::storageKey(sortName), corrupt);
            }
            // This write must do nothing, since it would cover a record that cannot be read, while
            // the next one, to the other name, must work as usual.
            a.sync->setPayload("sort", sortName);
            a.sync->setPayload("font", fontName);
            converge(cloud);
            EXPECT_EQ(a.sync->payload(sortName), std::nullopt);
            EXPECT_EQ(a.sync->payload(fontName), QByteArray("font"));
            // Never written over, in either store.
            const auto& storedCorrupt = inCloud ? a.device.data(PreferenceSync::storageKey(sortName))
                                                : a.defaults.data(PreferenceSync::storageKey(sortName));
            EXPECT_EQ(storedCorrupt, corrupt);
            // Said once, by its name, however often it was read.
            int said = 0;
            for (const QString& message : log.messages(AppLog::Category::app))
                said += message.contains(PreferenceSync::storageKey(sortName)) ? 1 : 0;
            EXPECT_EQ(said, 1);
        }
    }
}

// Having no account at launch must not look like a change of account, or each launch would clear
// the records.
TEST_F(PreferenceSyncTest, WithoutAnAccountTheLocalRecordsStayAtEveryLaunch)
{
    Installation a(cloud, std::nullopt, "A");
    a.sync->setPayload("mine", sortName);
    a.sync->setPayload("also mine", sortName);
    EXPECT_EQ(a.sync->issue(), PreferenceCloudIssue::accountUnavailable);
    for (int launch = 0; launch < 3; ++launch) {
        a.remake();
        EXPECT_EQ(a.sync->payload(sortName), QByteArray("also mine")) << launch;
    }
    EXPECT_EQ(a.local(sortName)->revision(), 2u);
    // Being signed out leaves no trace of an account, so there is nothing for a later launch to
    // compare with.
    EXPECT_FALSE(a.defaults.contains(PreferenceSync::accountKey));
    EXPECT_FALSE(a.defaults.contains(PreferenceSync::accountTokenKey));

    // The first account to appear takes over, as on a first sign-in.
    a.device.signIn(accountX);
    settle();
    // The records made without an account are dropped here. In the sign-out test they survive
    // because the returning account was the one remembered.
    EXPECT_EQ(a.sync->payload(sortName), std::nullopt);
    EXPECT_TRUE(a.defaults.data(PreferenceSync::accountKey));
}

TEST_F(PreferenceSyncTest, WriterIdentityIsKeptAndAnUnusableOneReplaced)
{
    Installation fresh(cloud, accountX);
    const QString writer = fresh.sync->writerID();
    EXPECT_EQ(writer.size(), 36);
    EXPECT_EQ(writer, writer.toUpper());
    EXPECT_EQ(fresh.defaults.string(PreferenceSync::writerKey), writer);
    fresh.remake();
    EXPECT_EQ(fresh.sync->writerID(), writer);

    for (const QString& unusable : {QString(""), QString(129, 'w')}) {
        // The unusable identity is stored only after construction and then met by a remake, as an
        // installation would find it at launch.
        Installation a(cloud, accountX, "placeholder");
        a.defaults.setString(PreferenceSync::writerKey, unusable);
        a.remake();
        EXPECT_EQ(a.sync->writerID().size(), 36);
        // A write goes through only if its record can be encoded and read back, so this shows that
        // the replacement works as a writer.
        a.sync->setPayload("written", sortName);
        EXPECT_EQ(a.sync->payload(sortName), QByteArray("written"));
    }
}

TEST_F(PreferenceSyncTest, WritesRefusedAtTheLimits)
{
    Installation a(cloud, accountX, "A");
    // One byte over the limit is refused and leaves no record; exactly 32768 bytes are accepted.
    a.sync->setPayload(QByteArray(32769, 'x'), sortName);
    EXPECT_EQ(a.local(sortName), std::nullopt);
    a.sync->setPayload(QByteArray(32768, 'x'), sortName);
    EXPECT_EQ(a.sync->payload(sortName), QByteArray(32768, 'x'));

    a.sync->setPayload("unknown", "other.name");
    EXPECT_FALSE(a.defaults.contains(PreferenceSync::storageKey("other.name")));

    // No revision follows the highest one, and wrapping round would give 0, which is unusable. The
    // write is refused and the old payload stays.
    const auto top = std::numeric_limits<std::uint64_t>::max();
    a.defaults.setData(PreferenceSync::storageKey(fontName), recordBytes(top, "A", "top"));
    a.sync->setPayload("after the top", fontName);
    EXPECT_EQ(a.sync->payload(fontName), QByteArray("top"));
}

TEST_F(PreferenceSyncTest, OnThisComputerOnlyRevisionsCountUp)
{
    MemoryDefaultsStore defaults;
    // Planted so that the test can tell whether an isolated sync reads the account entries as its
    // own and changes them.
    defaults.setData(PreferenceSync::accountKey, "someone's");
    auto cloudStore = std::make_shared<MemoryCloud>();
    PreferenceSync sync(std::make_shared<DefaultsPreferenceStorage>(defaults), cloudStore, names, "this-mac",
                        PreferenceAccountIdentity::isolated());
    // Starts at 1 for a name without a record and goes up by one with each write.
    for (std::uint64_t revision = 1; revision <= 3; ++revision) {
        sync.setPayload(QByteArray::number(revision), sortName);
        const auto record = PreferenceRecord::decode(*defaults.data(PreferenceSync::storageKey(sortName)));
        EXPECT_EQ(*record, PreferenceRecord(revision, "this-mac", QByteArray::number(revision)));
    }
    // The handler is set for an isolated account too, so changes in the shared store are still
    // taken in.
    EXPECT_TRUE(cloudStore->hasExternalChangeHandler());
    EXPECT_EQ(defaults.data(PreferenceSync::accountKey), QByteArray("someone's"));  // never touched
    EXPECT_FALSE(defaults.contains(PreferenceSync::accountMarkerKey));
}

TEST_F(PreferenceSyncTest, ObserversOfTheFirstPullAndOfOtherNames)
{
    Installation a(cloud, accountX, "A");
    a.sync->setPayload("value", sortName);
    converge(cloud);

    Installation b(cloud, accountX, "B");  // its first pull takes the value, before anyone observes
    EXPECT_TRUE(b.calls.isEmpty());
    EXPECT_EQ(b.sync->payload(sortName), QByteArray("value"));

    // A second observer of the same name, beside the one that the installation added; one change
    // calls both.
    int second = 0;
    const QUuid id = b.sync->observe(sortName, [&] { ++second; });
    a.sync->setPayload("again", sortName);
    converge(cloud);
    EXPECT_EQ(b.calls, QStringList{sortName});
    EXPECT_EQ(second, 1);

    b.sync->stopObserving(id);
    a.sync->setPayload("and again", sortName);
    converge(cloud);
    EXPECT_EQ(second, 1);
    // Stopping goes by identifier, so the installation's own observer still hears the second
    // change.
    EXPECT_EQ(b.calls.size(), 2);
}

TEST_F(PreferenceSyncTest, AccountMarkerFollowsTheToken)
{
    MemoryDefaultsStore defaults;
    EXPECT_EQ(PreferenceSync::accountMarker(std::nullopt, defaults), PreferenceAccountIdentity::unavailable());
    // The first sight of a token makes a marker and remembers it, so the same token gives an equal
    // one below.
    const auto x = PreferenceSync::accountMarker(accountX, defaults);
    ASSERT_TRUE(x.marker());
    EXPECT_EQ(x.marker()->size(), 36);
    EXPECT_EQ(PreferenceSync::accountMarker(accountX, defaults), x);
    const auto y = PreferenceSync::accountMarker(accountY, defaults);
    EXPECT_NE(y, x);
    // Asking for the second token replaced the first, so going from X to Y and back to X gives X a
    // third marker and reads as a new account.
    EXPECT_NE(PreferenceSync::accountMarker(accountX, defaults), x);  // only the last token is remembered
}

TEST_F(PreferenceSyncTest, APullSettlesOnlyTheNamesItIsTold)
{
    MemoryDefaultsStore defaults;
    auto cloudStore = std::make_shared<MemoryCloud>();
    PreferenceSync sync(std::make_shared<DefaultsPreferenceStorage>(defaults), cloudStore, names, "this-mac",
                        PreferenceAccountIdentity::isolated());
    QStringList calls;
    for (const auto& name : names)
        sync.observe(name, [&calls, name] { calls.append(name); });

    // Stored after the sync was built, so its first pull has not seen them, and without an
    // announcement it does not know of them.
    cloudStore->set(recordBytes(1, "elsewhere", "sort"), PreferenceSync::storageKey(sortName));
    cloudStore->set(recordBytes(1, "elsewhere", "font"), PreferenceSync::storageKey(fontName));
    // The set is not empty but holds no storage key of a known name, so nothing is settled. Only
    // an empty set stands for every name.
    cloudStore->handler({"syncedPreference.v1.unknown", sortName});  // a name, not its storage key
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(sync.payload(sortName), std::nullopt);

    cloudStore->handler({PreferenceSync::storageKey(sortName)});
    EXPECT_EQ(calls, QStringList{sortName});
    EXPECT_EQ(sync.payload(sortName), QByteArray("sort"));
    EXPECT_EQ(sync.payload(fontName), std::nullopt);

    cloudStore->handler({});  // every name
    // The sort name is not called again, as its two records already agree; only the font name is
    // added.
    EXPECT_EQ(calls, (QStringList{sortName, fontName}));
    EXPECT_EQ(sync.payload(fontName), QByteArray("font"));
    cloudStore->handler({});  // nothing differs any more
    EXPECT_EQ(calls.size(), 2);
}

}  // namespace
