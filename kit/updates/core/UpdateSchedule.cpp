#include "kit/updates/core/UpdateSchedule.h"

#include <cstdint>

namespace pennwick {

bool UpdateSchedule::isDue(const Last& last, Instant now)
{
    if (last.kind == Last::Kind::never)
        return true;
    if (now < last.at)
        return true;
    const double interval = last.kind == Last::Kind::answered ? answeredInterval : failedInterval;
    // The difference of two instants can exceed the signed range (a stored date far in
    // the past); as an unsigned count it is exact, because now is not before last.at.
    const std::uint64_t elapsed = static_cast<std::uint64_t>(now.nanoseconds) - static_cast<std::uint64_t>(last.at.nanoseconds);
    const auto window = static_cast<std::uint64_t>(interval * 1e9);
    return elapsed >= window;
}

}  // namespace pennwick
