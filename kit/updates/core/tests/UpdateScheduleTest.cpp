/*
 * Tests the rules for when a check is due and which version to offer, apart from any feed or
 * stored settings. One table of last outcomes and current dates drives UpdateSchedule::isDue,
 * another of published, running and set-aside versions drives UpdateOffer::offer, and the last
 * test looks at the form of the downloads address. Dates are offsets from one fixed instant, so no
 * result depends on the real clock.
 */
#include "kit/updates/core/DownloadSite.h"
#include "kit/updates/core/UpdateOffer.h"
#include "kit/updates/core/UpdateSchedule.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>

using namespace pennwick;

namespace {
using Last = UpdateSchedule::Last;
const Instant d = Instant::fromSeconds(1'800'000'000);
Instant at(std::int64_t secondsFromD) { return d + Duration::fromSeconds(secondsFromD); }
}  // namespace

TEST(UpdateSchedule, IsDueOutsideTheQuietWindow)
{
    struct Case { Last last; Instant now; bool due; const char* what; };
    // The quiet window includes its start but not its end: 1,296,000 s (15 days of 86,400 s) after
    // an answer, 3,600 s after a failure. A current date before the stored one lies outside it
    // too, so a clock set back makes a check due instead of holding checks off until it catches
    // up.
    const Case cases[] = {
        {Last::never(), d, true, "never, any date"},
        {Last::never(), Instant{std::numeric_limits<std::int64_t>::min()}, true, "never, earliest date"},
        {Last::answeredAt(d), d, false, "answered, at d"},
        {Last::answeredAt(d), at(1'296'000 - 1), false, "answered, 1 s before the end"},
        {Last::answeredAt(d), at(1'296'000), true, "answered, at the end"},
        {Last::answeredAt(d), at(14 * 86'400), false, "answered, 14 days later"},
        {Last::answeredAt(d), at(-1), true, "answered, clock set back"},
        {Last::answeredAt(d), d + Duration::fromMilliseconds(1'296'000'000) - Duration{1}, false, "answered, 1 ns before"},
        {Last::failedAt(d), at(3'599), false, "failed, 1 s before the end"},
        {Last::failedAt(d), at(3'600), true, "failed, at the end"},
        {Last::failedAt(d), d, false, "failed, at d"},
        {Last::failedAt(d), at(-1), true, "failed, clock set back"},
        // Far-apart dates must not overflow into "not due".
        {Last::answeredAt(Instant{std::numeric_limits<std::int64_t>::min()}),
         Instant{std::numeric_limits<std::int64_t>::max()}, true, "answered, earliest stored date"},
        {Last::answeredAt(Instant{std::numeric_limits<std::int64_t>::max()}), d, true, "answered, latest stored date"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpdateSchedule::isDue(c.last, c.now), c.due) << c.what;
}

TEST(UpdateSchedule, LastEquality)
{
    EXPECT_EQ(Last::never(), Last::never());
    EXPECT_EQ(Last::answeredAt(d), Last::answeredAt(d));
    EXPECT_NE(Last::answeredAt(d), Last::answeredAt(at(1)));
    EXPECT_NE(Last::answeredAt(d), Last::failedAt(d));
    // The kind of outcome counts as well as the date, so a failure at the default Instant still
    // differs from never.
    EXPECT_NE(Last::never(), Last::failedAt(Instant{}));
}

TEST(UpdateOffer, OffersOnlyWhatIsNewerThanRunningAndSetAside)
{
    // Null gives no version, so a row can leave out the published or the set-aside one.
    const auto v = [](const char16_t* t) -> std::optional<AppVersion> {
        if (!t)
            return std::nullopt;
        return AppVersion::parse(QString::fromUtf16(t));
    };
    struct Case { const char16_t* published; const char16_t* current; const char16_t* setAside; const char16_t* offered; };
    // An offer must be newer than both the running and the set-aside version, compared number by
    // number, so 1.10 is above 1.9. Setting aside 1.4 holds back 1.3 as well, while 1.3.1 gets
    // past a set-aside 1.3.
    const Case cases[] = {
        {nullptr, u"1.2", nullptr, nullptr},
        {u"1.2.0", u"1.2", nullptr, nullptr},
        {u"1.1", u"1.2", nullptr, nullptr},
        {u"1.9", u"1.10", nullptr, nullptr},
        {u"1.3", u"1.2", nullptr, u"1.3"},
        {u"1.3", u"1.2", u"1.3.0", nullptr},
        {u"1.3", u"1.2", u"1.4", nullptr},
        {u"1.3", u"1.2", u"1.2", u"1.3"},
        {u"1.3.1", u"1.2", u"1.3", u"1.3.1"},
        {u"1.10", u"1.9", u"1.9.9", u"1.10"},
    };
    for (const auto& c : cases) {
        // The running version is dereferenced, so each row must give one that parses.
        const auto offered = UpdateOffer::offer(v(c.published), *v(c.current), v(c.setAside));
        const auto label = QString::fromUtf16(c.published ? c.published : u"-").toStdString() + " over "
            + QString::fromUtf16(c.current).toStdString();
        ASSERT_EQ(offered.has_value(), c.offered != nullptr) << label;
        if (offered) {  // the site's own text, not the set-aside or running one
            EXPECT_EQ(offered->description(), QString::fromUtf16(c.offered)) << label;
        }
    }
}

TEST(DownloadSite, IsAnHttpsDownloadsFolder)
{
    const QUrl folder = downloadsFolder();
    EXPECT_TRUE(folder.isValid());
    EXPECT_EQ(folder.scheme(), u"https");
    EXPECT_FALSE(folder.host().isEmpty());
    // The final slash matters: QUrl::resolved replaces what follows the last slash, so without it
    // a file name would take the place of "downloads".
    EXPECT_TRUE(folder.path().endsWith(u"/downloads/"));
}
