#pragma once
// Whether the user asked the desktop for less motion. The app reads the
// desktop's setting away from the window's thread and sets it here; the
// backdrop, the cards' hover lift and the section reveals take their default
// from it.

namespace zentrel::ui {

[[nodiscard]] bool reducedMotion();
// Main thread: the backdrops shown already follow it too.
void setReducedMotion(bool reduce);

}  // namespace zentrel::ui
