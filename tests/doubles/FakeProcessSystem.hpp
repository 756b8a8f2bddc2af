#pragma once
// A process system of a test's making: the processes it lists, the files
// they hold open, the lock on each file and the answer of each socket.

#include "platform/processes/ProcessSystem.hpp"

#include <map>

#include <sys/stat.h>

namespace zentrel::testing {

class FakeProcessSystem final : public platform::ProcessSystem {
public:
    std::vector<platform::ProcessRecord> running;
    std::map<std::int64_t, std::vector<std::string>> open;  // paths, as the process opened them
    std::map<std::string, platform::FileLockState> locks;  // unknown for any other path
    std::map<std::string, platform::SocketAnswer> sockets;  // unreachable for any other path
    std::string host = "desk";
    std::vector<std::string> addresses = {"127.0.1.1"};
    std::string runtime;

    [[nodiscard]] std::optional<platform::ProcessRecord> process(std::int64_t pid) const override {
        for (const auto& each : running)
            if (each.pid == pid) return each;
        return std::nullopt;
    }
    [[nodiscard]] std::vector<platform::ProcessRecord> processes() const override { return running; }
    [[nodiscard]] std::vector<platform::FileIdentity> openFiles(std::int64_t pid) const override {
        std::vector<platform::FileIdentity> files;  // those of `open` that exist
        struct stat status {};
        for (const auto& path : open.contains(pid) ? open.at(pid) : std::vector<std::string>{})
            if (::stat(path.c_str(), &status) == 0) files.push_back({status.st_dev, status.st_ino});
        return files;
    }
    [[nodiscard]] platform::FileLockState fileLock(const std::string& path) const override {
        const auto found = locks.find(path);
        return found == locks.end() ? platform::FileLockState::unknown : found->second;
    }
    [[nodiscard]] platform::SocketAnswer connectTo(const std::string& path) const override {
        const auto found = sockets.find(path);
        return found == sockets.end() ? platform::SocketAnswer::unreachable : found->second;
    }
    [[nodiscard]] std::string hostName() const override { return host; }
    [[nodiscard]] std::vector<std::string> hostAddresses() const override { return addresses; }
    [[nodiscard]] std::string runtimeFolder() const override { return runtime; }
};

}  // namespace zentrel::testing
