/*
 * Keeps the published settings values in step with the preference store and the login-item
 * service. The constructor's reload reads every value once. Each setter writes its store first and
 * then publishes the new value. Most plain switches go through the private store helper, keyed by
 * the constants below. The section and interval tables are static arrays built on first call and
 * returned by reference.
 */
#include "ui/presenters/SettingsModel.hpp"

#include "platform/text/Localization.hpp"
#include "scanners/privacy/PrivacyScanner.hpp"

namespace zentrel::ui {
namespace {

constexpr const char* kAutoScanEnabled = "autoScanEnabled";
constexpr const char* kAutoScanIntervalDays = "autoScanIntervalDays";
constexpr const char* kNotificationsEnabled = "notificationsEnabled";
constexpr const char* kAutoCleanEnabled = "autoCleanEnabled";
// These two keys come from the privacy scanner's options, so these switches and the scanner read
// the same stored entries.
constexpr const char* kIncludeTerminal = scanners::PrivacyScanner::ScanOptions::kIncludeTerminalHistoryKey;
constexpr const char* kIncludeClipboard = scanners::PrivacyScanner::ScanOptions::kIncludeClipboardKey;
constexpr const char* kEnergyDigestEnabled = "energyDigestEnabled";
constexpr const char* kFocusAutoCalmEnabled = "focusAutoCalmEnabled";
// This is the fallback interval when the stored one is not positive.
constexpr std::int64_t kDefaultIntervalDays = 7;

}  // namespace

const std::array<SettingsSectionInfo, 4>& settingsSections() {
    static const std::array<SettingsSectionInfo, 4> sections{{
        {SettingsSection::general, "general", N_("General"), "gear"},
        {SettingsSection::scanning, "scanning", N_("Scanning"), "magnifyingglass"},
        {SettingsSection::privacy, "privacy", N_("Privacy"), "eye.slash"},
        {SettingsSection::performance, "performance", N_("Performance"), "bolt.batteryblock"},
    }};
    return sections;
}

const std::array<IntervalChoice, 3>& autoScanIntervals() {
    static const std::array<IntervalChoice, 3> choices{{{N_("Daily"), 1}, {N_("Weekly"), 7}, {N_("Monthly"), 30}}};
    return choices;
}

SettingsModel::SettingsModel(Services services) : services_(std::move(services)) { reload(); }

void SettingsModel::reload() {
    const auto& defaults = services_.prefs.defaults();
    viewMode.set(services_.prefs.viewMode());
    loginItemOn.set(services_.loginItems.isRegistered());
    automaticUpdateChecks.set(services_.prefs.automaticUpdateChecksEnabled());
    autoScanEnabled.set(defaults.boolean(kAutoScanEnabled));
    const auto interval = defaults.integer(kAutoScanIntervalDays);
    // A stored 0 or -3 shows as 7 days, and a stored 30 shows as 30. Nothing is written back.
    autoScanIntervalDays.set(interval > 0 ? interval : kDefaultIntervalDays);
    notificationsEnabled.set(defaults.boolean(kNotificationsEnabled));
    autoCleanEnabled.set(defaults.boolean(kAutoCleanEnabled));
    includeTerminal.set(defaults.boolean(kIncludeTerminal));
    includeClipboard.set(defaults.boolean(kIncludeClipboard));
    energyDigestEnabled.set(services_.prefs.energyDigestEnabled());
    focusAutoCalmEnabled.set(defaults.boolean(kFocusAutoCalmEnabled));
}

void SettingsModel::setViewMode(model::ViewMode mode) {
    services_.prefs.setViewMode(mode);
    viewMode.set(mode);
}

void SettingsModel::setLaunchAtLogin(bool wanted) {
    // After the call the switch shows what the service reports, not the wanted value.
    const auto error = model::UserPreferences::setLaunchAtLogin(services_.loginItems, wanted);
    const bool registered = services_.loginItems.isRegistered();
    loginItemOn.set(registered);
    // There are three outcomes. If the state matches the wish, any earlier problem is cleared. If
    // it does not match and an error came back, that error goes into a turn-on or turn-off
    // message. If it does not match and no error came back, the message says the entry did not
    // change.
    if (registered == wanted) {
        loginItemProblem.set(std::nullopt);
    } else if (error) {
        loginItemProblem.set(platform::localizedFormat(
            wanted ? "Could not turn on start at login: %@" : N_("Could not turn off start at login: %@"), {*error}));
    } else {
        loginItemProblem.set(platform::localized("The autostart entry did not change."));
    }
}

void SettingsModel::setAutomaticUpdateChecks(bool enabled) {
    services_.prefs.setAutomaticUpdateChecksEnabled(enabled);
    automaticUpdateChecks.set(enabled);
}

void SettingsModel::setAutoScanEnabled(bool enabled) { store(autoScanEnabled, kAutoScanEnabled, enabled); }

void SettingsModel::setAutoScanIntervalDays(std::int64_t days) {
    // The given days are written as they are, without the positive check that reload applies. A
    // non-positive value stored here reads back as 7 on the next reload.
    services_.prefs.defaults().setInteger(kAutoScanIntervalDays, days);
    autoScanIntervalDays.set(days);
}

void SettingsModel::setNotificationsEnabled(bool enabled) {
    store(notificationsEnabled, kNotificationsEnabled, enabled);
    // Permission is asked only when turning on, and only if a callback was supplied. Turning off
    // asks nothing.
    if (enabled && services_.requestNotificationAuthorization) services_.requestNotificationAuthorization();
}

void SettingsModel::setAutoCleanEnabled(bool enabled) { store(autoCleanEnabled, kAutoCleanEnabled, enabled); }

void SettingsModel::setIncludeTerminal(bool include) { store(includeTerminal, kIncludeTerminal, include); }

void SettingsModel::setIncludeClipboard(bool include) { store(includeClipboard, kIncludeClipboard, include); }

void SettingsModel::clearMediaFingerprints() {
    // Does nothing when no callback was supplied.
    if (services_.clearMediaFingerprints) services_.clearMediaFingerprints();
}

void SettingsModel::setEnergyDigestEnabled(bool enabled) {
    store(energyDigestEnabled, kEnergyDigestEnabled, enabled);
}

void SettingsModel::setFocusAutoCalmEnabled(bool enabled) {
    store(focusAutoCalmEnabled, kFocusAutoCalmEnabled, enabled);
}

// The store is written before the value is published, so a listener reacting to the change finds
// the stored value already there.
void SettingsModel::store(platform::Published<bool>& value, const char* key, bool newValue) {
    services_.prefs.defaults().setBool(key, newValue);
    value.set(newValue);
}

}  // namespace zentrel::ui
