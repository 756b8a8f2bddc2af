/*
 * Ranks running applications by an energy score taken from one fresh sample of all processes,
 * compared against the caller's earlier samples. The score is CPU percent plus a memory term. The
 * result is sorted highest first and cut to the limit.
 */
#include "services/energy/EnergyRanking.hpp"

#include "services/processes/CpuPercent.hpp"

#include <algorithm>

namespace zentrel::services {

std::vector<model::ProcessEnergyReading> topEnergyProcesses(const ProcessSampler& sampler,
                                                            const ProcessMap& previousSamples, platform::Date since,
                                                            std::size_t limit) {
    // Seconds since `since` turned into nanoseconds, floored at 1, so a zero or negative span
    // still gives a positive interval.
    const double elapsedNanos = std::max(sampler.clock().now().timeIntervalSince(since) * 1e9, 1.0);
    const auto samples = sampler.sampleAllProcesses();
    const auto applications = sampler.runningAppsByPID();
    const std::int64_t totalMemory = sampler.readMemorySnapshot().total;
    const std::int32_t ownPid = sampler.currentPid();
    const int processors = sampler.activeProcessorCount();

    std::vector<model::ProcessEnergyReading> readings;
    // Only processes listed as running applications are scored; this program's own process and
    // applications missing from the fresh sample are skipped.
    for (const auto& [pid, application] : applications) {
        auto sample = samples.find(pid);
        if (pid == ownPid || sample == samples.end()) continue;
        auto previous = previousSamples.find(pid);
        // A pid with no earlier sample passes null.
        const double cpu = cpuPercent(previous == previousSamples.end() ? nullptr : &previous->second, sample->second,
                                      elapsedNanos, processors);
        // Memory adds up to 25 points as the resident share of all memory: 2 GiB of 16 GiB gives
        // 0.125 × 25 = 3.125. It adds zero when the total is below 1.
        const double memoryTerm =
            totalMemory < 1 ? 0.0
                            : static_cast<double>(sample->second.residentBytes) / static_cast<double>(totalMemory) * 25.0;
        model::ProcessEnergyReading reading;
        reading.pid = pid;
        reading.name = application.localizedName ? *application.localizedName : sampler.processName(pid);
        reading.appID = application.appID;
        reading.energyScore = cpu + memoryTerm;
        reading.cpuPercent = cpu;
        reading.residentBytes = sample->second.residentBytes;
        reading.isActive = application.isActive;
        reading.isApp = true;
        reading.isOfThisSession = application.isOfThisSession;
        reading.startTime = sample->second.startTime;
        readings.push_back(std::move(reading));
    }
    // Highest score first; equal scores keep no set order, since std::sort is not stable.
    std::sort(readings.begin(), readings.end(),
              [](const auto& a, const auto& b) { return a.energyScore > b.energyScore; });
    // A limit of 0 returns nothing.
    if (readings.size() > limit) readings.resize(limit);
    return readings;
}

}  // namespace zentrel::services
