/*
 * Lists this user's processes that run an installed desktop entry, and sends them quit signals.
 * runningApplications refreshes the entry index, reads each /proc folder the user owns, matches it
 * to an entry through entryOfProcess, and collects candidates in a pid-ordered map. Helpers are
 * then folded into the nearest ancestor that runs the same entry, both for the listing and for the
 * frontmost pid. terminate sends through the signaller with a check that rereads the process's
 * state, start time and session at the moment of sending.
 */
#include "services/processes/LinuxWorkspace.hpp"

#include "services/processes/ProcessEnvironment.hpp"
#include "services/processes/Procfs.hpp"
#include "services/processes/SmallFile.hpp"

#include <algorithm>
#include <csignal>
#include <map>

#include <sys/stat.h>

namespace zentrel::services {

namespace fs = std::filesystem;

namespace {

// Both variables are read together: a match needs the desktop file and also this very pid.
constexpr std::string_view kLaunchedFile = "GIO_LAUNCHED_DESKTOP_FILE";
constexpr std::string_view kLaunchedPid = "GIO_LAUNCHED_DESKTOP_FILE_PID";

// The lower-case file name of the program in a command line: its first
// argument, cut before any arguments a program wrote into it.
std::string programName(std::string_view commandLine) {
    // Example: "/usr/lib/Firefox -contentproc\0x\0" keeps "/usr/lib/Firefox -contentproc", the
    // next line cuts it at " -", the one after keeps "Firefox", and the transform gives "firefox".
    // Only ASCII A to Z are lowered; every other byte passes unchanged.
    std::string_view first = commandLine.substr(0, commandLine.find('\0'));
    if (const auto options = first.find(" -"); options != std::string_view::npos) first = first.substr(0, options);
    if (const auto slash = first.rfind('/'); slash != std::string_view::npos) first = first.substr(slash + 1);
    std::string name(first);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return name;
}

}  // namespace

std::vector<fs::path> LinuxWorkspace::applicationFoldersFor(const fs::path& dataHome, const fs::path& systemRoot) {
    // Returned in this order, with the user's data folder and its flatpak exports before the
    // system's folders.
    return {dataHome / "applications", dataHome / "flatpak/exports/share/applications",
            systemRoot / "var/lib/flatpak/exports/share/applications", systemRoot / "usr/local/share/applications",
            systemRoot / "usr/share/applications"};
}

// procRoot_ is kept as a string so each process folder is built by plain concatenation, as
// procRoot_ + "/" + pid.
LinuxWorkspace::LinuxWorkspace(Options options, ProcessSignaller& signaller)
    : procRoot_(options.procRoot.string()),
      userId_(options.userId),
      session_(std::move(options.session)),
      activeProcess_(options.activeProcess),
      signaller_(signaller),
      index_(std::move(options.applicationFolders), std::move(options.language)) {}

const DesktopEntry* LinuxWorkspace::entryOfProcess(const std::string& folder, std::int32_t pid) const {
    const auto commandLine = readSmallFile(folder + "/cmdline");
    // Kernel threads have no command line; neither have ended processes.
    if (!commandLine || commandLine->empty()) return nullptr;
    // The command line is tried first; the launcher's environment is only the fallback for
    // programs whose name matches no entry.
    if (const auto* entry = index_.entryForProgram(programName(*commandLine))) return entry;

    const auto environment = readSmallFile(folder + "/environ");
    if (!environment) return nullptr;
    // Only the process the launcher started carries its own pid in the variable. Children that
    // inherit the environment carry a different pid and get nullptr.
    if (environmentValue(*environment, kLaunchedPid) != std::to_string(pid)) return nullptr;
    const std::string_view launchedFile = environmentValue(*environment, kLaunchedFile);
    // An unset or empty file variable reads as empty and gives no entry.
    return launchedFile.empty() ? nullptr : index_.entryForFile(fs::path(launchedFile));
}

std::vector<RunningApplication> LinuxWorkspace::runningApplications() const {
    // Refreshed once before the scan, so every lookup in this listing comes from the same set of
    // entries.
    index_.refresh();
    // Ordered by pid, so the result comes out in ascending pid order; parents are looked up here
    // by pid.
    std::map<std::int32_t, Candidate> candidates;
    for (const std::int32_t pid : procfs::listProcessIds(procRoot_)) {
        const std::string folder = procRoot_ + "/" + std::to_string(pid);
        struct stat status {};
        // Skips processes of other users, and folders that vanished between the listing and the
        // stat.
        if (::stat(folder.c_str(), &status) != 0 || status.st_uid != userId_) continue;
        const DesktopEntry* entry = entryOfProcess(folder, pid);
        if (entry == nullptr) continue;
        const auto stat = readSmallFile(folder + "/stat");
        if (!stat) continue;
        const auto fields = procfs::statFieldsAfterName(*stat);
        if (fields.size() < 2) continue;
        // fields[0] is the state letter and fields[1] the parent pid. An unparsable parent becomes
        // 0, and a missing start time is stored as 0, meaning unknown.
        const auto parent = procfs::parseUnsigned(fields[1]);
        // Z (zombie) and X (dead) mark a process that has ended but still has a /proc entry.
        const bool ended = fields[0] == "Z" || fields[0] == "X";
        candidates.emplace(pid, Candidate{entry, static_cast<std::int32_t>(parent.value_or(0)), ended,
                                          procfs::startTime(*stat).value_or(0), session_.owns(folder)});
    }

    // A helper process in front stands for the application that started it.
    const auto front = activeProcess_ != nullptr ? activeProcess_->current() : std::nullopt;
    // A negative pid never matches a candidate, so with no tracker or no front pid no application
    // is marked active.
    std::int32_t active = front.value_or(-1);  // no pid is negative
    // Climbs while the parent is also a candidate with the same entry, so it stops on the process
    // the listing keeps. Example: 500 (parent 400) and 400 (parent 1) run one entry; active goes
    // from 500 to 400, and 400 is the one listed.
    for (auto found = candidates.find(active); found != candidates.end();) {
        auto parent = candidates.find(found->second.parentPid);
        if (parent == candidates.end() || parent->second.entry != found->second.entry) break;
        active = parent->first;
        found = parent;
    }

    std::vector<RunningApplication> applications;
    for (const auto& [pid, candidate] : candidates) {
        auto parent = candidates.find(candidate.parentPid);
        // A candidate whose parent runs the same entry is a helper and is not listed. Entries
        // compare by pointer, which holds because all of them come from this one refresh.
        if (parent != candidates.end() && parent->second.entry == candidate.entry) continue;
        RunningApplication application;
        application.processIdentifier = pid;
        application.localizedName = candidate.entry->name;
        application.appID = candidate.entry->id;
        application.icon = candidate.entry->icon;
        application.isTerminated = candidate.isTerminated;
        application.startTime = candidate.startTime;
        application.isActive = active == pid;
        application.isOfThisSession = candidate.isOfThisSession;
        applications.push_back(std::move(application));
    }
    return applications;
}

bool LinuxWorkspace::terminate(const RunningApplication& application, bool force) {
    const std::int32_t pid = application.processIdentifier;
    // SIGTERM asks the process to quit; SIGKILL, used when forced, cannot be caught.
    const int signal = force ? SIGKILL : SIGTERM;
    const std::string folder = procRoot_ + "/" + std::to_string(pid);
    // Asked again while the process is held: it must still be the one listed, running, and this session's.
    return signaller_.sendIf(pid, signal, [&] {
        const auto stat = readSmallFile(folder + "/stat");
        const auto fields = stat ? procfs::statFieldsAfterName(*stat) : std::vector<std::string_view>{};
        if (fields.empty() || fields[0] == "Z" || fields[0] == "X") return false;
        // A start time of 0 means the listing did not know it, and then only the state and the
        // session are checked. Otherwise a different start time means another process now has the
        // pid.
        const bool same = application.startTime == 0 || procfs::startTime(*stat) == application.startTime;
        return same && session_.owns(folder);
    });
}

}  // namespace zentrel::services
