#pragma once
// A moment the settings keep as seconds since 1970 (the last scan's, the
// last clean's). A value that is no moment this program could have stored
// reads as missing, as an undecodable one does: not above 0 (never),
// before 2001, or more than a day after now (a clock set back a little is
// allowed for).

#include "platform/text/Date.hpp"

#include <optional>

namespace zentrel::model {

[[nodiscard]] std::optional<platform::Date> storedMoment(double secondsSince1970, platform::Date now);

}  // namespace zentrel::model
