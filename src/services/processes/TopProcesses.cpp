/*
 * Turns the energy ranking into rows that may be offered for quitting, and quits such rows through
 * ProcessSampler::quitProcesses, which checks them again against a fresh listing.
 */
#include "services/processes/TopProcesses.hpp"

#include "services/energy/EnergyRanking.hpp"

#include <algorithm>

namespace zentrel::services {

std::vector<BoostProcess> topProcesses(const ProcessSampler& sampler, const ProcessMap& previousSamples,
                                       platform::Date since, std::size_t limit) {
    const std::int32_t ownPid = sampler.currentPid();
    std::vector<BoostProcess> rows;
    // At least 10 are ranked so the filter below can still fill limit rows; with a limit of 0 the
    // loop breaks on its first reading.
    for (const auto& reading : topEnergyProcesses(sampler, previousSamples, since, std::max<std::size_t>(limit, 10))) {
        if (rows.size() == limit) break;
        // The frontmost application, and one of another session, is never offered for quitting.
        if (!reading.isApp || !reading.isOfThisSession || reading.pid == ownPid || reading.isActive) continue;
        BoostProcess row;
        row.pid = reading.pid;
        row.name = reading.name;
        row.appID = reading.appID;
        row.residentBytes = reading.residentBytes;
        row.cpuPercent = reading.cpuPercent;
        row.isApp = true;
        row.isOfThisSession = true;
        row.startTime = reading.startTime;
        rows.push_back(std::move(row));
    }
    return rows;
}

int quitTopProcesses(ProcessSampler& sampler, const ProcessMap& previousSamples, platform::Date since,
                     std::size_t limit) {
    // Counts only the requests quitProcesses reports as delivered.
    return static_cast<int>(sampler.quitProcesses(topProcesses(sampler, previousSamples, since, limit)).size());
}

}  // namespace zentrel::services
