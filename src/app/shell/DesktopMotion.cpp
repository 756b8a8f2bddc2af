#include "app/shell/DesktopMotion.hpp"

#include "platform/desktop/DesktopInterfaceSettings.hpp"
#include "ui/design/MotionPreference.hpp"

namespace zentrel::app {

DesktopMotion::DesktopMotion() {
    reading_ = std::thread([this] {
        const bool reduce = platform::desktopPrefersReducedMotion();
        // Queued to this object: dropped when it is gone first.
        QMetaObject::invokeMethod(this, [reduce] { ui::setReducedMotion(reduce); }, Qt::QueuedConnection);
    });
}

DesktopMotion::~DesktopMotion() {
    if (reading_.joinable()) reading_.join();
}

}  // namespace zentrel::app
