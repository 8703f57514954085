#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QTimeZone>

#include <compare>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

namespace pennwick {

// A point in time to the nanosecond, as file systems record them. QDateTime keeps only
// milliseconds, which would hide two saves within one millisecond.
struct Instant {
    std::int64_t nanoseconds = 0;  // since 1970-01-01 00:00 UTC

    static constexpr Instant fromNanoseconds(std::int64_t ns) { return Instant{ns}; }
    static constexpr Instant fromSeconds(std::int64_t s) { return Instant{s * 1'000'000'000}; }
    // None for an invalid date and for one that 64 bits of nanoseconds cannot hold (about
    // 292 years either side of 1970): a file dated in 2300 must not wrap into the past.
    static std::optional<Instant> fromDateTime(const QDateTime& t)
    {
        if (!t.isValid())
            return std::nullopt;
        const qint64 ms = t.toMSecsSinceEpoch();
        constexpr qint64 limit = std::numeric_limits<std::int64_t>::max() / 1'000'000;
        if (ms > limit || ms < -limit)
            return std::nullopt;
        return Instant{ms * 1'000'000};
    }
    QDateTime toDateTime() const
    {
        // Floor, so an instant before 1970 still lands in its own millisecond.
        std::int64_t ms = nanoseconds / 1'000'000;
        if (nanoseconds % 1'000'000 < 0)
            --ms;
        return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
    }

    friend constexpr auto operator<=>(const Instant&, const Instant&) = default;
    std::size_t hash() const { return std::hash<std::int64_t>{}(nanoseconds); }
};

// A span of time to the nanosecond; durations compare exactly.
struct Duration {
    std::int64_t nanoseconds = 0;
    static constexpr Duration fromMilliseconds(std::int64_t ms) { return Duration{ms * 1'000'000}; }
    static constexpr Duration fromSeconds(std::int64_t s) { return Duration{s * 1'000'000'000}; }
    friend constexpr auto operator<=>(const Duration&, const Duration&) = default;
};

constexpr Instant operator+(Instant t, Duration d) { return Instant{t.nanoseconds + d.nanoseconds}; }
constexpr Instant operator-(Instant t, Duration d) { return Instant{t.nanoseconds - d.nanoseconds}; }
constexpr Duration operator-(Instant a, Instant b) { return Duration{a.nanoseconds - b.nanoseconds}; }

}  // namespace pennwick

template <>
struct std::hash<pennwick::Instant> {
    std::size_t operator()(const pennwick::Instant& v) const noexcept { return v.hash(); }
};
