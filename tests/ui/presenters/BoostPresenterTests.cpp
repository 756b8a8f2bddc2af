/*
 * Checks the Boost page's presenter functions over a real process sampler that reads a fake /proc
 * tree, with quit signals caught by a recording signaller. Gauges, breakdown columns, row and kind
 * pills and the action area are all derived from the view model's snapshot, processes and boost
 * state. A test writes processes with run, calls refresh to sample them, then reads what the
 * presenter makes. The clock double drives both the CPU deltas between refreshes and the wait
 * after a quit; the pure gauge and pill tests need no fixture.
 */
#include "ui/presenters/BoostPresenter.hpp"

#include "platform/text/ByteCountFormatter.hpp"
#include "platform/text/DesktopTexts.hpp"
#include "services/processes/LinuxWorkspace.hpp"
#include "services/processes/ProcfsSystemStatistics.hpp"

#include "doubles/FakeClock.hpp"
#include "doubles/FakeProcTree.hpp"
#include "doubles/RecordingProcessSignaller.hpp"
#include "doubles/ScopedDesktopTexts.hpp"
#include "doubles/TempDir.hpp"

#include "doubles/ManualExecutor.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include <csignal>
#include <unistd.h>

namespace zentrel::ui {
namespace {

using namespace std::chrono_literals;
using services::BoostProcess;
using services::MemorySnapshot;
using testing::FakeProcTree;
using viewmodels::BoostViewModel;
using Form = BoostActionArea::Form;

// The sampler's own pid; a process with it shows as this app and cannot be picked.
constexpr std::int32_t kOwnPid = 900;
// One page is 1000 bytes here, so byte sizes convert to whole pages.
constexpr std::int64_t kPageSize = 1000;

// Formats bytes in the memory style that the presenter's figures are expected to use.
std::string memory(std::int64_t bytes) { return platform::formatByteCount(bytes, platform::ByteCountStyle::memory); }

// A Boost page's view model over a fake /proc tree and the real workspace of
// this desktop, whose quit requests go to a recording signaller.
class BoostPresenterTest : public ::testing::Test {
protected:
    BoostPresenterTest() {
        // Machine-wide meminfo and stat figures for the sampler to read, with four processors.
        tree.writeMeminfo({{"MemTotal", 1'000'000}, {"MemFree", 500'000}, {"Active(anon)", 100'000},
                           {"Inactive(anon)", 0}, {"Active(file)", 0}, {"Inactive(file)", 0}});
        tree.writeStat({0, 0, 0, 0}, 4);
        // Writes a desktop entry for each program; its Name is the program with an upper-case
        // first letter and its Icon is the program plus -icon, and rows show both.
        for (const char* program : {"editor", "player", "intruder"}) {
            std::string name = program;
            // Subtracting 32 turns an ASCII lower-case letter into its upper-case one, so editor
            // becomes Editor.
            name[0] = static_cast<char>(name[0] - 32);
            temp.write(std::string("apps/") + program + ".desktop",
                       "[Desktop Entry]\nType=Application\nName=" + name + "\nIcon=" + program + "-icon\nExec=" +
                           program + "\n");
        }
    }

    // Resident pages are bytes / 1000, so 3,000,000 bytes become 3000 pages and read back as
    // 3,000,000; the start ticks tell apart processes that share a pid.
    void run(std::int32_t pid, const std::string& program, std::int64_t bytes, std::uint64_t started = 5000) {
        tree.addProcess({.pid = pid, .name = program, .residentPages = bytes / kPageSize,
                         .commandLine = FakeProcTree::commandLineOf({"/usr/bin/" + program}), .startTicks = started});
    }

    testing::TempDir temp;
    FakeProcTree tree{temp / "proc"};
    services::ProcfsSystemStatistics statistics{
        {.procRoot = tree.root(), .pageSize = kPageSize, .clockTicksPerSecond = 100, .currentPid = kOwnPid}};
    testing::RecordingProcessSignaller signaller;
    services::LinuxWorkspace workspace{
        {.procRoot = tree.root(), .applicationFolders = {temp / "apps"}, .userId = ::getuid(),
         .session = FakeProcTree::windowSession(::getuid())},
        signaller};
    testing::FakeClock clock;
    services::ProcessSampler sampler{statistics, workspace, clock};
    BoostViewModel vm{sampler, clock, clock};
};

TEST_F(BoostPresenterTest, TheAppInFrontShowsActiveWhereTheDesktopTellsIt) {
    run(10, "editor", 3'000'000);
    run(11, "player", 2'000'000);
    // The desktop reports pid 11, the player, as the one in front.
    std::optional<std::int32_t> front = 11;
    testing::ManualExecutor desktop;
    const services::ActiveProcessTracker tracker([&front] { return front; }, desktop);
    // Runs the tracker's queued work so it has read the front pid before sampling.
    desktop.runAll();
    services::LinuxWorkspace tracked{{.procRoot = tree.root(), .applicationFolders = {temp / "apps"},
                                      .userId = ::getuid(), .activeProcess = &tracker,
                                      .session = FakeProcTree::windowSession(::getuid())},
                                     signaller};
    services::ProcessSampler trackedSampler{statistics, tracked, clock};
    BoostViewModel trackedVm{trackedSampler, clock, clock};
    trackedVm.refresh();
    std::map<std::string, std::string> kinds;
    for (const auto& row : processRows(trackedVm)) kinds[row.name] = row.kind.text;
    // The kind an app of this session gets when it is not active.
    const auto inactive = processKind(BoostProcess{.isApp = true, .isOfThisSession = true}).text;
    EXPECT_EQ(kinds, (std::map<std::string, std::string>{{"Editor", inactive}, {"Player", "Active"}}));
    EXPECT_EQ(activeApplicationNote(trackedVm), std::nullopt);
    // Where no app is active the same call picks both apps, as in the action area test; here the
    // active player is left out.
    trackedVm.selectHeavyApps(1);
    EXPECT_EQ(trackedVm.selectedPIDs(), (std::set<std::int32_t>{10}));

    // Where the desktop cannot tell (Wayland), the page says so and none is active.
    const services::ActiveProcessTracker wayland;
    services::LinuxWorkspace untracked{{.procRoot = tree.root(), .applicationFolders = {temp / "apps"},
                                        .userId = ::getuid(), .activeProcess = &wayland,
                                        .session = FakeProcTree::windowSession(::getuid())},
                                       signaller};
    services::ProcessSampler untrackedSampler{statistics, untracked, clock};
    BoostViewModel untrackedVm{untrackedSampler, clock, clock};
    untrackedVm.refresh();
    for (const auto& row : processRows(untrackedVm)) EXPECT_EQ(row.kind.text, inactive) << row.name;
    ASSERT_TRUE(activeApplicationNote(untrackedVm));
    EXPECT_NE(activeApplicationNote(untrackedVm)->find("Wayland"), std::string::npos);
}

TEST(BoostGauges, MemoryTileFollowsUsedShareAndPressure) {
    const MemorySnapshot none{};
    // An empty snapshot reads as 0 percent and normal.
    EXPECT_EQ(memoryGauge(none).percent, 0);
    EXPECT_EQ(memoryGauge(none).pill, (PillContent{"Normal", PillTone::safe}));

    struct Case {
        std::int64_t used, compressed, percent;
        PillContent pill;
    };
    // Against a total of 1000: 500 is 50% and normal; 725 rounds to 73% and warns; 260 compressed
    // makes 10% critical; 1500 used is capped at 100%.
    for (const auto& c : std::vector<Case>{{500, 0, 50, {"Normal", PillTone::safe}},
                                           {725, 0, 73, {"Warning", PillTone::review}},
                                           {100, 260, 10, {"Critical", PillTone::danger}},
                                           {1500, 0, 100, {"Critical", PillTone::danger}}}) {
        const MemorySnapshot snapshot{.total = 1000, .used = c.used, .compressed = c.compressed};
        const auto tile = memoryGauge(snapshot);
        EXPECT_EQ(tile.percent, c.percent) << c.used;
        EXPECT_EQ(tile.pill, c.pill) << c.used;
    }
    // 2^32 of 2^33 bytes: 4 GB of 8 GB, which is 50 percent.
    const auto tile = memoryGauge({.total = 8'589'934'592, .used = 4'294'967'296});
    EXPECT_EQ(tile.label, "Memory used");
    EXPECT_EQ(tile.caption, "4 GB / 8 GB");
    EXPECT_EQ(tile.accessibilityLabel, "Memory used: 50 percent. 4 GB / 8 GB");
}

TEST(BoostGauges, CpuTileRoundsAndHasNoPill) {
    // 0.456 rounds to 46 percent, while the fraction is kept unrounded.
    const auto tile = cpuGauge(0.456);
    EXPECT_EQ(tile.label, "CPU load");
    EXPECT_EQ(tile.percent, 46);
    EXPECT_DOUBLE_EQ(tile.fraction, 0.456);
    EXPECT_EQ(tile.caption, "46% across all cores");
    EXPECT_EQ(tile.accessibilityLabel, "CPU load: 46 percent. 46% across all cores");
    EXPECT_FALSE(tile.pill.has_value());
}

// Figures of ten and more in a Vietnamese window, as the Boost page gets them.
TEST(BoostGauges, VietnameseFiguresUseItsOwnSeparators) {
    const testing::ScopedDesktopTexts vietnamese("vi");
    // 2,190,433,321 / 2^30 is about 2.04 and 25,275,865,006 / 2^30 is about 23.54, both written
    // with a decimal comma.
    const auto tile = memoryGauge({.total = 25'275'865'006, .used = 2'190'433'321});
    EXPECT_EQ(tile.caption, "2,04 GB / 23,54 GB");
    EXPECT_EQ(cpuGauge(0.456).caption, "46% tr\u00ean m\u1ecdi nh\u00e2n");
    // App's 18,454,937 bytes make 17.6 MB in units of 2^20, wired comes to about 1.17 TB, and 1000
    // cached bytes stay in bytes, grouped with a dot.
    const auto columns = memoryBreakdown({.wired = 1'288'490'189'000, .compressed = 0, .app = 18'454'937, .cached = 1000});
    EXPECT_EQ(columns.at(0).value, "17,6 MB");
    EXPECT_EQ(columns.at(1).value, "1,17 TB");
    EXPECT_EQ(columns.at(2).value, "0 KB");
    EXPECT_EQ(columns.at(3).value, "1.000 byte");
}

TEST(BoostGauges, BreakdownColumnsInOrderWithTheirColours) {
    // The columns start with App although wired is the first field given.
    const auto columns = memoryBreakdown({.wired = 2048, .compressed = 0, .app = 1024, .cached = 3 << 20});
    EXPECT_EQ(columns, (std::vector<BreakdownColumn>{{"App", memory(1024), FigureColor::accent},
                                                     {"Wired", memory(2048), FigureColor::review},
                                                     {"Compressed", memory(0), FigureColor::ai},
                                                     {"Cached", memory(3 << 20), FigureColor::health}}));
}

TEST(BoostTexts, TextsAboutAnotherDesktopReadAsThisOnes) {
    platform::Localization table;
    // A table filled for the Linux desktop, with a fallback that returns nothing for any key.
    platform::useDesktopTexts(table, platform::HostPlatform::linuxDesktop, [](const char*) { return std::nullopt; });
    for (const char* key : {BoostTexts::cachedNote, BoostTexts::purgeNote, BoostTexts::quitMessage, BoostTexts::rowHint}) {
        const auto shown = table.lookup(key);
        // Each key gets a text of its own rather than the key shown back, and none of them names
        // the other desktop.
        EXPECT_NE(shown, key);
        EXPECT_EQ(shown.find("macOS"), std::string::npos) << shown;
    }
}

TEST(BoostRows, KindPillFollowsTheFirstRuleThatHolds) {
    struct Case {
        bool isApp, isActive, isCurrentApp;
        PillContent pill;
    };
    // The first case is also active but shows This app, so the current-app rule is checked before
    // the active one.
    for (const auto& c : std::vector<Case>{{true, true, true, {"This app", PillTone::neutral}},
                                           {true, true, false, {"Active", PillTone::review}},
                                           {true, false, false, {"App", PillTone::safe}},
                                           {false, true, false, {"Background", PillTone::neutral}}}) {
        const BoostProcess process{.isApp = c.isApp, .isActive = c.isActive, .isCurrentApp = c.isCurrentApp,
                                   .isOfThisSession = true};
        EXPECT_EQ(processKind(process), c.pill) << c.pill.text;
    }
    // Not being of this session, the default, wins even over isApp.
    EXPECT_EQ(processKind(BoostProcess{.isApp = true}), (PillContent{"Other session", PillTone::neutral}));
}

TEST_F(BoostPresenterTest, RowsLockWhatCannotBePickedAndDivideAllButTheLast) {
    // Before any refresh there is no sample, so the list waits.
    EXPECT_EQ(processListState(vm), ProcessListState::waiting);
    vm.refresh();
    // Sampled, but nothing is running.
    EXPECT_EQ(processListState(vm), ProcessListState::nothingRunning);
    run(10, "editor", 3'000'000);
    // Same program name, but the sampler's own pid.
    run(kOwnPid, "editor", 2'000'000);
    run(20, "indexer", 1'000'000);
    // Turned on so the indexer, which has no desktop entry and so counts as background, is listed.
    vm.showBackground.set(true);
    vm.refresh();
    EXPECT_EQ(processListState(vm), ProcessListState::rows);

    const auto rows = processRows(vm);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "Editor");
    EXPECT_TRUE(rows[0].selectable);
    EXPECT_EQ(rows[0].opacity, 1.0);
    EXPECT_EQ(rows[0].icon, "editor-icon");
    // The memory figure comes from 3000 pages of 1000 bytes; after one refresh there is no CPU
    // delta yet.
    EXPECT_EQ(rows[0].detail, memory(3'000'000) + " RAM · 0% CPU");
    EXPECT_EQ(rows[0].memory, memory(3'000'000));
    EXPECT_EQ(rows[1].kind.text, "This app");
    EXPECT_FALSE(rows[1].selectable);
    // The own process is dimmed to 0.6 and cannot be picked.
    EXPECT_EQ(rows[1].opacity, 0.6);
    EXPECT_EQ(rows[0].kind.text, "App");
    EXPECT_EQ(rows[2].kind.text, "Background");
    EXPECT_FALSE(rows[2].icon.has_value());
    // Without a desktop entry there is no icon: a background row falls back to a gear symbol, and
    // an app row to an app symbol.
    EXPECT_EQ(rows[2].fallbackSymbol, "gearshape.fill");
    EXPECT_EQ(rows[0].fallbackSymbol, "app.fill");
    EXPECT_TRUE(rows[0].dividerBelow);
    EXPECT_TRUE(rows[1].dividerBelow);
    EXPECT_FALSE(rows[2].dividerBelow);
}

TEST_F(BoostPresenterTest, CpuDetailIsAWholePercentOfTheWholeMachine) {
    run(10, "editor", 1'000'000);
    // This first refresh is the baseline that the next one's CPU delta is taken from.
    vm.refresh();
    clock.advance(1s);
    // Two of the four processors busy for the whole second: half the machine.
    tree.addProcess({.pid = 10, .name = "editor", .userTicks = 200, .residentPages = 1000,
                     .commandLine = FakeProcTree::commandLineOf({"editor"})});
    tree.writeStat({100, 0, 100, 200}, 4);
    vm.refresh();
    EXPECT_EQ(processRows(vm).at(0).detail, memory(1'000'000) + " RAM · 50% CPU");
    EXPECT_EQ(cpuGauge(vm.systemCPU()).percent, 50);
}

TEST_F(BoostPresenterTest, SwitchesRefreshOnceOnAChangeOnly) {
    int refreshes = 0;
    // Counts each time the process list is published.
    auto watch = vm.processes.observe([&](const auto&) { ++refreshes; });
    // Memory sort and hidden background are already the current values, as no refresh follows
    // these two calls.
    changeSortMode(vm, BoostViewModel::SortMode::memory);
    changeShowBackground(vm, false);
    EXPECT_EQ(refreshes, 0);
    changeSortMode(vm, BoostViewModel::SortMode::cpu);
    changeShowBackground(vm, true);
    // One refresh for each real change.
    EXPECT_EQ(refreshes, 2);
}

TEST_F(BoostPresenterTest, ActionAreaFromNoSelectionThroughTheBoostToDone) {
    run(10, "editor", 3'000'000);
    run(11, "player", 1'000'000);
    vm.refresh();
    // With no selection the button is off and the line asks for a pick.
    EXPECT_EQ(actionArea(vm), (BoostActionArea{Form::idle, "Select apps below to free memory", false}));
    EXPECT_FALSE(showsClearButton(vm));

    // Picks both apps here, since neither is active.
    vm.selectHeavyApps(1);
    EXPECT_TRUE(showsClearButton(vm));
    // The ~4,000,000 is the two apps' memory summed: 3,000,000 + 1,000,000.
    const auto twoApps = "Free up memory — quit 2 app(s) (~" + memory(4'000'000) + ")";
    EXPECT_EQ(actionArea(vm), (BoostActionArea{Form::idle, twoApps, true}));
    const auto confirmation = quitConfirmation(vm);
    EXPECT_EQ(confirmation.title, "Quit 2 app(s)?");
    EXPECT_EQ(confirmation.names, (std::vector<std::string>{"Editor", "Player"}));
    EXPECT_EQ(confirmation.confirmLabel, "Quit & free memory");

    // The editor ends; the player takes SIGTERM and goes on running.
    signaller.onSignal = [&](std::int32_t pid, int) { pid == 10 ? tree.removeProcess(10) : void(); };
    confirmQuit(vm, confirmation);
    // Until the settle wait passes, the boost is still in progress.
    EXPECT_EQ(actionArea(vm).form, Form::boosting);
    // After the wait the result counts pid 10 as quit and pid 11 as still running.
    clock.advance(BoostViewModel::kSettleWait);
    EXPECT_EQ(actionArea(vm), (BoostActionArea{Form::done, "", false, "Apps quit — RAM returned to the system",
                                               "Quit 1 app(s) \u00b7 1 app(s) did not quit"}));
    // Both were sent SIGTERM, pid 10 first.
    EXPECT_EQ(signaller.sent, (std::vector<std::pair<std::int32_t, int>>{{10, SIGTERM}, {11, SIGTERM}}));

    // Set by hand to check the headline of a done state that freed bytes.
    vm.boostState.set(BoostViewModel::BoostState::done(3 << 20, 1));
    EXPECT_EQ(actionArea(vm).headline, "Freed " + memory(3 << 20) + " of RAM");
    EXPECT_EQ(actionArea(vm).detail, "Quit 1 app(s)");
    // With no app quit, the headline says so instead of reporting 0 freed.
    vm.boostState.set(BoostViewModel::BoostState::done(0, 0, 2));
    EXPECT_EQ(actionArea(vm).headline, "No app quit");
    vm.boostState.set(BoostViewModel::BoostState::idle());
    EXPECT_EQ(actionArea(vm).form, Form::idle);
}

TEST_F(BoostPresenterTest, AConfirmedQuitNeverReachesAProcessThatTookTheSamePid) {
    run(10, "editor", 3'000'000);
    run(11, "player", 1'000'000);
    vm.refresh();
    vm.selectHeavyApps(1);
    // The confirmation holds the processes as they were when it opened.
    const auto confirmation = quitConfirmation(vm);

    // While the dialog is open the editor quits and its pid goes to another
    // program, then to another editor; the list refreshes meanwhile.
    run(10, "intruder", 3'000'000, 7000);
    clock.advance(3s);
    vm.refresh();
    run(10, "editor", 3'000'000, 8000);
    confirmQuit(vm, confirmation);
    // Only the player, which is unchanged, is signalled.
    EXPECT_EQ(signaller.sent, (std::vector<std::pair<std::int32_t, int>>{{11, SIGTERM}}));
}

}  // namespace
}  // namespace zentrel::ui
