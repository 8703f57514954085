/*
 * Drives an UpdateChecker with a feed answered by hand, a clock the test moves and real settings
 * in a temporary directory. A call to checkIfDue may start a fetch; the test then answers it, and
 * the outcome shows in the offer, the stored keys, the count of change signals and the captured
 * log. Since the feed holds each callback until the test runs or drops it, a check can stay open
 * as long as a test needs. A second checker on the same settings plays the relaunched application.
 */
#include "kit/updates/UpdateChecker.h"
#include "kit/updates/SettingsUpdateDefaults.h"
#include "kit/updates/core/DownloadSite.h"
#include "kit/updates/tests/QtTestApp.h"
#include "testing/QtPrinters.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pennwick;
using namespace pennwick::testing;

namespace {

constexpr std::int64_t day = 86'400;
const Instant start = Instant::fromSeconds(1'800'000'000);

// Answers only when the test says so.
class FakeFeed final : public UpdateFeed {
public:
    void fetch(std::function<void(FeedResult)> done) override
    {
        ++fetches;
        pending.push_back(std::move(done));
    }
    void answer(FeedResult result)
    {
        // A failed ASSERT returns from this method only, which keeps front() off an empty vector;
        // the calling test goes on.
        ASSERT_FALSE(pending.empty());
        // The callback leaves the queue before it runs, so a fetch started from inside it can push
        // onto pending without disturbing the call in progress.
        auto done = std::move(pending.front());
        pending.erase(pending.begin());
        done(std::move(result));
    }
    // The body travels as raw bytes, so even a malformed one is an answer here, unlike fail(),
    // which reports that the fetch itself gave none.
    void answer(const char* manifest) { answer(FeedResult(QByteArray(manifest))); }
    void fail(UpdateFailure failure) { answer(FeedResult(Unexpected(failure))); }

    int fetches = 0;
    std::vector<std::function<void(FeedResult)>> pending;
};

// Messages of the update log, as "level category: text"; every other message goes on as usual.
QStringList* capturedLog = nullptr;
// The handler that was in force before the fixture's own; unrelated messages pass on to it, and
// the destructor puts it back.
QtMessageHandler otherMessages = nullptr;
void captureUpdatesLog(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // A Qt message handler is a plain function without a context argument, so it reaches the
    // fixture's list through a global. A null category becomes an empty array and does not match.
    if (capturedLog && QByteArray(context.category).endsWith(".updates"))
        capturedLog->append((type == QtInfoMsg ? QStringLiteral("info ") : QStringLiteral("other "))
                            + QString::fromUtf8(context.category) + QStringLiteral(": ") + message);
    else if (otherMessages)
        otherMessages(type, context, message);
}

// Members are built in the order they are declared, so the directory exists before the settings
// file in it, and the settings before the defaults built on them. Keep that order when adding
// members.
class UpdateCheckerTest : public ::testing::Test {
protected:
    UpdateCheckerTest()
        : settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat), defaults(settings)
    {
        capturedLog = &log;
        otherMessages = qInstallMessageHandler(captureUpdatesLog);
    }
    ~UpdateCheckerTest() override
    {
        // This runs before the members are destroyed, so no later message is appended to a log
        // that is gone.
        qInstallMessageHandler(otherMessages);
        capturedLog = nullptr;
    }

    std::unique_ptr<UpdateChecker> make(std::optional<QString> current = QStringLiteral("1.2"))
    {
        // The clock is a lambda that reads now when called, so advance() also affects checkers
        // that already exist. It captures the fixture, which must therefore outlive the checker.
        auto checker = std::make_unique<UpdateChecker>(QStringLiteral("pennwick"), current, feed, defaults,
                                                       [this] { return now; });
        // Connected after construction, so an offer restored from the settings is not counted. The
        // checkers of one test share this counter.
        QObject::connect(checker.get(), &UpdateNotifier::availableChanged, [this] { ++changes; });
        return checker;
    }
    void advance(std::int64_t seconds) { now = now + Duration::fromSeconds(seconds); }
    // A call a second before the wait is over starts nothing; the call when it is over
    // starts a check (left unanswered).
    void expectNextCheckAfter(UpdateChecker& checker, std::int64_t seconds)
    {
        const int before = feed->fetches;
        // Expects now to be still the moment of the last outcome: for 3,600 the two calls come
        // 3,599 s and 3,600 s after it.
        advance(seconds - 1);
        checker.checkIfDue();
        EXPECT_EQ(feed->fetches, before);
        advance(1);
        checker.checkIfDue();
        EXPECT_EQ(feed->fetches, before + 1);
        // The callback is destroyed without being run, so this checker gets no result; the tests
        // go on with a new one.
        feed->pending.clear();
    }
    static QString offered(const UpdateChecker& c) { return c.available() ? c.available()->version : QStringLiteral("none"); }

    QTemporaryDir dir;
    QSettings settings;
    SettingsUpdateDefaults defaults;
    // Shared with the checkers, so the feed and its pending callbacks survive when a checker is
    // destroyed.
    std::shared_ptr<FakeFeed> feed = std::make_shared<FakeFeed>();
    Instant now = start;
    int changes = 0;
    QStringList log;
};


TEST_F(UpdateCheckerTest, FirstCallChecksAtOnceAndOnlyOnce)
{
    auto checker = make();
    checker->checkIfDue();
    checker->checkIfDue();  // while the first runs
    EXPECT_EQ(feed->fetches, 1);
    EXPECT_TRUE(checker->isChecking());
    feed->answer(R"({"format": 1, "apps": {"pennwick": "1.3"}})");
    EXPECT_FALSE(checker->isChecking());
    EXPECT_EQ(checker->last(), UpdateSchedule::Last::answeredAt(start));
    EXPECT_EQ(defaults.date(UpdateChecker::lastAnswerKey), start);
    EXPECT_EQ(defaults.text(UpdateChecker::publishedKey), QStringLiteral("1.3"));
    checker->checkIfDue();  // answered just now
    EXPECT_EQ(feed->fetches, 1);
    // A check that succeeds writes nothing to the update log.
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(UpdateCheckerTest, StoredAnswerGovernsAfterALaunch)
{
    struct Case { std::int64_t ageDays; bool checks; };
    for (const Case c : {Case{14, false}, Case{15, true}}) {
        SCOPED_TRACE(c.ageDays);
        feed->fetches = 0;
        // 14 days is still inside the quiet window, while exactly 15 days is its end and already
        // due.
        defaults.setDate(UpdateChecker::lastAnswerKey, start - Duration::fromSeconds(c.ageDays * day));
        auto checker = make();
        checker->checkIfDue();
        EXPECT_EQ(feed->fetches, c.checks ? 1 : 0);
        feed->pending.clear();
    }
}

TEST_F(UpdateCheckerTest, StoredDatesFarAwayMakeACheckDue)
{
    // A 64-bit count of nanoseconds spans about 584 years, far less than the distance between
    // these two dates. Reading them must not produce a date inside the quiet window, or the check
    // would be held back.
    const QDateTime farAway[] = {QDateTime(QDate(9000, 1, 1), QTime(0, 0), Qt::UTC),
                                 QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC)};
    for (const QDateTime& stored : farAway) {
        SCOPED_TRACE(stored.toString().toStdString());
        settings.setValue(UpdateChecker::lastAnswerKey, stored);
        feed->fetches = 0;
        auto checker = make();
        checker->checkIfDue();
        EXPECT_EQ(feed->fetches, 1);
        feed->pending.clear();
    }
}

TEST_F(UpdateCheckerTest, OfferAtLaunchNeedsTheDateOfTheAnswer)
{
    defaults.setText(UpdateChecker::publishedKey, QStringLiteral("1.3"));
    // The published text alone is not enough: with no answer date, or one that cannot be read,
    // nothing is offered.
    EXPECT_EQ(offered(*make()), u"none");

    settings.setValue(UpdateChecker::lastAnswerKey, QStringLiteral("yesterday"));  // not a date
    EXPECT_EQ(offered(*make()), u"none");

    defaults.setDate(UpdateChecker::lastAnswerKey, start);
    // With a readable date the offer is there as soon as the checker is built, before any check.
    // The date is also the current one, so checkIfDue then starts nothing.
    const auto checker = make();
    ASSERT_TRUE(checker->available());
    EXPECT_EQ(checker->available()->version, u"1.3");
    EXPECT_EQ(checker->available()->download, UpdateChecker::downloadURL(QStringLiteral("pennwick")));
    checker->checkIfDue();
    EXPECT_EQ(feed->fetches, 0);
}

TEST_F(UpdateCheckerTest, UnreachableRetriesAfterAnHourAndStoresNothing)
{
    auto checker = make();
    checker->checkIfDue();
    feed->fail(UpdateFailure::unreachable);
    EXPECT_EQ(checker->last(), UpdateSchedule::Last::failedAt(start));
    // The one-hour wait is known only to this checker, which is why the relaunched one below may
    // try at once.
    EXPECT_FALSE(settings.contains(UpdateChecker::lastAnswerKey));
    EXPECT_EQ(log, QStringList{QStringLiteral("info app.corvalo.updates: Update check failed: unreachable")});

    expectNextCheckAfter(*checker, 3'600);

    auto relaunched = make();  // nothing stored: due at once
    relaunched->checkIfDue();
    // One fetch failed, one was started in expectNextCheckAfter and one comes from the relaunched
    // checker.
    EXPECT_EQ(feed->fetches, 3);
    feed->pending.clear();
}

TEST_F(UpdateCheckerTest, UnusableAnswersWaitTheLongIntervalAndKeepTheOffer)
{
    // Twenty days is past the 15-day window, so the first call of the round starts a check.
    defaults.setDate(UpdateChecker::lastAnswerKey, start - Duration::fromSeconds(20 * day));
    defaults.setText(UpdateChecker::publishedKey, QStringLiteral("1.3"));
    struct Case { const char* body; const char* logged; };
    const Case cases[] = {
        {"not json", "info app.corvalo.updates: Update check failed: unreadable"},
        {R"({"format": 2, "apps": {}})", "info app.corvalo.updates: Update check failed: unknownFormat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        log.clear();
        auto checker = make();
        checker->checkIfDue();
        feed->answer(c.body);
        EXPECT_EQ(log, QStringList{QString::fromUtf8(c.logged)});
        EXPECT_EQ(checker->last(), UpdateSchedule::Last::answeredAt(now));
        // The site did answer, though not usefully, so the date moves to now and the long wait
        // begins. The version stored earlier stays, and 1.3 is still offered over 1.2.
        EXPECT_EQ(defaults.date(UpdateChecker::lastAnswerKey), now);
        EXPECT_EQ(defaults.text(UpdateChecker::publishedKey), QStringLiteral("1.3"));
        EXPECT_EQ(offered(*checker), u"1.3");
        expectNextCheckAfter(*checker, 15 * day);
        feed->fetches = 0;
        // now has moved 15 days on, so the stored date follows, again 20 days behind it.
        defaults.setDate(UpdateChecker::lastAnswerKey, now - Duration::fromSeconds(20 * day));
    }
}

TEST_F(UpdateCheckerTest, OfferSetAsideAndNewerVersion)
{
    auto checker = make();
    checker->checkIfDue();
    feed->answer(R"({"format": 1, "apps": {"pennwick": "1.3", "other": "9"}})");
    ASSERT_TRUE(checker->available());
    EXPECT_EQ(checker->available()->version, u"1.3");
    EXPECT_TRUE(checker->available()->download.toString().endsWith(u"/downloads/pennwick-latest.deb"));
    EXPECT_EQ(changes, 1);

    checker->setAside();
    EXPECT_EQ(defaults.text(UpdateChecker::setAsideKey), QStringLiteral("1.3"));
    EXPECT_EQ(offered(*checker), u"none");
    EXPECT_EQ(changes, 2);
    checker->setAside();  // nothing changes
    EXPECT_EQ(changes, 2);

    // The last answer opened a 15-day window, and no new check starts until the clock reaches its
    // end.
    advance(15 * day);
    checker->checkIfDue();
    // 1.3.0 equals the set-aside 1.3, so the offer is none before and after, and no signal is
    // sent.
    feed->answer(R"({"format": 1, "apps": {"pennwick": "1.3.0"}})");
    EXPECT_EQ(offered(*checker), u"none");  // the same version, set aside
    EXPECT_EQ(changes, 2);

    advance(15 * day);
    checker->checkIfDue();
    // 1.3.1 is newer than both the running 1.2 and the set-aside 1.3, so an offer appears again.
    feed->answer(R"({"format": 1, "apps": {"pennwick": "1.3.1"}})");
    EXPECT_EQ(offered(*checker), u"1.3.1");
    EXPECT_EQ(changes, 3);
}

TEST_F(UpdateCheckerTest, EqualOffersNotifyOnceAndAVanishedAppWithdrawsIt)
{
    auto checker = make();
    for (const char* body : {R"({"format": 1, "apps": {"pennwick": "1.3"}})",
                             R"({"format": 1, "apps": {"pennwick": "1.3"}})"}) {
        checker->checkIfDue();
        feed->answer(body);
        // Moving the clock after each answer makes the next round due, and also the check after
        // the loop.
        advance(15 * day);
    }
    EXPECT_EQ(offered(*checker), u"1.3");
    EXPECT_EQ(changes, 1);

    checker->checkIfDue();
    // The value is a number, so the manifest parses but has no entry for this application. That is
    // a good answer saying nothing is published: the offer and its stored text go, whereas an
    // unusable body leaves both.
    feed->answer(R"({"format": 1, "apps": {"pennwick": 13}})");
    EXPECT_EQ(offered(*checker), u"none");
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(settings.contains(UpdateChecker::publishedKey));
    EXPECT_EQ(defaults.date(UpdateChecker::lastAnswerKey), now);
}

TEST_F(UpdateCheckerTest, WithoutItsOwnVersionItNeverChecksNorOffers)
{
    // With a known running version, these stored values would lead to a check and an offer of 9.0.
    defaults.setDate(UpdateChecker::lastAnswerKey, start - Duration::fromSeconds(100 * day));
    defaults.setText(UpdateChecker::publishedKey, QStringLiteral("9.0"));
    // "1.2-beta" does not parse, so it counts the same as having no version.
    for (const std::optional<QString>& current : {std::optional<QString>(), std::optional<QString>(QStringLiteral("1.2-beta"))}) {
        auto checker = make(current);
        checker->checkIfDue();
        EXPECT_EQ(feed->fetches, 0);
        EXPECT_FALSE(checker->available());
        checker->setAside();
        EXPECT_FALSE(checker->available());
        EXPECT_EQ(changes, 0);
    }
}

TEST_F(UpdateCheckerTest, AnAnswerAfterTheCheckerIsGoneIsDropped)
{
    auto checker = make();
    checker->checkIfDue();
    checker.reset();
    // The feed still holds the callback, which must now neither reach the destroyed checker nor
    // store anything.
    feed->answer(R"({"format": 1, "apps": {"pennwick": "1.3"}})");
    EXPECT_FALSE(settings.contains(UpdateChecker::lastAnswerKey));
}

TEST_F(UpdateCheckerTest, DownloadLinkIsInTheDownloadsFolder)
{
    EXPECT_EQ(UpdateChecker::downloadURL(QStringLiteral("pennwick")),
              downloadsFolder().resolved(QUrl(QStringLiteral("pennwick-latest.deb"))));
    EXPECT_EQ(UpdateChecker::downloadURL(QStringLiteral("pennwick")).scheme(), u"https");
}

TEST_F(UpdateCheckerTest, AnInvalidApplicationIdStopsTheProgram)
{
    // In this style each death check runs the test binary afresh instead of going on in a forked
    // child, which matters once other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The id becomes part of the download's file name, as in "pennwick-latest.deb". An empty id,
    // one with slashes and dots, and one with a letter outside ASCII are refused.
    for (const char* app : {"", "pennwick/../X", "p\xc3\xa9nn"}) {
        EXPECT_DEATH(UpdateChecker(QString::fromUtf8(app), QStringLiteral("1.2"), feed, defaults, [] { return start; }),
                     "application id")
            << app;
    }
}

}  // namespace
