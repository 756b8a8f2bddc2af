/*
 * Exercises ProcessSampler over a fake /proc tree, a fake workspace of running applications and a
 * fake clock, with ProcfsSystemStatistics reading the tree for the sampler. The fixture builds
 * these in member order: the tree exists before the statistics point at its root, and both exist
 * before the sampler takes them. Tests seed the tree and the workspace, then read memory, CPU
 * ticks, per-process samples, names and icons. Others check which applications the boost list
 * shows and which ones quitting and terminating really ask to end.
 */
#include "services/processes/ProcessSampler.hpp"

#include "doubles/FakeClock.hpp"
#include "doubles/FakeProcTree.hpp"
#include "doubles/FakeWorkspace.hpp"
#include "doubles/TempDir.hpp"
#include "services/processes/ProcfsSystemStatistics.hpp"
#include "services/processes/TopProcesses.hpp"

#include <gtest/gtest.h>

namespace zentrel::services {
namespace {

using testing::FakeProcTree;

// This program's own pid. The statistics get it as currentPid, and the boost list must leave out
// the process that has it.
constexpr std::int32_t kOwnPid = 500;

class ProcessSamplerTest : public ::testing::Test {
protected:
    // Memory is given in pages. With the fixture's page size of 1000, 20 pages read back as 20'000
    // bytes.
    void addProcess(std::int32_t pid, std::string name, std::int64_t pages) {
        tree.addProcess({.pid = pid, .name = std::move(name), .residentPages = pages});
    }
    // Keeps only the pids, so the order of the rows can be compared in one expectation.
    std::vector<std::int32_t> pidsOf(const std::vector<BoostProcess>& rows) {
        std::vector<std::int32_t> pids;
        for (const auto& row : rows) pids.push_back(row.pid);
        return pids;
    }

    testing::TempDir temp;
    FakeProcTree tree{temp / "proc"};
    // A page size of 1000 and 100 clock ticks per second keep the expected byte and time numbers
    // round.
    ProcfsSystemStatistics statistics{
        {.procRoot = tree.root(), .pageSize = 1000, .clockTicksPerSecond = 100, .currentPid = kOwnPid}};
    testing::FakeWorkspace workspace;
    testing::FakeClock clock;
    ProcessSampler sampler{statistics, workspace, clock};
};

TEST_F(ProcessSamplerTest, MemorySnapshotFromMeminfoAndItsFallback) {
    tree.writeMeminfo({{"MemTotal", 1000}, {"MemFree", 100}, {"Active(anon)", 300}, {"Inactive(anon)", 200},
                       {"Active(file)", 150}, {"Inactive(file)", 50}, {"SUnreclaim", 100}});
    // Each meminfo value is multiplied by 1024. MemTotal 1000 gives 1'024'000. App is anon 300 +
    // 200 = 500, so 512'000. Cached is file 150 + 50 = 200, so 204'800. Wired is SUnreclaim 100,
    // so 102'400. Used is app plus wired, 600, so 614'400.
    EXPECT_EQ(sampler.readMemorySnapshot(), (MemorySnapshot{.total = 1024'000, .used = 614'400, .free = 102'400,
                                                            .wired = 102'400, .app = 512'000, .cached = 204'800}));
    // With only MemTotal known, free is reported as the whole total and every other field stays
    // zero.
    tree.writeMeminfo({{"MemTotal", 1000}});
    EXPECT_EQ(sampler.readMemorySnapshot(), (MemorySnapshot{.total = 1024'000, .free = 1024'000}));
}

TEST_F(ProcessSamplerTest, CpuLoadTicksAddBusyTimeToIdleTime) {
    // Busy ticks are 10 + 2 + 8 = 20. The second number is that busy time plus the 80 idle ticks,
    // 100.
    tree.writeStat({10, 2, 8, 80}, 2);
    EXPECT_EQ(sampler.sampleCPULoadTicks(), (CpuLoadTicks{20, 100}));
}

TEST_F(ProcessSamplerTest, SamplesEveryReadableProcess) {
    addProcess(1, "init", 10);
    addProcess(42, "worker", 20);
    temp.makeDirectory("proc/43");  // ended between listing and reading
    const auto samples = sampler.sampleAllProcesses();
    ASSERT_EQ(samples.size(), 2u);
    // 20 pages at 1000 bytes each give 20'000 resident bytes.
    EXPECT_EQ(samples.at(42), (ProcessSample{42, 20'000, 0, 5000}));
    EXPECT_FALSE(samples.contains(43));
    // No sample is made for pid 0.
    EXPECT_FALSE(samples.contains(0));
}

TEST_F(ProcessSamplerTest, ProcessNamesFallBackToThePidAndAreValidText) {
    // The second name ends in a byte that is not valid UTF-8. The expectation below wants it
    // replaced, not dropped or passed through.
    addProcess(7, "caf\xC3\xA9", 1);
    addProcess(8, "bad\xFF", 1);
    EXPECT_EQ(sampler.processName(7), "café");
    EXPECT_EQ(sampler.processName(8), "bad\xEF\xBF\xBD");
    // A pid with no process entry gets a name built from the pid.
    EXPECT_EQ(sampler.processName(999), "PID 999");
}

TEST_F(ProcessSamplerTest, AppIconsOnlyForRunningApplications) {
    workspace.add(7, "Seven", "org.seven");
    EXPECT_EQ(sampler.appIcon(7), "icon-7");
    EXPECT_EQ(sampler.appIcon(8), std::nullopt);
}

TEST_F(ProcessSamplerTest, BoostListHoldsRunningAppsOtherThanThisProgramByMemory) {
    addProcess(10, "small", 100);
    addProcess(11, "large", 900);
    addProcess(12, "background", 5000);
    addProcess(kOwnPid, "zentrel", 9000);
    addProcess(14, "medium", 500);
    workspace.add(10, "Small", "org.small");
    workspace.add(11, "Large", "org.large", true);
    workspace.add(kOwnPid, "Zentrel", "com.torvane.zentrel");
    workspace.add(14, "Medium", "org.medium");
    workspace.add(15, "No Sample", "org.gone");
    addProcess(16, "other", 8000);
    workspace.add(16, "Of Another Session", "org.other", false, false);

    // Only workspace applications of this session that also have a process sample count. 12 has no
    // application, 15 has no sample, 16 is of another session and 500 is this program. The rest
    // sort by resident memory: 900, 500, then 100 pages.
    const auto rows = sampler.listBoostProcesses(10);
    EXPECT_EQ(pidsOf(rows), (std::vector<std::int32_t>{11, 14, 10}));
    // The menu bar's heavy apps: neither the one in front nor one of another session.
    EXPECT_EQ(pidsOf(topProcesses(sampler, {}, clock.now(), 10)), (std::vector<std::int32_t>{14, 10}));
    for (const auto& row : rows) {
        EXPECT_TRUE(row.isApp);
        EXPECT_FALSE(row.isCurrentApp);
        // Every row reports zero CPU in this single sampling.
        EXPECT_EQ(row.cpuPercent, 0.0);
    }
    EXPECT_EQ(rows[0].name, "Large");
    EXPECT_EQ(rows[0].appID, "org.large");
    // 900 pages × 1000 bytes.
    EXPECT_EQ(rows[0].residentBytes, 900'000);
    EXPECT_TRUE(rows[0].isActive);
    // The limit cuts the sorted list: 2 keeps the two largest and 0 gives none.
    EXPECT_EQ(pidsOf(sampler.listBoostProcesses(2)), (std::vector<std::int32_t>{11, 14}));
    EXPECT_TRUE(sampler.listBoostProcesses(0).empty());
}

TEST_F(ProcessSamplerTest, TerminatingAnswersForGoneEndedAndRunningApplications) {
    workspace.add(20, "Running", "org.running");
    workspace.add(21, "Ended", "org.ended");
    workspace.applications.back().isTerminated = true;
    workspace.add(22, "Of Another Session", "org.other", false, false);

    // Pid 99 has no application and 22 is of another session, so both fail without a request to
    // the workspace. Pid 21 has already ended and counts as done, also without a request.
    EXPECT_FALSE(sampler.terminateProcess(99, false));
    EXPECT_FALSE(sampler.terminateProcess(22, false));
    EXPECT_TRUE(sampler.terminateProcess(21, false));
    EXPECT_TRUE(sampler.terminateProcess(20, false));
    EXPECT_TRUE(sampler.terminateProcess(20, true));
    // Once pid 20 refuses, terminating it fails, though the request is still recorded.
    workspace.refusing.insert(20);
    EXPECT_FALSE(sampler.terminateProcess(20, false));
    // The recorded requests show the force flag passed through, and show that only pid 20 was ever
    // asked.
    EXPECT_EQ(workspace.requests, (std::vector<std::pair<std::int32_t, bool>>{{20, false}, {20, true}, {20, false}}));
}

TEST_F(ProcessSamplerTest, QuittingConfirmedRowsAsksExactlyThoseApplications) {
    workspace.add(30, "Mail", "org.mail");
    workspace.add(31, "Notes", "org.notes");
    workspace.add(32, "Chat", "org.chat");
    workspace.add(33, "Photos", "org.photos");
    workspace.add(35, "Viewer", "org.viewer");
    workspace.add(36, "Player", "org.player");
    workspace.add(37, "Shell", "org.shell", false, false);
    // Viewer's running instance started at 900 while its row says 800, so it is not the
    // application the user confirmed. Player's 700 matches.
    workspace.applications[4].startTime = 900;
    workspace.applications[5].startTime = 700;
    workspace.refusing.insert(31);

    const std::vector<BoostProcess> confirmed = {
        {.pid = 30, .name = "Mail", .appID = "org.mail", .isApp = true},
        {.pid = 31, .name = "Notes", .appID = "org.notes", .isApp = true},
        // Chat ended and its pid went to Photos since the user confirmed.
        {.pid = 33, .name = "Chat", .appID = "org.chat", .isApp = true},
        {.pid = 34, .name = "Gone", .appID = "org.gone", .isApp = true},
        // The same application started again under the old pid.
        {.pid = 35, .name = "Viewer", .appID = "org.viewer", .isApp = true, .startTime = 800},
        // A row without an identifier is checked by its name.
        {.pid = 32, .name = "Mail", .isApp = true},
        {.pid = 36, .name = "Player", .isApp = true, .startTime = 700},
        // Checked again at quit time: it is not this session's.
        {.pid = 37, .name = "Shell", .appID = "org.shell", .isApp = true, .isOfThisSession = true},
    };
    // Only Mail and Player are quit. Notes is asked but refuses. The row for 33 names another
    // identifier, 34 has no application, and 35 has a different start time. The nameless row for
    // 32 names Mail while Chat runs there, and 37 is found to be another session's when checked
    // again.
    EXPECT_EQ(sampler.quitProcesses(confirmed), (std::vector<BoostProcess>{confirmed[0], confirmed[6]}));
    // Requests go only to rows that still match their running application, the refused Notes
    // included.
    EXPECT_EQ(workspace.requests,
              (std::vector<std::pair<std::int32_t, bool>>{{30, false}, {31, false}, {36, false}}));
}

}  // namespace
}  // namespace zentrel::services
