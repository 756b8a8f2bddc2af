// zentrel: the window program. One instance per user session: a second
// start shows the first one's window, and `--intent NAME [--category NAME]`
// hands an intent ("Smart Cleanup", "Free Up Space", "Scan Category") to it.
// `--layout macos` looks for the user's files where a Mac keeps them.

#include "app/shell/DesktopAppearance.hpp"
#include "app/shell/DesktopMotion.hpp"
#include "app/shell/DisplayCheck.hpp"
#include "app/shell/LostDisplay.hpp"
#include "app/shell/QuitOnSignal.hpp"
#include "app/shell/WindowArguments.hpp"
#include "app/shell/ZentrelApp.hpp"
#include "platform/files/OwnFolderMigration.hpp"
#include "platform/text/DesktopTexts.hpp"
#include "ui/design/ButtonKeys.hpp"

#include <QApplication>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace {

// How long leaving waits for the workers to stop, well within the two seconds a quit may take.
constexpr std::chrono::milliseconds kWorkersStopWithin(1200);
// A start that finds another instance tries this often, this long apart: five
// seconds for one that is starting to listen, or one that is leaving to go.
constexpr int kStartAttempts = 50;
constexpr unsigned long kStartPauseMs = 100;

}  // namespace

int main(int argc, char** argv) {
    // Answered before the toolkit opens the display, so that they work without one.
    const std::vector<std::string> given(argv + std::min(argc, 1), argv + argc);
    zentrel::platform::useDesktopTexts(zentrel::platform::Localization::shared(),
                                       zentrel::platform::currentHostPlatform());
    const auto parsed = zentrel::app::parseWindowArguments(given);
    if (const auto* problem = std::get_if<zentrel::app::WindowArgumentsProblem>(&parsed)) {
        std::cerr << "zentrel: " << problem->text << "\n" << zentrel::app::windowUsage(false);
        return 2;
    }
    const auto& arguments = std::get<zentrel::app::WindowArguments>(parsed);
    using Action = zentrel::app::WindowArguments::Action;
    if (arguments.action != Action::run) {
        std::cout << (arguments.action == Action::help ? zentrel::app::windowUsage(true)
                                                       : std::string("zentrel ") + ZENTREL_VERSION + "\n");
        std::cout.flush();
        return std::cout ? 0 : 1;
    }
    const auto& request = arguments.request;
    const auto hostPlatform = arguments.layout;
    zentrel::platform::Localization::shared().clear();
    zentrel::platform::useDesktopTexts(zentrel::platform::Localization::shared(), hostPlatform);
    if (const auto missing = zentrel::app::missingDisplay(given)) {
        std::cerr << "zentrel: " << *missing << "\n";
        return 1;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName("Zentrel");
    QApplication::setDesktopFileName("zentrel");
    zentrel::ui::pressFocusedButtonsWithReturn();

    // A living instance takes the request; none other starts while it lives.
    const auto folder = zentrel::app::SingleInstance::privateFolder();
    std::unique_ptr<zentrel::app::SingleInstance> instance;
    if (const auto* problem = std::get_if<std::string>(&folder)) {
        std::cerr << "[Zentrel] Not sharing a window with later starts: " << *problem << "\n";
    } else {
        instance = std::make_unique<zentrel::app::SingleInstance>(std::get<QString>(folder));
        // One starting listens once its window is made; one leaving lets the lock go once it is gone.
        using Start = zentrel::app::SingleInstance::Start;
        switch (instance->claimOrHandOff(request, kStartAttempts, [] { QThread::msleep(kStartPauseMs); })) {
        case Start::handedOff:
            return 0;
        case Start::noAnswer:
            std::cerr << "[Zentrel] Zentrel is running already but does not answer\n";
            return 1;
        case Start::window:
            break;
        }
    }

    // Outlives the app: its watchdog is called off once the app is gone.
    const zentrel::app::QuitOnSignal quitOnSignal;
    zentrel::app::DesktopAppearance appearance;
    const zentrel::app::DesktopMotion motion;
    const auto layout = zentrel::platform::HostLayout::fromEnvironment();
    (void)zentrel::platform::moveLegacyOwnFolders(layout);
    zentrel::app::ZentrelApp app(layout, hostPlatform);
    if (instance && !instance->listen([&app](const auto& received) { app.handle(received); }))
        std::cerr << "[Zentrel] Could not listen for other instances at " << instance->socketPath().toStdString()
                  << "\n";
    // No window to hide there: only the work stops.
    zentrel::app::leaveWhenDisplayIsLost([&app] { (void)app.services().stopWork(kWorkersStopWithin); });
    app.start();
    if (request.intent) app.handle(request);
    const int status = QApplication::exec();

    // Leaving: a later start gets no answer from now on and waits for the
    // lock; the work stops, then the lock goes, then what the work used goes.
    if (instance) instance->stopListening();
    const bool stopped = app.stopWork(kWorkersStopWithin);
    instance.reset();
    // A worker stuck in a call still uses the objects: the process ends without destroying them.
    if (!stopped) std::_Exit(status);
    return status;
}
