/*
 * Joins the statistics source with the workspace's running applications into memory, CPU and
 * per-process readings, and quits applications. Each method reads afresh; every one that needs
 * applications calls workspace_.runningApplications(), which rescans all processes each time. Both
 * quit paths go through requestQuit, which refuses other sessions' applications before the
 * workspace is asked.
 */
#include "services/processes/ProcessSampler.hpp"

#include "services/processes/Utf8.hpp"

#include <algorithm>

namespace zentrel::services {

namespace {

bool requestQuit(Workspace& workspace, const RunningApplication& application, bool force) {
    // An application of another session is refused; one that has already ended counts as done
    // without a signal.
    if (!application.isOfThisSession) return false;
    if (application.isTerminated) return true;
    return workspace.terminate(application, force);
}

}  // namespace

ProcessSampler::ProcessSampler(SystemStatistics& statistics, Workspace& workspace, const platform::Clock& clock)
    : statistics_(statistics), workspace_(workspace), clock_(clock) {}

MemorySnapshot ProcessSampler::readMemorySnapshot() const {
    return MemorySnapshot::from(statistics_.physicalMemory(), statistics_.memoryCounters());
}

std::optional<CpuLoadTicks> ProcessSampler::sampleCPULoadTicks() const {
    const auto ticks = statistics_.cpuTicks();
    if (!ticks) return std::nullopt;
    CpuLoadTicks load;
    // Example: user 100, system 50, nice 10 and idle 840 give busy 160 and total 1000.
    load.busy = ticks->user + ticks->system + ticks->nice;
    load.total = load.busy + ticks->idle;
    return load;
}

ProcessMap ProcessSampler::sampleAllProcesses() const {
    const auto pids = statistics_.listPids();
    ProcessMap samples;
    samples.reserve(pids.size());
    for (const std::int32_t pid : pids) {
        // Drops pids below 1; a pid whose task info cannot be read is skipped.
        if (pid < 1) continue;
        const auto info = statistics_.taskInfo(pid);
        if (!info) continue;
        // insert_or_assign lets a repeated pid keep its last sample.
        samples.insert_or_assign(pid, ProcessSample{pid, info->residentBytes, info->cpuTimeNanos, info->startTime});
    }
    return samples;
}

RunningApplicationMap ProcessSampler::runningAppsByPID() const {
    RunningApplicationMap applications;
    // A pid listed twice keeps its last application.
    for (auto& application : workspace_.runningApplications())
        applications.insert_or_assign(application.processIdentifier, std::move(application));
    return applications;
}

std::optional<std::string> ProcessSampler::appIcon(std::int32_t pid) const {
    // Takes a full listing on each call. It gives nullopt both when no application has the pid and
    // when that application has no icon.
    for (const auto& application : workspace_.runningApplications()) {
        if (application.processIdentifier == pid) return application.icon;
    }
    return std::nullopt;
}

std::string ProcessSampler::processName(std::int32_t pid) const {
    const auto name = statistics_.processName(pid);
    if (!name) return "PID " + std::to_string(pid);
    // Cuts at the first NUL so padding does not enter the name, and replaces invalid UTF-8.
    return replacingInvalidUtf8(name->substr(0, name->find('\0')));
}

std::vector<BoostProcess> ProcessSampler::listBoostProcesses(std::size_t limit) const {
    const std::int32_t ownPid = statistics_.currentPid();
    const auto samples = sampleAllProcesses();
    std::vector<BoostProcess> rows;
    // With no samples at all there are no rows, rather than rows without memory figures.
    if (samples.empty()) return rows;
    for (const auto& [pid, application] : runningAppsByPID()) {
        auto sample = samples.find(pid);
        // Applications without a memory sample, this program itself, and applications of other
        // sessions are left out.
        if (sample == samples.end() || pid == ownPid || !application.isOfThisSession) continue;
        BoostProcess row;
        row.pid = pid;
        row.name = application.localizedName ? *application.localizedName : processName(pid);
        row.appID = application.appID;
        row.residentBytes = sample->second.residentBytes;
        row.isApp = true;
        row.isActive = application.isActive;
        row.isOfThisSession = true;
        row.startTime = sample->second.startTime;
        rows.push_back(std::move(row));
    }
    // Stable, so ties keep the order in which they were collected; a limit of 0 leaves no rows.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const BoostProcess& a, const BoostProcess& b) { return a.residentBytes > b.residentBytes; });
    if (rows.size() > limit) rows.resize(limit);
    return rows;
}

bool ProcessSampler::terminateProcess(std::int32_t pid, bool force) {
    for (const auto& application : workspace_.runningApplications()) {
        // Only the first application listed with the pid is asked; a pid not in the listing gives
        // false.
        if (application.processIdentifier == pid) return requestQuit(workspace_, application, force);
    }
    return false;
}

std::vector<BoostProcess> ProcessSampler::quitProcesses(const std::vector<BoostProcess>& confirmed) {
    const auto applications = runningAppsByPID();
    std::vector<BoostProcess> delivered;
    for (const auto& row : confirmed) {
        auto application = applications.find(row.pid);
        if (application == applications.end()) continue;
        // A pid that now belongs to another process is left alone.
        const auto& current = application->second;
        // The identifier is compared only when the row has one. The name falls back to the
        // kernel's name, as listBoostProcesses built it.
        if (row.appID && current.appID != row.appID) continue;
        if (current.localizedName.value_or(processName(row.pid)) != row.name) continue;
        // Start times are compared only when both sides know theirs; a zero on either side skips
        // this check.
        if (row.startTime != 0 && current.startTime != 0 && current.startTime != row.startTime) continue;
        // One that ended by itself was not quit by this request.
        if (!current.isTerminated && requestQuit(workspace_, current, false)) delivered.push_back(row);
    }
    return delivered;
}

}  // namespace zentrel::services
