/*
 * Decides, before the toolkit starts, whether an X display can be opened. When it cannot, it
 * returns a localized reason plus a pointer to the command-line tool.
 */
#include "app/shell/DisplayCheck.hpp"

#include "platform/text/Localization.hpp"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace zentrel::app {
namespace {

std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

}  // namespace

std::optional<std::string> missingDisplay(std::span<const std::string> arguments) {
    if (std::ranges::any_of(arguments, [](const std::string& a) { return a == "-platform" || a == "-display"; }))
        return std::nullopt;
    const auto platform = environment("QT_QPA_PLATFORM");
    // Any other platform plugin, such as offscreen, is not checked; an empty value falls through
    // to the next test.
    if (!platform.empty() && !platform.starts_with("xcb") && !platform.starts_with("wayland")) return std::nullopt;
    // With WAYLAND_DISPLAY set, only an explicit xcb choice goes on to test X.
    if (!environment("WAYLAND_DISPLAY").empty() && !platform.starts_with("xcb")) return std::nullopt;
    // XOpenDisplay(nullptr) opens the display that DISPLAY names; a successful test connection is
    // closed at once.
    const auto display = environment("DISPLAY");
    std::string problem;
    if (display.empty()) {
        problem = platform::localized("there is no display to show the window on (DISPLAY is not set)");
    } else if (Display* connection = ::XOpenDisplay(nullptr)) {
        ::XCloseDisplay(connection);
        return std::nullopt;
    } else {
        problem = platform::localizedFormat("the display %@ does not answer", {std::string(display)});
    }
    return problem + "\n" +
           platform::localized("The command-line tool works without one: zentrel-cli scan, zentrel-cli clean, "
                               "zentrel-cli status (zentrel-cli --help lists them all).");
}

}  // namespace zentrel::app
