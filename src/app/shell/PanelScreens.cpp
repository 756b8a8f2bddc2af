/*
 * Builds the screens that the main window and the settings window show outside the scanning
 * content: onboarding, the Full Disk Access screen, settings pages and the settings window itself.
 * The constructor wires one shared settings model to the preferences, the login items, the
 * notification request and a job that deletes the duplicate-scan stores. Each screen made here
 * reads the shared services by reference, so those services must outlive this object. The settings
 * window is made on first use and then reused.
 */
#include "app/shell/PanelScreens.hpp"

#include "platform/input/X11Session.hpp"
#include "scanners/duplicates/ContentDigestStore.hpp"
#include "scanners/duplicates/MediaFingerprintStore.hpp"
#include "ui/panels/OnboardingView.hpp"
#include "ui/panels/PermissionView.hpp"

#include <QCoreApplication>
#include <QLocale>
#include <QUrl>

namespace zentrel::app {
namespace {

// The system locale's interface languages, in its order of preference, handed to onboarding.
std::vector<std::string> preferredLanguages() {
    std::vector<std::string> languages;
    for (const auto& language : QLocale::system().uiLanguages()) languages.push_back(language.toStdString());
    return languages;
}

}  // namespace

// The typing permission's kind is fixed once here: on a Wayland session typing goes through an
// input method, on any other session through a key tap.
PanelScreens::PanelScreens(AppServices& services, std::function<void()> finishOnboarding)
    : services_(services),
      finishOnboarding_(std::move(finishOnboarding)),
      loginItems_(services.layout.configHome, QCoreApplication::applicationFilePath().toStdString()),
      typingPermission_(*services.permissions, services.accessibilityTrust, *services.typing,
                        platform::x11::isWaylandSession() ? ui::TypingPermission::Kind::inputMethod
                                                          : ui::TypingPermission::Kind::keyTap),
      settings_({services.prefs, loginItems_,
                 [&services] {
                     services.notificationAuthorization.requestAuthorization({.alert = true, .sound = true},
                                                                             [](bool, const auto&) {});
                 },
                 // On the engine's executor: after a duplicate scan that is running, which would keep them again.
                 [&services] {
                     // The table is copied into the job, so the job needs nothing of this object
                     // when it runs. A failed removal of either store is ignored.
                     services.engine.executor().submit([table = services.table] {
                         (void)scanners::removeMediaFingerprintStore(scanners::mediaFingerprintStorePath(table));
                         (void)scanners::removeFileRecordStore(scanners::contentDigestStorePath(table));
                     });
                 }}) {}

PanelScreens::~PanelScreens() = default;

QWidget* PanelScreens::makeOnboarding() {
    auto* onboarding = new ui::OnboardingView({*services_.permissions, typingPermission_, finishOnboarding_,
                                               [this] { services_.launchTiming.recordFirstInteractiveFrame(); },
                                               preferredLanguages(), services_.scanViewModel->categories()});
    return onboarding;
}

QWidget* PanelScreens::makeFullDiskAccessScreen() {
    auto* screen = new ui::PermissionView(
        {*services_.permissions, services_.main, services_.applicationDidBecomeActive,
         // Access on this desktop is the home folder's own permissions: show the folder.
         [this] { services_.settingsPages.open(QUrl::fromLocalFile(QString::fromStdString(services_.layout.home.string()))
                                                   .toString()
                                                   .toStdString()); },
         [this] { services_.launchTiming.recordFirstInteractiveFrame(); }});
    return screen;
}

QWidget* PanelScreens::makeSettingsPage(QWidget* parent) { return new ui::SettingsContentView(settings_, parent); }

void PanelScreens::showSettingsWindow(const QWidget* over) {
    // Made on the first call and kept, so later calls bring the same window forward over `over`.
    if (!window_) window_ = std::make_unique<ui::SettingsView>(settings_);
    window_->present(over);
}

}  // namespace zentrel::app
