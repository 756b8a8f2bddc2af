/*
 * Applies the bounds its header gives: a moment is kept only when it is finite, no earlier than
 * kEarliest and no later than now plus kClockSlack, which is one day in seconds.
 */
#include "model/StoredMoment.hpp"

#include <cmath>

namespace zentrel::model {

std::optional<platform::Date> storedMoment(double secondsSince1970, platform::Date now) {
    constexpr double kEarliest = 978'307'200;  // 2001-01-01
    constexpr double kClockSlack = 86'400;
    if (!std::isfinite(secondsSince1970) || secondsSince1970 < kEarliest ||
        secondsSince1970 > now.timeIntervalSince1970() + kClockSlack)
        return std::nullopt;
    return platform::Date::fromTimeIntervalSince1970(secondsSince1970);
}

}  // namespace zentrel::model
