/*
 * Scans each process listed under /proc and keeps those whose stat file names this process as
 * their parent.
 */
#include "doubles/ChildProcesses.hpp"

#include "services/processes/Procfs.hpp"
#include "services/processes/SmallFile.hpp"

#include <unistd.h>

namespace zentrel::testing {

std::set<pid_t> childProcesses() {
    std::set<pid_t> found;
    for (const auto pid : services::procfs::listProcessIds("/proc")) {
        const auto stat = services::readSmallFile("/proc/" + std::to_string(pid) + "/stat");
        // Skips a process that ended after the listing.
        if (!stat) continue;
        const auto fields = services::procfs::statFieldsAfterName(*stat);
        // Past the name, fields[0] is the state and fields[1] the parent id.
        if (fields.size() >= 2 && services::procfs::parseUnsigned(fields[1]) == static_cast<std::uint64_t>(::getpid()))
            found.insert(pid);
    }
    return found;
}

}  // namespace zentrel::testing
