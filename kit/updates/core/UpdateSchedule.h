#pragma once

#include "core/text/Instant.h"

namespace pennwick {

// When the download site may be asked again: 15 days after it answered, one hour after
// an attempt that did not reach it. A clock set back (now before the last attempt)
// makes a check due at once rather than silencing checks until it catches up.
struct UpdateSchedule {
    static constexpr double answeredInterval = 1'296'000.0;  // seconds: 15 days
    static constexpr double failedInterval = 3'600.0;        // seconds: 1 hour

    struct Last {
        enum class Kind { answered, failed, never };
        Kind kind = Kind::never;
        Instant at;  // meaningful unless never

        static Last answeredAt(Instant at) { return {Kind::answered, at}; }
        static Last failedAt(Instant at) { return {Kind::failed, at}; }
        static Last never() { return {}; }

        friend bool operator==(const Last& a, const Last& b)
        {
            return a.kind == b.kind && (a.kind == Kind::never || a.at == b.at);
        }
    };

    static bool isDue(const Last& last, Instant now);
};

}  // namespace pennwick
