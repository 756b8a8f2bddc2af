#pragma once
// What a startup folder's desktop entry says of itself: its "Name", and
// whether it switches its program off. A user stops one of the system's
// startup programs with a copy of its entry that says "Hidden=true" (or
// GNOME's "X-GNOME-Autostart-enabled=false"); such an entry starts nothing.

#include <optional>
#include <string>
#include <string_view>

namespace zentrel::engine {

struct AutostartEntry {
    std::optional<std::string> name;
    bool switchedOff = false;

    // The keys of the "[Desktop Entry]" group of `text`.
    [[nodiscard]] static AutostartEntry parse(std::string_view text);
};

}  // namespace zentrel::engine
