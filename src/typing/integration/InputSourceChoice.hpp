#pragma once
// What switching typing on and off does to the desktop's input-source lists:
// the engine is added as ibus-setup and GNOME Settings add one (last of the
// preload engines and of GNOME's sources) and put first in IBus's engine
// order, which IBus's panel follows at its start; switching off takes it out
// of each list again and leaves every other entry as it is then.

#include "platform/input/InputSourceSettings.hpp"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

namespace zentrel::typing::InputSourceChoice {

// One flag for each list: which of them hold the engine, or which a switch-on added it to.
struct ListFlags {
    bool preloadEngines = false;
    bool enginesOrder = false;
    bool desktopSources = false;
    bool operator==(const ListFlags&) const = default;
    [[nodiscard]] static constexpr ListFlags all() { return {true, true, true}; }
    [[nodiscard]] bool any() const { return preloadEngines || enginesOrder || desktopSources; }
    [[nodiscard]] ListFlags operator|(const ListFlags& other) const {
        return {preloadEngines || other.preloadEngines, enginesOrder || other.enginesOrder,
                desktopSources || other.desktopSources};
    }
};

[[nodiscard]] platform::InputSourceLists withEngine(platform::InputSourceLists lists, const std::string& engine);
// Out of the lists named in `from` only.
[[nodiscard]] platform::InputSourceLists withoutEngine(platform::InputSourceLists lists, const std::string& engine,
                                                       ListFlags from = ListFlags::all());
// The lists `withEngine` would add the engine to: those that do not hold it.
[[nodiscard]] ListFlags listsWithout(const platform::InputSourceLists& lists, const std::string& engine);
// Among the preload engines, or among GNOME's input sources where it keeps them.
[[nodiscard]] bool holdsEngine(const platform::InputSourceLists& lists, const std::string& engine);
// The engine IBus's panel starts with for these lists, `except` left out:
// the first of the order among the preload engines, else the first preload
// engine, else the plain US keyboard.
[[nodiscard]] std::string firstEngine(const platform::InputSourceLists& lists, const std::string& except);

// The lists an older version kept while typing was on; none for data that is not such lists.
[[nodiscard]] std::optional<platform::InputSourceLists> fromJson(const nlohmann::json& json);

}  // namespace zentrel::typing::InputSourceChoice
