#pragma once
// What switching typing on and off does to the desktop's input-source lists:
// the engine is added as ibus-setup and GNOME Settings add one (last of the
// preload engines and of GNOME's sources) and put first in IBus's engine
// order, which IBus's panel follows at its start; switching off writes back
// the lists as they were before, kept meanwhile in the app's settings.

#include "platform/input/InputSourceSettings.hpp"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

namespace zentrel::typing::InputSourceChoice {

[[nodiscard]] platform::InputSourceLists withEngine(platform::InputSourceLists lists, const std::string& engine);
// Where no lists from before were kept (an older switch-on): the engine taken out of each.
[[nodiscard]] platform::InputSourceLists withoutEngine(platform::InputSourceLists lists, const std::string& engine);
// The engine IBus's panel starts with for these lists: the first of the
// order among the preload engines, else the first preload engine, else the
// plain US keyboard.
[[nodiscard]] std::string firstEngine(const platform::InputSourceLists& lists);

[[nodiscard]] nlohmann::json toJson(const platform::InputSourceLists& lists);
// None for data that is not such lists.
[[nodiscard]] std::optional<platform::InputSourceLists> fromJson(const nlohmann::json& json);

}  // namespace zentrel::typing::InputSourceChoice
