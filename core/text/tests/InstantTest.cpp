/*
 * Checks the conversion from QDateTime to a signed 64-bit count of nanoseconds since the epoch at
 * both ends of its range, and back again for the times that fit.
 */
#include "core/text/Instant.h"

#include <gtest/gtest.h>

#include <limits>

using namespace pennwick;

TEST(Instant, FromDateTimeRefusesDatesBeyondSixtyFourBitsOfNanoseconds)
{
    // The division truncates to 9223372036854, so this many milliseconds still fit as nanoseconds,
    // while one more, 9223372036855000000, exceeds the maximum of 9223372036854775807. The negated
    // values fall on either side of the minimum likewise.
    constexpr std::int64_t lastMillisecond = std::numeric_limits<std::int64_t>::max() / 1'000'000;
    struct Case {
        QDateTime time;
        std::optional<std::int64_t> nanoseconds;
    };
    const Case cases[] = {
        {QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc()), 0},
        {QDateTime::fromMSecsSinceEpoch(-1, QTimeZone::utc()), -1'000'000},
        {QDateTime::fromMSecsSinceEpoch(lastMillisecond, QTimeZone::utc()), lastMillisecond * 1'000'000},
        {QDateTime::fromMSecsSinceEpoch(-lastMillisecond, QTimeZone::utc()), -lastMillisecond * 1'000'000},
        {QDateTime::fromMSecsSinceEpoch(lastMillisecond + 1, QTimeZone::utc()), std::nullopt},
        {QDateTime::fromMSecsSinceEpoch(-lastMillisecond - 1, QTimeZone::utc()), std::nullopt},
        {QDateTime(QDate(2300, 1, 1), QTime(0, 0), QTimeZone::utc()), std::nullopt},
        {QDateTime(QDate(1600, 1, 1), QTime(0, 0), QTimeZone::utc()), std::nullopt},
        {QDateTime(), std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Instant> instant = Instant::fromDateTime(c.time);
        // A mismatch ends the test here, so the expected count below is read only when there is
        // one.
        ASSERT_EQ(instant.has_value(), c.nanoseconds.has_value()) << c.time.toString(Qt::ISODateWithMs).toStdString();
        if (instant) {
            EXPECT_EQ(instant->nanoseconds, *c.nanoseconds);
            // QDateTime holds whole milliseconds, so the way back can be compared exactly.
            EXPECT_EQ(instant->toDateTime(), c.time);
        }
    }
}
