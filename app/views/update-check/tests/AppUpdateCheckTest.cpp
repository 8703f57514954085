/*
 * Checks when the application asks for updates and where an offer appears in the window. The first
 * tests use a feed that counts requests, and the timing test also sets the clock by hand, so hours
 * pass without waiting. The last test sends real HTTPS requests to a local server and keeps one
 * settings file across three checkers, as restarts would.
 */
#include "app/views/update-check/AppUpdateCheck.h"
#include "kit/ui/UpdateCardSlot.h"
#include "kit/ui/tests/KitTestApp.h"
#include "kit/ui/update-notifier/UpdateNotifier.h"
#include "kit/site-feed/SiteUpdateFeed.h"
#include "kit/updates/UpdateChecker.h"
#include "kit/site-feed/tests/LoopbackServer.h"

#include "testing/LeakSuppressions.h"
#include "testing/QtEvents.h"
#include "testing/QtPrinters.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <chrono>

namespace pennwick {
namespace appUpdateCheckTest {

using namespace std::chrono_literals;

constexpr std::int64_t kDay = 86'400;
// A fixed moment, so that no result depends on the system's clock.
const Instant kStart = Instant::fromSeconds(1'800'000'000);

// Counts requests and answers only when the test says so.
class FakeFeed final : public UpdateFeed {
public:
    // Keeps the callback instead of calling it, which leaves the check running until the test
    // calls answer.
    void fetch(std::function<void(FeedResult)> done) override { pending.push_back(std::move(done)); ++fetches; }
    void answer(FeedResult result)
    {
        // The callback is taken out of the list before it runs, so a fetch made from inside it can
        // append safely. There must be a pending request: front on an empty vector is undefined.
        auto done = std::move(pending.front());
        pending.erase(pending.begin());
        done(std::move(result));
    }
    int fetches = 0;
    std::vector<std::function<void(FeedResult)>> pending;
};

struct Clock {
    Instant now = kStart;
    // The returned function reads `now` through this object, so a test moves time by assigning to
    // it, and the Clock must outlive the checker.
    std::function<Instant()> function()
    {
        return [this] { return now; };
    }
};

void becomeActive(Qt::ApplicationState state = Qt::ApplicationActive)
{
    // Sends the signal directly, so no window has to gain focus. The cast requires that the test
    // application already exists.
    emit static_cast<QGuiApplication*>(QCoreApplication::instance())->applicationStateChanged(state);
}

// The window's column as the shell builds it: the offer's place above the main view.
struct Window {
    QWidget root;
    UpdateCardSlot* slot;
    QLabel* main;

    explicit Window(const AppUpdateCheck& updates)
    {
        auto* column = new QVBoxLayout(&root);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // The slot is made without a parent; adding it to the column makes it a child of root,
        // which then owns it along with the label.
        slot = updates.makeCardSlot(CorvaloBrand{"Pennwick", QColor(167, 44, 94), CorvaloBrand::Connection::offline,
                                                 QColor(217, 106, 150), std::nullopt});
        main = new QLabel("Notes");
        main->setAlignment(Qt::AlignCenter);
        main->setMinimumHeight(300);
        column->addWidget(slot);
        column->addWidget(main, 1);
        // The window counts as visible and is laid out, but nothing appears on the screen.
        root.setAttribute(Qt::WA_DontShowOnScreen);
        root.resize(720, 460);
        root.show();
        QCoreApplication::processEvents();
    }
};

TEST(AppUpdateCheckTest, AsksAtLaunchAndOnEveryActivation)
{
    testing::kitTestApp();
    QTemporaryDir dir;
    auto feed = std::make_shared<FakeFeed>();
    Clock clock;
    AppUpdateCheck updates({dir.filePath("Pennwick.conf"), QString("1.2"), false, feed, clock.function()});
    ASSERT_NE(updates.notifier(), nullptr);
    // Building the checker asks nothing; the first request comes from start.
    EXPECT_EQ(feed->fetches, 0);

    updates.start();
    EXPECT_EQ(feed->fetches, 1);
    becomeActive(); // while the first check runs
    EXPECT_EQ(feed->fetches, 1);
    feed->answer(Unexpected(UpdateFailure::unreachable));

    // The nanoseconds are divided down to seconds before the offset is added. After a failure the
    // next check is due an hour later: 3,599 seconds are too few, 3,600 are enough.
    clock.now = Instant::fromSeconds(kStart.nanoseconds / 1'000'000'000 + 3'599);
    becomeActive();
    EXPECT_EQ(feed->fetches, 1); // not yet due
    clock.now = Instant::fromSeconds(kStart.nanoseconds / 1'000'000'000 + 3'600);
    // The check is due by now, so this shows that losing the focus does not ask.
    becomeActive(Qt::ApplicationInactive);
    EXPECT_EQ(feed->fetches, 1);
    becomeActive();
    EXPECT_EQ(feed->fetches, 2);
    updates.start(); // a second start asks nothing more and connects nothing twice
    feed->answer(Unexpected(UpdateFailure::unreachable));
    // The hour runs again from the second attempt at 3,600 seconds, so 7,200 is the first moment
    // at which a third is due.
    clock.now = Instant::fromSeconds(kStart.nanoseconds / 1'000'000'000 + 2 * 3'600);
    becomeActive();
    EXPECT_EQ(feed->fetches, 3);
}

TEST(AppUpdateCheckTest, TheScreenshotModeHasNoCheckerCardOrRequest)
{
    testing::kitTestApp();
    QTemporaryDir dir;
    // A stored 9.0 is newer than 1.2 and would be worth offering, so an empty slot shows that the
    // file was not used. The temporary writes its value when it is destroyed at the end of the
    // statement.
    QSettings(dir.filePath("Pennwick.conf"), QSettings::IniFormat).setValue("CorvaloUpdatePublished", "9.0");
    auto feed = std::make_shared<FakeFeed>();
    AppUpdateCheck updates({dir.filePath("Pennwick.conf"), QString("1.2"), true, feed, {}});
    EXPECT_EQ(updates.notifier(), nullptr);
    updates.start();
    becomeActive();
    EXPECT_EQ(feed->fetches, 0);
    Window window(updates);
    EXPECT_EQ(window.slot->card(), nullptr);
    EXPECT_FALSE(window.slot->isVisible());
    // The hidden slot and its inset take no room, so the main view starts at the very top.
    EXPECT_EQ(window.main->y(), 0);
}

TEST(AppUpdateCheckTest, WithoutItsVersionTheApplicationNeverAsks)
{
    testing::kitTestApp();
    QTemporaryDir dir;
    auto feed = std::make_shared<FakeFeed>();
    // A missing version and one that does not count as valid must both keep quiet. The two
    // checkers share one feed, so a single count of zero covers both.
    for (const std::optional<QString>& version : {std::optional<QString>(), std::optional<QString>("1.2-beta")}) {
        AppUpdateCheck updates({dir.filePath("Pennwick.conf"), version, false, feed, {}});
        updates.start();
        becomeActive();
    }
    EXPECT_EQ(feed->fetches, 0);
}

// The whole way: the download site (a loopback HTTPS server trusted for this test only)
// publishes a newer version, the card shows above the main view, "Not now" removes it,
// and after a restart it stays away.
TEST(AppUpdateCheckTest, AnOfferFromTheSiteShowsAboveTheMainViewUntilSetAside)
{
    testing::kitTestApp();
    const testing::TestCertificates& certificates = testing::TestCertificates::shared();
    ASSERT_TRUE(certificates.problem.isEmpty()) << certificates.problem.toStdString();
    // Only this copy trusts the test's authority; the default configuration of the process stays
    // as it was.
    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    trusting.setCaCertificates({certificates.authority});
    testing::LoopbackServer site(&certificates);
    // The other application's 7.0 must be passed over: the card below has to name 1.3.
    site.script({{200, "OK", {}, R"({"format": 1, "apps": {"pennwick": "1.3", "other": "7.0"}})"}});
    const auto siteFeed = [&] { return std::make_shared<SiteUpdateFeed>(site.url(), FeedLimits{10s, 20s}, trusting); };

    QTemporaryDir dir;
    const QString settings = dir.filePath("Pennwick.conf");
    Clock clock;
    {
        AppUpdateCheck updates({settings, QString("1.2"), false, siteFeed(), clock.function()});
        // Declared after the checker, so the window and its slot are destroyed first, while the
        // notifier still exists.
        Window window(updates);
        EXPECT_EQ(window.slot->card(), nullptr);
        updates.start();
        ASSERT_TRUE(testing::waitUntil([&] { return window.slot->card() != nullptr; }, 20000));
        ASSERT_EQ(site.requests().size(), 1);
        EXPECT_EQ(site.requests()[0].target, QByteArray("/downloads/versions.json"));
        window.root.resize(720, 460);
        QCoreApplication::processEvents();

        UpdateCard* card = window.slot->card();
        EXPECT_EQ(card->title()->text(), QString("Version 1.3 is here"));
        EXPECT_EQ(card->update().download, UpdateChecker::downloadURL("pennwick"));
        const QRect cardInWindow(card->mapTo(&window.root, QPoint(0, 0)), card->size());
        EXPECT_EQ(cardInWindow.topLeft(), QPoint(16, 16));
        // QRect::right is the last column inside the rectangle: in a window 720 wide with an inset
        // of 16 it is 703, which is 720 - 17.
        EXPECT_EQ(cardInWindow.right(), window.root.width() - 17);
        // The row after bottom is the first one below the card, and the inset follows. A card 60
        // high has its bottom at 75, which puts the main view at 92.
        EXPECT_EQ(window.main->y(), cardInWindow.bottom() + 1 + 16);
        // When the variable names a file, a picture of the window is saved there; otherwise
        // nothing is written.
        if (const QByteArray shot = qgetenv("PENNWICK_UPDATE_CARD_SHOT"); !shot.isEmpty())
            window.root.grab().save(QString::fromLocal8Bit(shot));

        card->notNowButton()->click();
        EXPECT_EQ(window.slot->card(), nullptr);
        QCoreApplication::processEvents();
        // The card is gone at once, but the main view moves up only when the layout has run, hence
        // the events processed before this.
        EXPECT_EQ(window.main->y(), 0);
    }
    // Read through a separate QSettings after the first checker is gone, so the value must have
    // reached the file the next checkers open.
    EXPECT_EQ(QSettings(settings, QSettings::IniFormat).value("CorvaloUpdateSetAside").toString(), QString("1.3"));

    // A restart: the answer is fresh, so nothing is asked and nothing is offered.
    {
        AppUpdateCheck updates({settings, QString("1.2"), false, siteFeed(), clock.function()});
        Window window(updates);
        updates.start();
        QCoreApplication::processEvents();
        EXPECT_EQ(site.requests().size(), 1);
        EXPECT_EQ(window.slot->card(), nullptr);
    }
    // Fifteen days on the site is asked again; it still publishes the version set aside.
    clock.now = Instant::fromSeconds(kStart.nanoseconds / 1'000'000'000 + 15 * kDay);
    {
        AppUpdateCheck updates({settings, QString("1.2"), false, siteFeed(), clock.function()});
        Window window(updates);
        updates.start();
        // The server counts the request before the answer has been handled. Waiting for the check
        // to end as well keeps the missing card below from passing too early.
        ASSERT_TRUE(testing::waitUntil([&] { return site.requests().size() == 2 && !static_cast<UpdateChecker*>(updates.notifier())->isChecking(); }, 20000));
        EXPECT_EQ(window.slot->card(), nullptr);

        // A newer release is offered again.
        site.script({{200, "OK", {}, R"({"format": 1, "apps": {"pennwick": "1.3.1"}})"}});
        // Another fifteen days after the second request. This time the running checker is asked
        // through an activation, not through a restart.
        clock.now = Instant::fromSeconds(kStart.nanoseconds / 1'000'000'000 + 30 * kDay);
        becomeActive();
        ASSERT_TRUE(testing::waitUntil([&] { return window.slot->card() != nullptr; }, 20000));
        // Setting 1.3 aside silences that version alone; 1.3.1 is newer and shows again.
        EXPECT_EQ(window.slot->card()->update().version, QString("1.3.1"));
    }
}

} // namespace appUpdateCheckTest
} // namespace pennwick
