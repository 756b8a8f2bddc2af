#pragma once
// Leaving when the display goes away. The toolkit ends the process by exit()
// once its connection to the X server breaks, and the static objects that
// exit() destroys are still used by the workers: on the toolkit's warning,
// `stopWork` runs and the process ends as a quit does, at once and with 0.

#include <functional>

namespace zentrel::app {

void leaveWhenDisplayIsLost(std::function<void()> stopWork);

}  // namespace zentrel::app
