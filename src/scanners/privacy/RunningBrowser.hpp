#pragma once
// Whether a browser has a cookie store in use, and which browser a store
// belongs to. A store is in use when
//  - a live process of any pid namespace holds a file of its profile open,
//    matched by device and inode, so that a sandbox's own paths count too;
//  - Firefox's "lock" or ".parentlock" holds an fcntl lock (seen from every
//    namespace);
//  - Firefox's "lock" link names another computer's address, or a pid alive
//    here (a pid of a Flatpak's sandbox is not of this namespace: its
//    instance record answers instead);
//  - Chromium's "SingletonSocket" answers a connect;
//  - under ~/.var/app/APP/, a Flatpak instance of APP runs (its record in the
//    runtime folder, whose ".ref" the sandbox keeps locked);
//  - a Chromium "SingletonLock" names another computer.
// A missing Flatpak record clears none of these. A Chromium lock naming this
// computer with none of them true is stale, as Chromium itself treats it,
// and so is a Firefox lock link of this computer whose pid has ended.

#include "model/BrowserKind.hpp"
#include "platform/files/FileSystem.hpp"
#include "platform/places/HostTable.hpp"
#include "platform/processes/ProcessSystem.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zentrel::scanners {

// Whether a store is in use, and where.
struct StoreUse {
    bool inUse = false;
    // The other computer whose browser holds it, as its lock names it; empty
    // when the browser is of this computer or not known.
    std::string otherHost;

    bool operator==(const StoreUse&) const = default;
};

class RunningBrowsers {
public:
    RunningBrowsers(const platform::ProcessSystem& system, const platform::FileSystem& fileSystem);
    // The running system's.
    [[nodiscard]] static const RunningBrowsers& shared();

    [[nodiscard]] StoreUse use(const std::string& storePath) const;
    [[nodiscard]] bool isInUse(const std::string& storePath) const { return use(storePath).inUse; }

private:
    [[nodiscard]] StoreUse firefoxUse(const std::filesystem::path& profile) const;
    [[nodiscard]] StoreUse chromiumUse(const std::filesystem::path& userData, const std::string& lockText) const;
    // Whether a Firefox lock's IPv4 address is one this computer's name resolves to, or loopback.
    [[nodiscard]] bool isThisHostsAddress(const std::string& address) const;
    // Whether a record says an instance of the Flatpak `app` runs.
    [[nodiscard]] bool flatpakRuns(const std::string& app) const;
    // Whether a live process other than this one holds a file under `folder` open.
    [[nodiscard]] bool someProcessHoldsFileUnder(const std::filesystem::path& folder) const;

    const platform::ProcessSystem& system_;
    const platform::FileSystem& fileSystem_;
};

// Whether the running system's browser has the store at `storePath` in use,
// and the other computer that holds it where its lock names one.
[[nodiscard]] StoreUse storeUse(const std::string& storePath);

// The Flatpak application whose data folder (~/.var/app/APP) holds `path`.
[[nodiscard]] std::optional<std::string> flatpakAppOfPath(const std::filesystem::path& path);

// Where a browser keeps its cookie stores: a Chromium-family user-data
// folder, or a folder of Firefox profiles.
struct BrowserFolder {
    model::BrowserKind browser;
    std::filesystem::path folder;
};
// The browsers' folders of a host, as its table names them.
[[nodiscard]] std::vector<BrowserFolder> browserFolders(const platform::HostTable& table);
// The browser whose folder holds a store; none when no folder does.
[[nodiscard]] std::optional<model::BrowserKind> browserOfStore(const std::string& storePath,
                                                               const std::vector<BrowserFolder>& folders);

}  // namespace zentrel::scanners
