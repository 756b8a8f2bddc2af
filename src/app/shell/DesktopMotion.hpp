#pragma once
// The desktop's wish for less motion (GNOME's enable-animations turned off),
// read on a thread of its own, since the settings service may be slow to
// answer, and handed to the screens on the window's thread once known. Until
// then the screens move as they would by default.

#include <QObject>

#include <thread>

namespace zentrel::app {

class DesktopMotion final : public QObject {
public:
    DesktopMotion();
    // Waits for the reading, which a settings service answers at once or not at all.
    ~DesktopMotion() override;

private:
    std::thread reading_;
};

}  // namespace zentrel::app
