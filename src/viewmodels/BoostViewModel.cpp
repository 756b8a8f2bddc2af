/*
 * Keeps a live, sorted list of processes, memory and system CPU load by sampling the process
 * sampler on a repeating timer, and publishes the results through observable properties. Each
 * refresh compares against the previous process samples, sample time and CPU ticks, so CPU
 * percentages and the pruning of the selection both depend on that stored state. Boosting asks the
 * sampler to quit the chosen applications. After a fixed settle wait it refreshes again, then
 * reports freed memory and how many applications quit or still run. The settle timer also blocks a
 * second boost until the first is over.
 */
#include "viewmodels/BoostViewModel.hpp"

#include "platform/text/Localization.hpp"
#include "services/processes/CpuPercent.hpp"

#include <algorithm>

namespace zentrel::viewmodels {

using services::BoostProcess;

std::string BoostViewModel::rawValue(SortMode mode) { return mode == SortMode::memory ? "memory" : "cpu"; }

std::string BoostViewModel::title(SortMode mode) {
    return platform::localized(mode == SortMode::memory ? "Memory" : N_("CPU"));
}

// The first refresh measures its elapsed time from construction.
BoostViewModel::BoostViewModel(services::ProcessSampler& sampler, const platform::Clock& clock,
                               platform::TimerScheduler& scheduler)
    : sampler_(sampler), clock_(clock), scheduler_(scheduler), prevSampleTime_(clock.now()) {}

void BoostViewModel::start() {
    // Calling it again while the loop runs does nothing. Otherwise it refreshes at once, so data
    // is there before the first interval ends.
    if (loop_.isActive()) return;
    refresh();
    loop_ = scheduler_.scheduleRepeating(kRefreshInterval, [this] { refresh(); });
}

void BoostViewModel::stop() { loop_.cancel(); }

void BoostViewModel::updateSystemCPU() {
    // If sampling fails, the stored baseline stays as it was. The first success only stores the
    // baseline.
    const auto ticks = sampler_.sampleCPULoadTicks();
    if (!ticks) return;
    if (prevCPUTicks_) {
        // Unsigned differences, so a counter that wrapped still counts forward.
        const std::uint64_t total = ticks->total - prevCPUTicks_->total;
        const std::uint64_t busy = ticks->busy - prevCPUTicks_->busy;
        // Example: total 1000→1400 and busy 300→400 give 100/400 = 0.25. A zero total keeps the
        // last published value.
        if (total != 0)
            systemCPU.set(std::clamp(static_cast<double>(busy) / static_cast<double>(total), 0.0, 1.0));
    }
    prevCPUTicks_ = ticks;
}

void BoostViewModel::refresh() {
    memory.set(sampler_.readMemorySnapshot());
    updateSystemCPU();

    const platform::Date now = clock_.now();
    // Floored at 1 ns, so two refreshes at the same clock time never divide by zero.
    const double elapsedNanos = std::max(now.timeIntervalSince(prevSampleTime_) * 1e9, 1.0);
    auto samples = sampler_.sampleAllProcesses();
    const auto applications = sampler_.runningAppsByPID();
    const std::int32_t ownPid = sampler_.currentPid();
    const int processors = sampler_.activeProcessorCount();
    processors_ = std::max(processors, 1);

    std::vector<BoostProcess> rows;
    rows.reserve(samples.size());
    for (const auto& [pid, sample] : samples) {
        BoostProcess row;
        row.pid = pid;
        auto previous = prevSamples_.find(pid);
        row.cpuPercent = services::cpuPercent(previous == prevSamples_.end() ? nullptr : &previous->second, sample,
                                              elapsedNanos, processors);
        if (auto application = applications.find(pid); application != applications.end()) {
            // A name that stays empty here is looked up below, once the row is known to be shown.
            row.name = application->second.localizedName.value_or("");
            row.appID = application->second.appID;
            row.isApp = true;
            row.isActive = application->second.isActive;
            row.isOfThisSession = application->second.isOfThisSession;
        }
        row.residentBytes = sample.residentBytes;
        row.isCurrentApp = pid == ownPid;
        row.startTime = sample.startTime;
        rows.push_back(std::move(row));
    }
    // Icons are gathered only for the shown applications that have one.
    auto visible = visibleProcesses(std::move(rows));
    for (auto& row : visible) {
        if (row.name.empty()) row.name = sampler_.processName(row.pid);
    }

    std::map<std::int32_t, std::string> icons;
    for (const auto& row : visible) {
        if (!row.isApp) continue;
        auto application = applications.find(row.pid);
        if (application != applications.end() && application->second.icon) icons[row.pid] = *application->second.icon;
    }
    processes.set(std::move(visible));
    processIcons.set(std::move(icons));

    // Processes that ended leave the selection, and so do pids that another
    // process has taken since the last refresh.
    selectedPIDs.modify([&](std::set<std::int32_t>& selected) {
        // A pid is dropped if it is missing from the new samples, or if its start time differs
        // from the previous sample.
        std::erase_if(selected, [&](std::int32_t pid) {
            auto now = samples.find(pid);
            if (now == samples.end()) return true;
            auto before = prevSamples_.find(pid);
            return before != prevSamples_.end() && before->second.startTime != now->second.startTime;
        });
    });
    // This must come after the pruning above, which still reads the old samples.
    prevSamples_ = std::move(samples);
    prevSampleTime_ = now;
    sampled_ = true;
}

std::vector<BoostProcess> BoostViewModel::visibleProcesses(std::vector<BoostProcess> rows) const {
    // Hides non-application rows unless background processes are shown. Both sorts are stable and
    // descending, so ties keep the sampler's order; the list is then cut to kDisplayLimit.
    if (!showBackground.get()) std::erase_if(rows, [](const BoostProcess& row) { return !row.isApp; });
    if (sortMode.get() == SortMode::memory) {
        std::stable_sort(rows.begin(), rows.end(),
                         [](const BoostProcess& a, const BoostProcess& b) { return a.residentBytes > b.residentBytes; });
    } else {
        std::stable_sort(rows.begin(), rows.end(),
                         [](const BoostProcess& a, const BoostProcess& b) { return a.cpuPercent > b.cpuPercent; });
    }
    if (rows.size() > kDisplayLimit) rows.resize(kDisplayLimit);
    return rows;
}

void BoostViewModel::toggleSelection(const BoostProcess& process) {
    // Only selectable applications can be toggled. If erasing removes nothing, the pid was absent
    // and is added.
    if (!process.isApp || !process.isOfThisSession || process.isCurrentApp) return;
    selectedPIDs.modify([&](std::set<std::int32_t>& selected) {
        if (!selected.erase(process.pid)) selected.insert(process.pid);
    });
}

void BoostViewModel::selectHeavyApps(int thresholdMB) {
    // Decimal megabytes, widened before multiplying: 500 gives 500,000,000 bytes. The result
    // replaces the selection, and the frontmost app is never picked.
    const std::int64_t threshold = static_cast<std::int64_t>(thresholdMB) * 1'000'000;
    std::set<std::int32_t> heavy;
    for (const auto& row : selectableApps()) {
        if (!row.isActive && row.residentBytes >= threshold) heavy.insert(row.pid);
    }
    selectedPIDs.set(std::move(heavy));
}

void BoostViewModel::clearSelection() {
    selectedPIDs.modify([](std::set<std::int32_t>& selected) { selected.clear(); });
}

// Built from the published rows only, so a selected pid that is hidden or past the display limit
// is left out of the counts, bytes and apps below.
std::vector<BoostProcess> BoostViewModel::selectableApps() const {
    std::vector<BoostProcess> apps;
    for (const auto& row : processes.get()) {
        if (row.isApp && row.isOfThisSession && !row.isCurrentApp) apps.push_back(row);
    }
    return apps;
}

int BoostViewModel::selectedCount() const {
    const auto apps = selectableApps();
    return static_cast<int>(std::count_if(apps.begin(), apps.end(),
                                          [&](const BoostProcess& row) { return selectedPIDs.get().contains(row.pid); }));
}

std::int64_t BoostViewModel::selectedBytes() const {
    std::int64_t bytes = 0;
    for (const auto& row : selectableApps()) {
        if (selectedPIDs.get().contains(row.pid)) bytes += row.residentBytes;
    }
    return bytes;
}

std::vector<BoostProcess> BoostViewModel::selectedApps() const {
    std::vector<BoostProcess> selected;
    for (const auto& row : selectableApps()) {
        if (selectedPIDs.get().contains(row.pid)) selected.push_back(row);
    }
    return selected;
}

void BoostViewModel::boostSelected() { boostSelected(selectedApps()); }

void BoostViewModel::boostSelected(const std::vector<BoostProcess>& confirmed) {
    // Ignored while a boost is settling. The confirmed rows are filtered again to selectable ones,
    // and an empty result leaves the state unchanged.
    if (settle_.isActive()) return;
    std::vector<BoostProcess> targets;
    for (const auto& row : confirmed) {
        if (row.isApp && row.isOfThisSession && !row.isCurrentApp) targets.push_back(row);
    }
    if (targets.empty()) return;

    boostState.set(BoostState::boosting());
    const services::MemorySnapshot before = memory.get();
    // Exactly the rows the user chose; what is counted is known once the wait is over.
    auto asked = sampler_.quitProcesses(targets);
    // The closure holds copies of the snapshot before the quit and of both lists.
    settle_ = scheduler_.scheduleOnce(kSettleWait, [this, before, targets, asked = std::move(asked)] {
        finishBoost(before, targets, asked);
    });
}

void BoostViewModel::finishBoost(services::MemorySnapshot before, const std::vector<BoostProcess>& targets,
                                 const std::vector<BoostProcess>& asked) {
    // Cancelling here also reopens boostSelected. The refresh that follows updates the memory and
    // prevSamples_ that are read below.
    settle_.cancel();  // fired: the next boost may start
    refresh();
    const auto& after = memory.get();
    // Example: free 2→3 GB and used 6→5.5 GB give max(1, 0.5, 0) = 1 GB.
    const std::int64_t freed = std::max({after.free - before.free, before.used - after.used, std::int64_t{0}});
    // A quit counts once a process it asked is gone: its pid ended or went to another process, or
    // it is no running application any more (an ended process its parent has not reaped yet is
    // none). A target that still runs did not quit, asked or not; one that ended by itself is neither.
    const auto applications = sampler_.runningAppsByPID();
    const auto stillRuns = [&](const BoostProcess& row) {
        const auto sample = prevSamples_.find(row.pid);
        // A start time of 0 skips the pid-reuse comparison.
        if (sample == prevSamples_.end() || (row.startTime != 0 && sample->second.startTime != row.startTime))
            return false;
        const auto application = applications.find(row.pid);
        return application != applications.end() && !application->second.isTerminated;
    };
    const auto quit = std::count_if(asked.begin(), asked.end(), [&](const BoostProcess& row) { return !stillRuns(row); });
    const auto notQuit = std::count_if(targets.begin(), targets.end(), stillRuns);
    // The selection is cleared before the done state is published.
    clearSelection();
    boostState.set(BoostState::done(freed, static_cast<int>(quit), static_cast<int>(notQuit)));
}

}  // namespace zentrel::viewmodels
