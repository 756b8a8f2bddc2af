/*
 * Follows the desktop's colour scheme. The palette found at start is kept, and a dark style and
 * palette are applied only when the desktop asks for dark while that palette is light. Turning
 * back to light restores the kept palette.
 */
#include "app/shell/DesktopAppearance.hpp"

#include "platform/desktop/DesktopInterfaceSettings.hpp"
#include "ui/design/AppPalette.hpp"
#include "ui/design/DarkAppStyle.hpp"
#include "ui/design/DesignTokens.hpp"

#include <QApplication>

namespace zentrel::app {

DesktopAppearance::DesktopAppearance() : desktopPalette_(QApplication::palette()) {
    apply();
    watch_ = std::make_unique<platform::InterfaceSettingWatch>("color-scheme", [this] { apply(); });
}

DesktopAppearance::~DesktopAppearance() = default;

void DesktopAppearance::apply() {
    const bool wantsDark = platform::desktopPrefersDark();
    // A dark starting palette is left in place, since ownDark_ then stays false.
    if (wantsDark && !ownDark_ && ui::appearanceOf(desktopPalette_) == ui::Appearance::light) {
        QApplication::setStyle(new ui::DarkAppStyle);
        QApplication::setPalette(ui::darkAppPalette());
        ownDark_ = true;
    } else if (!wantsDark && ownDark_) {
        QApplication::setPalette(desktopPalette_);
        ownDark_ = false;
    }
}

}  // namespace zentrel::app
