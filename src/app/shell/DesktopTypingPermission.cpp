/*
 * Answers whether typing can work on this desktop, and sets it up, in one of two ways chosen by
 * kind. A key tap depends on the accessibility permission; any other kind depends on the input
 * method being installed. observe follows whichever value granted reads.
 */
#include "app/shell/DesktopTypingPermission.hpp"

#include "platform/text/Warnings.hpp"

namespace zentrel::app {

DesktopTypingPermission::DesktopTypingPermission(services::PermissionsManager& permissions,
                                                 platform::AccessibilityTrust& trust, typing::VietIMEManager& typing,
                                                 Kind kind)
    : permissions_(permissions),
      trust_(trust),
      typing_(typing),
      kind_(kind) {}

bool DesktopTypingPermission::granted() const {
    return kind_ == Kind::keyTap ? permissions_.accessibility() : typing_.imkitInstalled();
}

void DesktopTypingPermission::setUp() {
    if (kind_ == Kind::keyTap) {
        // Nothing on this desktop grants the X extensions: check them again, and say what is missing.
        services::requestAccessibilityTrust(trust_);
        permissions_.refreshAccessibility();
        return;
    }
    // Installs the input method and only logs the outcome, either that IBus gave no answer or the
    // reason it is unavailable; success logs nothing.
    typing_.setUpInputMethod([](std::optional<typing::IBusEngineSettings::Availability> availability) {
        if (!availability) {
            platform::warn("IBus did not answer while the input method was installed");
        } else if (const auto* unavailable = std::get_if<typing::IBusEngineSettings::Unavailable>(&*availability)) {
            platform::warn(unavailable->description());
        }
    });
}

platform::Subscription DesktopTypingPermission::observe(std::function<void()> changed) {
    // The callback drops the new value; callers read it again through granted.
    if (kind_ == Kind::keyTap) return permissions_.accessibility.observe([changed](const bool&) { changed(); });
    return typing_.imkitInstalled.observe([changed](const bool&) { changed(); });
}

}  // namespace zentrel::app
