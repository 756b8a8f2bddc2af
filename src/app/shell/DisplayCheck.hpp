#pragma once
// Whether the window can open at all, asked before the toolkit tries (which
// aborts the process where there is no display).

#include <optional>
#include <span>
#include <string>

namespace zentrel::app {

// Why no window can open here (no display named, or the X server named does
// not answer), localized; none when one can, or when the toolkit is sent
// elsewhere by QT_QPA_PLATFORM or its own -platform or -display.
[[nodiscard]] std::optional<std::string> missingDisplay(std::span<const std::string> arguments);

}  // namespace zentrel::app
