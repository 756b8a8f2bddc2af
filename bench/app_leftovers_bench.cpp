// The uninstaller's leftovers on a home of many desktop entries, each running
// its own program with its own settings: listing one application's leftovers
// and removing them, as "leftovers" does. The targets: 5,000 entries listed
// in 2 s and removed in 5 s, 20,000 listed in 4 s. Each entry's action runs
// its program behind an unlisted wrapper, and the home has file-manager
// actions, a window manager's start file and native-messaging manifests to
// read. A second home has link loops in its application folders ("loop ->
// .", "sub/up -> ..") and must be walked once.

#include "BenchTempFolder.hpp"

#include "platform/files/PosixFileSystem.hpp"
#include "platform/places/HostTable.hpp"
#include "services/apps/AppUninstaller.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using zentrel::services::AppUninstaller;

void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// `entries` applications "appN", each with its program in ~/.local/opt/appN and a settings folder.
void makeHome(const fs::path& root, int entries) {
    const auto home = root / "home";
    for (int i = 0; i < entries; ++i) {
        const auto name = "app" + std::to_string(i);
        const auto program = home / ".local/opt" / name / name;
        write(program, "elf");
        fs::permissions(program, fs::perms::owner_exec, fs::perm_options::add);
        write(home / ".config" / name / "settings", "s");
        write(home / ".local/share/applications" / (name + ".desktop"),
              "[Desktop Entry]\nType=Application\nName=App " + std::to_string(i) + "\nExec=env A=1 " + program.string() +
                  " %U\nActions=new;\n[Desktop Action new]\nName=New\nExec=sh -c \"exec vglrun " + program.string() + " --new\"\n");
    }
    // Launchers outside the menus, one for every hundred entries.
    for (int i = 0; i < entries; i += 100) {
        const auto program = (home / ".local/opt" / ("app" + std::to_string(i)) / ("app" + std::to_string(i))).string();
        write(home / ".local/share/kio/servicemenus" / ("m" + std::to_string(i) + ".desktop"),
              "[Desktop Entry]\nType=Service\nActions=a;\n[Desktop Action a]\nExec=" + program + " %F\n");
        write(home / ".config/chromium/NativeMessagingHosts" / ("h" + std::to_string(i) + ".json"),
              "{\"name\": \"h\", \"path\": \"" + program + "\"}\n");
    }
    write(home / ".config/i3/config", "bindsym $mod+Return exec app1\nexec --no-startup-id app2\n");
}

AppUninstaller uninstallerOf(const fs::path& root, zentrel::platform::PosixFileSystem& fileSystem) {
    return AppUninstaller{fileSystem, zentrel::platform::HostTable::linuxDesktop(
                                          zentrel::platform::HostLayout::forHome(root / "home", root / "sys"), fileSystem, 1000)};
}

void BM_LeftoversListed(benchmark::State& state) {
    BenchTempFolder root("zentrel-leftovers");
    makeHome(root.path(), static_cast<int>(state.range(0)));
    zentrel::platform::PosixFileSystem fileSystem;
    const auto uninstaller = uninstallerOf(root.path(), fileSystem);
    for (auto _ : state) {
        const auto apps = uninstaller.listInstalledApps();
        benchmark::DoNotOptimize(uninstaller.surveyLeftovers(apps.front()));
    }
}
BENCHMARK(BM_LeftoversListed)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LeftoversRemoved(benchmark::State& state) {
    // One run: the home is spent by it.
    BenchTempFolder root("zentrel-leftovers");
    makeHome(root.path(), static_cast<int>(state.range(0)));
    zentrel::platform::PosixFileSystem fileSystem;
    auto uninstaller = uninstallerOf(root.path(), fileSystem);
    for (auto _ : state) {
        // No launcher outside the menus names app999 (their texts are read as text, so a name
        // inside another, as app3 in app300, keeps its folders), so all of it goes.
        const auto apps = uninstaller.listInstalledApps();
        const auto app = std::find_if(apps.begin(), apps.end(), [](const auto& each) { return each.name == "App 999"; });
        if (app == apps.end()) {
            state.SkipWithError("App 999 was not listed");
            break;
        }
        const auto survey = uninstaller.surveyLeftovers(*app);
        const auto result = uninstaller.uninstallItems(survey.items, *app);
        if (!result.failures.empty() || survey.items.size() < 3) state.SkipWithError("the application did not go");
    }
}
BENCHMARK(BM_LeftoversRemoved)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Three self-links and a link up in every application folder, over 100 entries.
void BM_LeftoversThroughLinkLoops(benchmark::State& state) {
    BenchTempFolder root("zentrel-leftovers");
    makeHome(root.path(), 100);
    const auto applications = root.path() / "home/.local/share/applications";
    for (const auto* loop : {"loop", "again", "more"}) fs::create_symlink(".", applications / loop);
    fs::create_directories(applications / "sub");
    fs::create_symlink("..", applications / "sub/up");
    zentrel::platform::PosixFileSystem fileSystem;
    const auto uninstaller = uninstallerOf(root.path(), fileSystem);
    for (auto _ : state) {
        const auto apps = uninstaller.listInstalledApps();
        if (apps.size() != 100) state.SkipWithError("an entry was listed more than once, or not at all");
        benchmark::DoNotOptimize(uninstaller.surveyLeftovers(apps.front()));
    }
}
BENCHMARK(BM_LeftoversThroughLinkLoops)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
