// zentrel-ime: the Vietnamese input method as an IBus engine. The IBus
// daemon starts it with "--ibus" from its component file, which the package
// installs among IBus's own (`--xml [PROGRAM]` prints that file for this
// program's path, or PROGRAM's). The engine is never registered at run time:
// IBus's panel and settings resolve only the engines of component files.

#include "ime/FocusedClientProgram.hpp"
#include "ime/ibus/GLibMainQueue.hpp"
#include "ime/ibus/SettingsChangeListener.hpp"
#include "ime/ibus/ZentrelIBusEngine.hpp"
#include "platform/desktop/SessionBusNotificationCenter.hpp"
#include "platform/files/OwnFolderMigration.hpp"
#include "platform/input/X11FrontmostApplication.hpp"
#include "platform/places/HostLayout.hpp"
#include "platform/text/DesktopTexts.hpp"
#include "typing/engine/VietIMESharedSettings.hpp"

#include <ibus.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

namespace {

using namespace zentrel;

constexpr const char* kEngineName = "com.torvane.zentrel.ime";
constexpr const char* kComponentName = "com.torvane.zentrel.ime";
// The package's icon, found by name in the icon theme.
constexpr const char* kIconName = "zentrel";

std::string ownPath() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("zentrel-ime") : path.string();
}

// Keeps text safe inside XML element content.
std::string escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

void printComponent(const std::string& program) {
    std::cout << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              << "<component>\n"
              << "  <name>" << kComponentName << "</name>\n"
              << "  <description>" << N_("Zentrel Vietnamese typing") << "</description>\n"
              << "  <exec>" << escaped(program) << " --ibus</exec>\n"
              << "  <version>" << ZENTREL_VERSION << "</version>\n"
              << "  <license>Proprietary</license>\n"
              << "  <author>Torvane</author>\n"
              << "  <textdomain>zentrel</textdomain>\n"
              << "  <engines>\n"
              << "    <engine>\n"
              << "      <name>" << kEngineName << "</name>\n"
              << "      <language>vi</language>\n"
              << "      <license>Proprietary</license>\n"
              << "      <author>Torvane</author>\n"
              << "      <layout>us</layout>\n"
              << "      <icon>" << kIconName << "</icon>\n"
              // IBus's panel shows these through the textdomain's catalog.
              << "      <longname>" << N_("Zentrel Vietnamese") << "</longname>\n"
              << "      <description>" << N_("Telex, VNI and VIQR") << "</description>\n"
              << "      <rank>0</rank>\n"
              << "    </engine>\n"
              << "  </engines>\n"
              << "</component>\n";
}

IBusFactory* factory = nullptr;

void serve(IBusBus* connected) {
    factory = ibus_factory_new(ibus_bus_get_connection(connected));
    ime::addZentrelIBusEngine(factory, kEngineName);
    ibus_bus_request_name(connected, kComponentName, 0);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "--xml") {
        printComponent(argc > 2 ? argv[2] : ownPath());
        return 0;
    }
    if (mode != "--ibus") {
        std::cerr << "usage: zentrel-ime --ibus | --xml [PROGRAM]\n";
        return 2;
    }

    ibus_init();
    platform::useDesktopTexts(platform::Localization::shared(), platform::currentHostPlatform());
    IBusBus* bus = ibus_bus_new();
    if (!ibus_bus_is_connected(bus)) {
        std::cerr << "zentrel-ime: the IBus daemon cannot be reached\n";
        return 1;
    }

    const auto layout = platform::HostLayout::fromEnvironment();
    (void)platform::moveLegacyOwnFolders(layout);
    platform::Signal<> settingsChanged;
    ime::SettingsChangeListener listener(std::string(typing::VietIMESharedSettings::didChangeNotification),
                                         settingsChanged);
    ime::GLibMainQueue engineQueue;
    // Qt's clients are named from the process of the X11 window with the keyboard.
    ime::FocusedClientProgram focusedClientProgram(engineQueue, [] {
        auto frontmost = std::make_shared<platform::x11::X11FrontmostApplication>();
        return [frontmost]() -> std::optional<std::int64_t> {
            const auto application = frontmost->current();
            return application ? std::optional(application->processID) : std::nullopt;
        };
    });
    // The main app switches typing for the program and writes the snapshot again.
    const auto toggleProgram = [](const std::string& program) {
        auto notifications = platform::SessionBusNotificationCenter::fromEnvironment();
        if (!notifications.post(typing::VietIMESharedSettings::toggleProgramNotification(program))) {
            std::cerr << "zentrel-ime: the main app could not be asked to switch typing for " << program << "\n";
        }
    };
    ime::setIBusEngineEnvironment({[layout] { return typing::VietIMESharedSettings::load(layout); }, &settingsChanged,
                                   &focusedClientProgram, toggleProgram});

    serve(bus);
    g_signal_connect(bus, "disconnected", G_CALLBACK(+[](IBusBus*, gpointer) { ibus_quit(); }), nullptr);
    ibus_main();
    g_object_unref(factory);
    g_object_unref(bus);
    return 0;
}
