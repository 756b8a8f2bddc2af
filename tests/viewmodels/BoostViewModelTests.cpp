/*
 * Tests BoostViewModel over a fake /proc tree written into a temporary directory and read through
 * ProcfsSystemStatistics, beside a fake workspace of applications and one fake clock. The fixture
 * keeps a pid-to-process map, so a later tick change can rewrite the whole process entry. A
 * ProcessSampler joins the statistics and the workspace, and the model reads from it. The tests
 * cover CPU rates measured between two refreshes, which rows are listed and how they sort, and the
 * three-second refresh loop. They also cover who may be selected and the boost, which asks the
 * workspace to quit the targets, waits kSettleWait and then reports what was freed.
 */
#include "viewmodels/BoostViewModel.hpp"

#include "doubles/FakeClock.hpp"
#include "doubles/FakeProcTree.hpp"
#include "doubles/FakeWorkspace.hpp"
#include "doubles/TempDir.hpp"
#include "services/processes/ProcfsSystemStatistics.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace zentrel::viewmodels {
namespace {

using namespace std::chrono_literals;
using services::BoostProcess;
using testing::FakeProcTree;
using BoostState = BoostViewModel::BoostState;

// Passed to the statistics as currentPid. A row with this pid stands for this program, so the
// tests expect it never to be selectable or heavy.
constexpr std::int32_t kOwnPid = 900;
// Process sizes are written as resident pages of this size, so a 5'000'000-byte app becomes 5000
// pages and reads back as 5'000'000 bytes. It must match the pageSize given to the statistics.
constexpr std::int64_t kPageSize = 1000;

class BoostViewModelTest : public ::testing::Test {
protected:
    // Every test starts with readable meminfo and an all-idle stat line, so the first refresh has
    // a baseline. The stat's second argument is 4, and the capping test expects 400 % as the
    // ceiling, which is 4 × 100 %.
    BoostViewModelTest() {
        setMemory(100'000, 60'000);
        tree.writeStat({0, 0, 0, 0}, 4);
    }

    // Memory in kB: free, and anonymous memory that counts as used.
    void setMemory(std::int64_t freeKB, std::int64_t usedKB) {
        // Values are in kB, and the model reports bytes: MemFree 100'000 reads back as 100'000 *
        // 1024. The file-backed fields are zero, so only the anon figure feeds the used amount.
        tree.writeMeminfo({{"MemTotal", 1'000'000}, {"MemFree", freeKB}, {"Active(anon)", usedKB},
                           {"Inactive(anon)", 0}, {"Active(file)", 0}, {"Inactive(file)", 0}});
    }
    // Bytes below a whole page are dropped by the integer division. The entry is kept in the map
    // so setCpuTicks can rewrite it later.
    void addProcess(std::int32_t pid, const std::string& name, std::int64_t bytes, std::uint64_t cpuTicks = 0) {
        processes[pid] = {.pid = pid, .name = name, .userTicks = cpuTicks, .residentPages = bytes / kPageSize};
        tree.addProcess(processes[pid]);
    }
    // Writes the process entry and a workspace application with id "org." + name. A true active
    // marks the frontmost app, and a false ofThisSession marks an app of another session.
    void addApp(std::int32_t pid, const std::string& name, std::int64_t bytes, bool active = false,
                bool ofThisSession = true) {
        addProcess(pid, name, bytes);
        workspace.add(pid, name, "org." + name, active, ofThisSession);
    }
    // Rewrites the whole stored entry with new ticks. Call it only for a pid already added, or the
    // map default-builds an entry.
    void setCpuTicks(std::int32_t pid, std::uint64_t ticks) {
        processes[pid].userTicks = ticks;
        tree.addProcess(processes[pid]);
    }
    // Removes both the /proc entry and the application, as for a process that ended and was
    // reaped.
    void endProcess(std::int32_t pid) {
        tree.removeProcess(pid);
        std::erase_if(workspace.applications, [&](const auto& app) { return app.processIdentifier == pid; });
    }
    // Points into the model's current list. The pointer is only good until the next refresh
    // replaces that list.
    const BoostProcess* row(std::int32_t pid) const {
        const auto& rows = model.processes.get();
        auto found = std::find_if(rows.begin(), rows.end(), [&](const BoostProcess& r) { return r.pid == pid; });
        return found == rows.end() ? nullptr : &*found;
    }
    std::vector<std::int32_t> shownPids() const {
        std::vector<std::int32_t> pids;
        for (const auto& r : model.processes.get()) pids.push_back(r.pid);
        return pids;
    }

    // Members are built in declaration order, and each one uses those above it: tree needs temp,
    // statistics needs tree, the sampler needs statistics, workspace and clock, and the model
    // needs the sampler. Keep this order.
    testing::TempDir temp;
    FakeProcTree tree{temp / "proc"};
    std::map<std::int32_t, FakeProcTree::Process> processes;
    services::ProcfsSystemStatistics statistics{
        {.procRoot = tree.root(), .pageSize = kPageSize, .clockTicksPerSecond = 100, .currentPid = kOwnPid}};
    testing::FakeWorkspace workspace;
    testing::FakeClock clock;
    services::ProcessSampler sampler{statistics, workspace, clock};
    // The same FakeClock fills both of the model's clock parameters, so advancing it moves
    // measured time and fires the refresh and settle timers alike.
    BoostViewModel model{sampler, clock, clock};
};

TEST_F(BoostViewModelTest, StartsEmptyAndIdle) {
    EXPECT_EQ(model.memory.get(), services::MemorySnapshot{});
    EXPECT_EQ(model.systemCPU.get(), 0.0);
    EXPECT_TRUE(model.processes.get().empty());
    EXPECT_EQ(model.sortMode.get(), BoostViewModel::SortMode::memory);
    EXPECT_FALSE(model.showBackground.get());
    EXPECT_EQ(model.boostState.get(), BoostState::idle());
    EXPECT_EQ(BoostViewModel::rawValue(BoostViewModel::SortMode::cpu), "cpu");
    EXPECT_EQ(BoostViewModel::title(BoostViewModel::SortMode::memory), "Memory");
    EXPECT_EQ(BoostViewModel::title(BoostViewModel::SortMode::cpu), "CPU");
}

// The first refresh has no earlier sample, so every rate reads 0. Only the second refresh, 3 s
// later, has deltas to divide.
TEST_F(BoostViewModelTest, FirstRefreshHasNoRatesThenTheSecondMeasuresThem) {
    addApp(10, "Editor", 5'000'000);
    setCpuTicks(10, 1000);
    model.refresh();
    EXPECT_EQ(model.memory.get().free, 100'000 * 1024);
    EXPECT_EQ(model.systemCPU.get(), 0.0);
    ASSERT_NE(row(10), nullptr);
    EXPECT_EQ(row(10)->cpuPercent, 0.0);

    clock.advance(3s);
    setCpuTicks(10, 1150);                      // 1.5 s of CPU in 3 s
    tree.writeStat({20, 5, 5, 70}, 4);          // 30 busy of 100 ticks
    model.refresh();
    // 150 ticks at 100 per second is 1.5 s of CPU. Over 3 s that is 50 %. systemCPU is a fraction,
    // not a percent.
    EXPECT_DOUBLE_EQ(row(10)->cpuPercent, 50.0);
    EXPECT_DOUBLE_EQ(model.systemCPU.get(), 0.3);
}

// Pid 10's counter falls from 5000 to 10, and the negative delta yields 0. Pid 11 gains 10'000
// ticks, which is 100 s of CPU in 1 s, or 10'000 %. That is capped at 4 cores × 100 % = 400.
TEST_F(BoostViewModelTest, CpuPercentIsZeroWhenTheCounterWentBackAndCappedAtAllCores) {
    addApp(10, "Reused", 1'000'000, false);
    addApp(11, "Spinner", 1'000'000, false);
    setCpuTicks(10, 5000);
    model.refresh();
    clock.advance(1s);
    setCpuTicks(10, 10);      // the pid now names a new process
    setCpuTicks(11, 10'000);  // 100 s of CPU in 1 s
    model.refresh();
    EXPECT_EQ(row(10)->cpuPercent, 0.0);
    EXPECT_EQ(row(11)->cpuPercent, 400.0);
}

TEST_F(BoostViewModelTest, UnreadableTicksKeepTheLastSystemLoad) {
    model.refresh();
    tree.writeStat({50, 0, 0, 50}, 4);
    model.refresh();
    EXPECT_DOUBLE_EQ(model.systemCPU.get(), 0.5);
    // An unreadable stat leaves the earlier baseline of {50, 0, 0, 50} in place. The next readable
    // line then shows 100 more busy ticks out of 100, which gives 1.0.
    temp.write("proc/stat", "garbage\n");
    model.refresh();
    EXPECT_DOUBLE_EQ(model.systemCPU.get(), 0.5);
    tree.writeStat({150, 0, 0, 50}, 4);  // measured against the last readable ticks
    model.refresh();
    EXPECT_DOUBLE_EQ(model.systemCPU.get(), 1.0);
}

TEST_F(BoostViewModelTest, BackgroundProcessesOnlyWhenAskedAndNamedByTheKernel) {
    addApp(10, "Editor", 3'000'000);
    addProcess(20, "indexer", 9'000'000);
    model.refresh();
    EXPECT_EQ(shownPids(), (std::vector<std::int32_t>{10}));

    model.showBackground.set(true);
    EXPECT_EQ(shownPids(), (std::vector<std::int32_t>{10}));  // takes effect at the next refresh
    model.refresh();
    // Rows are sorted by memory by default, so the 9 MB background process comes before the 3 MB
    // app. A non-app row takes its name from the process entry and has no appID.
    EXPECT_EQ(shownPids(), (std::vector<std::int32_t>{20, 10}));
    EXPECT_EQ(row(20)->name, "indexer");
    EXPECT_FALSE(row(20)->isApp);
    EXPECT_EQ(row(20)->appID, std::nullopt);
    EXPECT_EQ(row(10)->name, "Editor");
    EXPECT_EQ(row(10)->appID, "org.Editor");
}

TEST_F(BoostViewModelTest, SortsByMemoryOrCpu) {
    addApp(10, "Big", 9'000'000);
    addApp(11, "Busy", 1'000'000);
    model.refresh();
    clock.advance(3s);
    setCpuTicks(11, 300);
    model.refresh();
    // Sorted by memory, the 9 MB app comes first. Sorted by CPU, pid 11's 300 ticks over 3 s
    // (about 33 %) beat pid 10's 0, but only after a refresh.
    EXPECT_EQ(shownPids(), (std::vector<std::int32_t>{10, 11}));
    model.sortMode.set(BoostViewModel::SortMode::cpu);
    model.refresh();
    EXPECT_EQ(shownPids(), (std::vector<std::int32_t>{11, 10}));
}

TEST_F(BoostViewModelTest, ShowsAtMostSixtyRows) {
    // Sizes grow with i, so i = 74 (pid 174) is the largest. The 15 smallest apps fall beyond the
    // 60-row cap, and icons are kept only for the listed rows.
    for (int i = 0; i < 75; ++i) addApp(100 + i, "App" + std::to_string(i), 1'000'000 + i * 1000);
    model.refresh();
    ASSERT_EQ(model.processes.get().size(), 60u);
    EXPECT_EQ(model.processes.get().front().pid, 174);  // the largest first
    EXPECT_EQ(model.processIcons.get().size(), 60u);
    EXPECT_EQ(model.processIcons.get().at(174), "icon-174");
}

TEST_F(BoostViewModelTest, ListRefreshesAnnounceEveryTimeButSummariesOnlyChanges) {
    addApp(10, "Editor", 1'000'000);
    int listAnnouncements = 0;
    int memoryAnnouncements = 0;
    auto listSub = model.processes.observe([&](const auto&) { ++listAnnouncements; });
    auto memorySub = model.memory.observe([&](const auto&) { ++memoryAnnouncements; });
    // Both refreshes publish the list even though nothing changed. The memory value is the same
    // both times, so it is announced once.
    model.refresh();
    model.refresh();
    EXPECT_EQ(listAnnouncements, 2);
    EXPECT_EQ(memoryAnnouncements, 1);
}

TEST_F(BoostViewModelTest, RefreshesEveryThreeSecondsWhileShown) {
    addApp(10, "Editor", 1'000'000);
    int refreshes = 0;
    auto sub = model.processes.observe([&](const auto&) { ++refreshes; });

    model.start();
    EXPECT_EQ(refreshes, 1);  // at once
    EXPECT_TRUE(model.isRunning());
    model.start();            // already running: no second loop
    clock.advance(2999ms);
    EXPECT_EQ(refreshes, 1);
    clock.advance(1ms);
    EXPECT_EQ(refreshes, 2);
    // Refreshes fall at 6, 9 and 12 s, so refreshes = 2 + 3.
    clock.advance(9s);
    EXPECT_EQ(refreshes, 5);

    model.stop();
    EXPECT_FALSE(model.isRunning());
    clock.advance(30s);
    EXPECT_EQ(refreshes, 5);
    // stop cancels the refresh timer, so no timer is left pending.
    EXPECT_EQ(clock.activeTimerCount(), 0u);
}

TEST_F(BoostViewModelTest, OnlyApplicationRowsOfThisSessionOtherThanThisProgramCanBeSelected) {
    addApp(10, "Editor", 1'000'000);
    addApp(kOwnPid, "Zentrel", 1'000'000);
    addProcess(20, "daemon", 1'000'000);
    addApp(30, "Elsewhere", 1'000'000, false, false);
    model.showBackground.set(true);
    model.refresh();
    // A row of another session is listed but, like the own pid and a background process, cannot be
    // toggled into the selection.
    ASSERT_NE(row(30), nullptr) << "another session's application is listed";

    model.toggleSelection(*row(kOwnPid));
    model.toggleSelection(*row(20));
    model.toggleSelection(*row(30));
    EXPECT_TRUE(model.selectedPIDs.get().empty());
    // Nor does a confirmed row of it reach the workspace.
    model.boostSelected({*row(30)});
    EXPECT_TRUE(workspace.requests.empty());
    model.toggleSelection(*row(10));
    EXPECT_EQ(model.selectedPIDs.get(), (std::set<std::int32_t>{10}));
    EXPECT_EQ(model.selectedCount(), 1);
    // selectedBytes sums the selected rows' resident bytes, here 1000 pages × 1000 bytes.
    EXPECT_EQ(model.selectedBytes(), 1'000'000);
    model.toggleSelection(*row(10));
    EXPECT_TRUE(model.selectedPIDs.get().empty());

    std::vector<std::int32_t> selectable;
    // selectableApps gives only app rows of this session other than kOwnPid, whatever is selected.
    for (const auto& app : model.selectableApps()) selectable.push_back(app.pid);
    EXPECT_EQ(selectable.size(), 1u);
    EXPECT_EQ(selectable.front(), 10);
}

TEST_F(BoostViewModelTest, EndedProcessesLeaveTheSelection) {
    addApp(10, "Editor", 1'000'000);
    addApp(11, "Player", 1'000'000);
    model.refresh();
    model.toggleSelection(*row(10));
    model.toggleSelection(*row(11));
    endProcess(11);
    // The refresh drops pid 11 from the selection because it is no longer listed.
    model.refresh();
    EXPECT_EQ(model.selectedPIDs.get(), (std::set<std::int32_t>{10}));
    model.clearSelection();
    EXPECT_TRUE(model.selectedPIDs.get().empty());
}

TEST_F(BoostViewModelTest, HeavyAppsAreTheInactiveOnesAtOrAboveTheThreshold) {
    addApp(10, "Exact", 200'000'000);
    addApp(11, "Frontmost", 900'000'000, true);
    addApp(12, "Light", 199'999'000);
    addApp(kOwnPid, "Zentrel", 900'000'000);
    addApp(13, "Elsewhere", 900'000'000, false, false);
    model.refresh();
    model.toggleSelection(*row(12));
    // The threshold is in millions of bytes: 200 admits exactly 200'000'000 but not 199'999'000.
    // The call replaces the selection, so the manually picked Light app leaves it. The frontmost
    // app, the own pid and the other session's app are never heavy.
    model.selectHeavyApps(200);
    EXPECT_EQ(model.selectedPIDs.get(), (std::set<std::int32_t>{10}));
    // 5000 means 5'000'000'000 bytes, which no app reaches, so the selection ends up empty.
    model.selectHeavyApps(5000);
    EXPECT_TRUE(model.selectedPIDs.get().empty());
}

TEST_F(BoostViewModelTest, BoostWithoutSelectionChangesNothing) {
    addApp(10, "Editor", 1'000'000);
    model.refresh();
    // With nothing selected, no request is made and no settle timer starts.
    model.boostSelected();
    EXPECT_EQ(model.boostState.get(), BoostState::idle());
    EXPECT_TRUE(workspace.requests.empty());
    EXPECT_EQ(clock.activeTimerCount(), 0u);
}

TEST_F(BoostViewModelTest, BoostQuitsTheSelectionWaitsThenReportsWhatWasFreed) {
    addApp(10, "Editor", 300'000'000);
    addApp(11, "Stubborn", 200'000'000);
    addApp(12, "Unselected", 900'000'000);
    workspace.refusing.insert(11);
    // Each quit the workspace accepts ends the process and moves memory from 100'000 free / 60'000
    // used to 400'000 / 40'000 kB. Pid 11 is refused, so the callback does not run for it.
    workspace.onTerminate = [&](std::int32_t pid, bool) {
        endProcess(pid);
        setMemory(400'000, 40'000);
    };
    model.refresh();
    model.toggleSelection(*row(10));
    model.toggleSelection(*row(11));

    model.boostSelected();
    EXPECT_EQ(model.boostState.get(), BoostState::boosting());
    // Each request pairs a pid with false, a plain quit that is not forced.
    EXPECT_EQ(workspace.requests, (std::vector<std::pair<std::int32_t, bool>>{{10, false}, {11, false}}));

    clock.advance(1399ms);
    EXPECT_EQ(model.boostState.get(), BoostState::boosting());
    // kSettleWait is 1400 ms: still boosting at 1399 ms, done at 1401 ms. The finish refreshes the
    // list and clears the selection.
    clock.advance(2ms);
    // Free rose by 300'000 kB, used fell by 20'000 kB: the larger counts. The refused one did not quit.
    EXPECT_EQ(model.boostState.get(), BoostState::done(300'000 * 1024, 1, 1));
    EXPECT_TRUE(model.selectedPIDs.get().empty());
    EXPECT_EQ(row(10), nullptr);
    EXPECT_NE(row(11), nullptr);  // refused: still listed
    EXPECT_EQ(workspace.requests.size(), 2u);  // nothing forced, nothing else asked
}

// An ended process its parent has not reaped keeps its process entry but is no application: it quit.
TEST_F(BoostViewModelTest, AnEndedProcessNotYetReapedCountsAsQuit) {
    addApp(10, "Editor", 300'000'000);
    workspace.onTerminate = [&](std::int32_t pid, bool) {
        std::erase_if(workspace.applications, [&](const auto& app) { return app.processIdentifier == pid; });
    };
    model.refresh();
    model.toggleSelection(*row(10));
    model.boostSelected();
    clock.advance(1401ms);
    // Memory did not change, so 0 bytes are freed, and the third figure is 0 because nothing
    // refused.
    EXPECT_EQ(model.boostState.get(), BoostState::done(0, 1, 0));
}

// While the confirmation was open, one ended and was reaped and one ended awaiting its parent: neither was quit.
TEST_F(BoostViewModelTest, OnlyProcessesThisQuitAskedCount) {
    for (const auto& [pid, name] : {std::pair{10, "Editor"}, {11, "Player"}, {12, "Viewer"}}) addApp(pid, name, 1'000'000);
    workspace.onTerminate = [&](std::int32_t pid, bool) { endProcess(pid); };
    model.refresh();
    for (const auto pid : {10, 11, 12}) model.toggleSelection(*row(pid));
    const auto confirmed = model.selectedApps();
    endProcess(11);
    // After pid 11 is erased, the last application is pid 12. Marking it terminated means the
    // boost skips it as well.
    workspace.applications.back().isTerminated = true;
    model.boostSelected(confirmed);
    clock.advance(BoostViewModel::kSettleWait);
    EXPECT_EQ(workspace.requests, (std::vector<std::pair<std::int32_t, bool>>{{10, false}}));
    EXPECT_EQ(model.boostState.get(), BoostState::done(0, 1, 0));
}

TEST_F(BoostViewModelTest, MemoryThatRoseDuringTheBoostFreesNothing) {
    addApp(10, "Editor", 1'000'000);
    // Free falls by 50'000 kB and used rises by 30'000 kB. Neither measure shows a gain, so the
    // freed figure is clamped to 0.
    workspace.onTerminate = [&](std::int32_t pid, bool) { endProcess(pid), setMemory(50'000, 90'000); };
    model.refresh();
    model.toggleSelection(*row(10));
    model.boostSelected();
    clock.advance(BoostViewModel::kSettleWait);
    EXPECT_EQ(model.boostState.get(), BoostState::done(0, 1));
}

TEST_F(BoostViewModelTest, ABoostKeepsToItsTargetsWhileTheListRefreshesDuringTheWait) {
    addApp(10, "Editor", 1'000'000);
    addApp(11, "Player", 2'000'000);
    workspace.onTerminate = [&](std::int32_t pid, bool) { endProcess(pid); };
    // start refreshes at once, so rows exist before the first toggle.
    model.start();
    model.toggleSelection(*row(10));
    model.boostSelected();
    model.toggleSelection(*row(11));
    model.boostSelected();  // still waiting: ignored
    EXPECT_EQ(workspace.requests, (std::vector<std::pair<std::int32_t, bool>>{{10, false}}));

    clock.advance(1s);
    clock.advance(3s);  // a refresh at 3 s, the boost ends at 1.4 s
    EXPECT_EQ(model.boostState.get().count, 1);
    EXPECT_EQ(workspace.requests.size(), 1u);

    // A later boost starts from done again.
    model.toggleSelection(*row(11));
    model.boostSelected();
    EXPECT_EQ(model.boostState.get(), BoostState::boosting());
    // 2 s is longer than the 1.4 s wait, so the second boost has finished.
    clock.advance(2s);
    EXPECT_EQ(model.boostState.get().phase, BoostState::Phase::done);
    EXPECT_EQ(workspace.requests.back(), (std::pair<std::int32_t, bool>{11, false}));
}

TEST_F(BoostViewModelTest, AQuitReachesOnlyTheProcessesTheUserConfirmed) {
    addApp(10, "Editor", 1'000'000);
    addApp(11, "Player", 1'000'000);
    model.refresh();
    model.toggleSelection(*row(10));
    model.toggleSelection(*row(11));
    const auto confirmed = model.selectedApps();
    ASSERT_EQ(confirmed.size(), 2u);

    // The editor ends and the same program starts again under its pid.
    processes[10].startTicks = 9000;
    tree.addProcess(processes[10]);
    workspace.applications[0].startTime = 9000;
    model.boostSelected(confirmed);
    EXPECT_EQ(workspace.requests, (std::vector<std::pair<std::int32_t, bool>>{{11, false}}));

    // A refresh also drops the pid from the selection.
    model.toggleSelection(*row(10));
    // The row still carries the old start time, and the refresh sees that pid 10 now names another
    // process.
    model.refresh();
    EXPECT_FALSE(model.selectedPIDs.get().contains(10));
}

TEST_F(BoostViewModelTest, AModelGoneDuringTheWaitIsNeverCalledBack) {
    addApp(10, "Editor", 1'000'000);
    auto shortLived = std::make_unique<BoostViewModel>(sampler, clock, clock);
    shortLived->start();
    shortLived->toggleSelection(shortLived->processes.get().front());
    shortLived->boostSelected();
    // One timer is the refresh loop and the other is the settle wait. Destroying the model must
    // cancel both, so the later advance fires nothing into freed memory.
    ASSERT_EQ(clock.activeTimerCount(), 2u);
    shortLived.reset();
    EXPECT_EQ(clock.activeTimerCount(), 0u);
    clock.advance(5s);
}

}  // namespace
}  // namespace zentrel::viewmodels
