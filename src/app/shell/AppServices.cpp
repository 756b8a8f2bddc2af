/*
 * Builds and wires the program's long-lived services, and tears them down in a set order. The
 * constructor makes the members in declaration order and attaches clean services and scanners to
 * the engine. It then makes the objects that take earlier ones by reference: the scan view model,
 * the permissions manager, the typing manager and its two watchers. stopWork cancels both task
 * pools within one time limit, the destructor joins them, and the updater is made on the first
 * call to updater().
 */
#include "app/shell/AppServices.hpp"

#include "engine/AllCategoryScanners.hpp"
#include "engine/clean/PlaceGuard.hpp"
#include "platform/input/X11FrontmostApplication.hpp"
#include "platform/input/X11Session.hpp"
#include "platform/processes/ProcessNames.hpp"
#include "platform/text/Localization.hpp"
#include "scanners/privacy/ClipboardInsight.hpp"
#include "services/apps/AppBundleInfo.hpp"

#include <QCoreApplication>

#include <cstdlib>

#include <unistd.h>

namespace zentrel::app {
namespace {

// The program's own arguments, program name first as Qt gives them, become the command the
// application launcher runs.
std::vector<std::string> relaunchCommand() {
    const auto arguments = QCoreApplication::arguments();
    std::vector<std::string> command;
    for (const auto& argument : arguments) command.push_back(argument.toStdString());
    return command;
}

// Where the session is Wayland, no application can be known to be in front.
services::ActiveProcessTracker activeProcessTracker(platform::Executor& pool) {
    if (platform::x11::isWaylandSession()) return {};
    // Held by shared_ptr so every copy of the closure keeps the one X11 source alive; each query
    // reads the front application anew and gives no ID when there is none.
    auto frontmost = std::make_shared<platform::x11::X11FrontmostApplication>();
    return {[frontmost]() -> std::optional<std::int32_t> {
                const auto application = frontmost->current();
                if (!application) return std::nullopt;
                return static_cast<std::int32_t>(application->processID);
            },
            pool};
}

}  // namespace

// Members are built in the header's declaration order, which this list follows, so each may be
// handed only members declared above it; objects needing later ones are made in the body.
AppServices::AppServices(QObject& context, platform::HostLayout hostLayout, platform::HostPlatform hostPlatform,
                         services::UpdateUserDriver& updateDriver)
    : layout(std::move(hostLayout)),
      table(platform::HostTable::ofUser(hostPlatform, layout, platform::PosixFileSystem::shared())),
      journal(scanners::SweepJournal::placesFor(table),
              [guard = engine::PlaceGuard(platform::PosixFileSystem::shared(), table)](const std::string& path) {
                  // The guard is built once and owned by the closure; for a path, the journal gets
                  // the guard's refusal of removing an entry there.
                  return guard.refusalOfPlace(path, engine::PlaceGuard::Use::removeEntry);
              }),
      main(context),
      fileSystem(platform::PosixFileSystem::shared()),
      bus(platform::SessionBus::fromEnvironment()),
      standardDefaults(layout.defaultsFile(platform::kStandardSuite)),
      launchTiming(platform::SystemClock::shared(), standardDefaults, layout.ownDataFolder()),
      appGroupDefaults(layout.defaultsFile(platform::kAppGroupSuite)),
      sharedState(&appGroupDefaults, standardDefaults),
      prefs(standardDefaults, platform::SystemClock::shared(), sharedState,
            platform::Localization::shared().language()),
      cleanLedger(engine::CleanLedger::fileBeside(layout.defaultsFile(platform::kStandardSuite))),
      engine(fileSystem, pool, main, platform::Localization::shared().language()),
      cookieStore(fileSystem, table),
      cleanServices{fileSystem, journal, cookieStore, clipboard, icloud, platform::SystemClock::shared(), table},
      notificationCenter(desktopCalls, std::make_shared<platform::DesktopNotificationCenter>(
                                           platform::DesktopNotificationCenter::fromEnvironment())),
      notifications(standardDefaults, notificationCenter, main),
      scanEngine(engine),
      restorer(journal, clipboard, pool, main),
      fullDiskAccessProbe(layout),
      notificationAuthorization(bus, pool),
      appLauncher(relaunchCommand(), pool),
      ruleStore(standardDefaults),
      desktopTyping(main, [bus = bus] { return bus.canReach("org.a11y.Bus"); }),
      typingBridge(desktopTyping.poster, clipboard, desktopTyping.accessibility),
      distributedNotifications(desktopCalls, std::make_shared<platform::SessionBusNotificationCenter>(
                                                 platform::SessionBusNotificationCenter::fromEnvironment())),
      ibusEngineSettings(typing::IBusEngineSettings::programEnvironment(layout, desktopTyping.inputMethodStatus)),
      activeProcess(activeProcessTracker(pool)),
      workspace({"/proc", services::LinuxWorkspace::applicationFoldersFor(layout.dataHome, layout.systemRoot),
                 ::getuid(), platform::Localization::shared().language(), &activeProcess,
                 services::ThisSession::ofProcess("/proc", ::getpid())},
                signaller),
      processes(statistics, workspace, platform::SystemClock::shared()),
      power(energySource, platform::SystemClock::shared()),
      energyStore(standardDefaults, platform::SystemClock::shared()),
      energySampler(processes, power, energyStore, powerSource, platform::SystemClock::shared(), main),
      focus(focusCenter, main, main),
      uninstaller(fileSystem, table),
      updateDriver_(updateDriver),
      appcastTransport_(pool) {
    // Attached once both exist and before any scanner is registered.
    engine.setCleanServices(cleanServices);
    engine.setCleanLedger(cleanLedger);
    // Both closures read the stored privacy options and the clipboard insight each time they are
    // called, so settings changed after start are seen.
    engine::registerAllCategoryScanners(
        engine, {table, platform::SystemClock::shared(), icloud,
                 [this] { return scanners::PrivacyScanner::ScanOptions::stored(standardDefaults); },
                 [this] { return scanners::clipboardInsight(clipboard, nullptr); }});

    scanViewModel = std::make_shared<viewmodels::ScanViewModel>(viewmodels::ScanViewModelServices{
        scanEngine, restorer, prefs, sharedState, notifications, widgets, platform::SystemClock::shared(),
        platform::Localization::shared().language()});

    // Made in the body because it takes the probes and signals above; its quit callback ends the
    // Qt event loop.
    permissions = std::make_unique<services::PermissionsManager>(services::PermissionsManager::Dependencies{
        main, main, pool, fullDiskAccessProbe, accessibilityTrust, notificationAuthorization, settingsPages,
        appLauncher, [] { QCoreApplication::quit(); }, applicationDidBecomeActive, accessibilityTrustChanged});

    // Takes *permissions, so it must follow it; the process's program name falls back to zentrel
    // when it cannot be read.
    typing = std::make_unique<typing::VietIMEManager>(typing::VietIMEManagerServices{
        prefs, ruleStore, typingBridge, desktopTyping.accessibility, desktopTyping.tap, desktopTyping.inputMethodStatus,
        *permissions, distributedNotifications, layout, main, main, applicationDidBecomeActive, applicationActivated,
        platform::programNameOfProcess(::getpid()).value_or("zentrel"), &ibusEngineSettings, inputMethodQueue});
    // Holds a raw pointer to the typing manager, which stays valid because the destructor resets
    // this watch before the manager.
    typingRequests = std::make_unique<platform::SessionBusNotificationWatch>(
        [manager = typing.get()](const std::string& name) { manager->notificationReceived(name); });
    // The signal is posted to the main queue, so its listeners run there rather than inside the
    // watch's callback.
    activeWindowWatch = std::make_unique<platform::x11::X11ActiveWindowWatch>(
        [this] { main.post([this] { applicationActivated.emit(); }); });
}

bool AppServices::stopWork(std::chrono::milliseconds limit) {
    // The sampler stops and both pools are cancelled before either is waited for, so both wind
    // down together.
    energySampler.stop();
    pool.cancel();
    desktopCalls.cancel();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // One deadline covers both waits: with a 500 ms limit and a pool idle after 300 ms,
    // desktopCalls gets about 200 ms; if the pool uses it all, the remainder clamps to zero. True
    // only when both are idle.
    const bool poolIdle = pool.waitIdle(limit);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return desktopCalls.waitIdle(std::max(left, std::chrono::milliseconds(0))) && poolIdle;
}

AppServices::~AppServices() {
    // Nothing the jobs use goes before the workers have ended.
    (void)stopWork(std::chrono::milliseconds(0));
    // A zero limit only cancels; join then blocks until the workers end, whatever stopWork
    // returned.
    pool.join();
    desktopCalls.join();
    // The watchers that call into the typing manager go before it, and all three go before any
    // other member is destroyed.
    activeWindowWatch.reset();
    typingRequests.reset();
    typing.reset();
}

services::UpdaterManager& AppServices::updater() {
    // The first call builds the updater and ties it to the automatic-checks setting; later calls
    // return the same one. The subscription lives in a member so it lasts as long as the updater
    // it calls.
    if (!updater_) {
        auto info = services::mainBundleInfo();
        // A packager, or a test with a feed of its own, names another feed here.
        if (const char* feed = std::getenv("ZENTREL_FEED_URL"); feed != nullptr && *feed != '\0')
            info[std::string(services::kFeedURLKey)] = std::string(feed);
        updater_ = std::make_unique<services::UpdaterManager>(services::UpdaterManager::Dependencies{
            main, main, standardDefaults, appcastTransport_, updateDriver_, std::move(info)});
        automaticUpdateChecks_ =
            prefs.automaticUpdateChecksChanged.subscribe([this](bool on) { updater_->setAutomaticChecks(on); });
    }
    return *updater_;
}

}  // namespace zentrel::app
