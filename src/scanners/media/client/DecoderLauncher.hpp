#pragma once
// The decoder program's launcher, run by the scan once for each kind of
// helper: it loads the decoders, then starts each helper asked of it as a
// child of the scan, confined and with the socket handed to it. The launcher
// starts on the first helper asked for and again after it ended; its output
// and its helpers' go nowhere.
//
//   DecoderLauncher launcher(program, /*picturesOnly=*/true);
//   if (auto helper = launcher.launch()) use(helper->pid, helper->socket);

#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>

namespace zentrel::scanners {

class DecoderLauncher final {
public:
    struct Launched {
        pid_t pid;
        int socket;  // the scan's end, the caller's to close
    };

    // `picturesOnly` starts the launcher that loads no codec module and whose helpers read only pictures' grey rows.
    explicit DecoderLauncher(std::filesystem::path program, bool picturesOnly = false)
        : program_(std::move(program)), picturesOnly_(picturesOnly) {}
    ~DecoderLauncher() { stop(); }
    DecoderLauncher(const DecoderLauncher&) = delete;
    DecoderLauncher& operator=(const DecoderLauncher&) = delete;

    // A new helper; none when the launcher cannot be run or could not start one. Safe from several
    // threads: their requests are sent one after another, and their helpers waited for side by side.
    [[nodiscard]] std::optional<Launched> launch();
    // Whether the program cannot be run or refused to run here (its limits or its filter could not be set).
    [[nodiscard]] bool unusable() const { return unusable_.load(std::memory_order_relaxed); }
    // Whether it refused to run because the session's hard limits leave too little to decode.
    [[nodiscard]] bool limitsTooLow() const { return limitsTooLow_.load(std::memory_order_relaxed); }
    // Kills the launcher without waiting for it to end; stop() or the next launch reaps it. The helpers it
    // started run on.
    void beginStop();
    // Ends the launcher; the helpers it started run on.
    void stop();

private:
    bool start();
    // Sends the launcher a new socket for a helper; the scan's end, or -1 when it could not be sent.
    int askForHelper();
    // The process id the new helper announces on `socket`, 0 when the launcher says it could start none;
    // none when the socket closes unanswered or stays silent.
    static std::optional<pid_t> announcedPid(int socket);
    // Kills the launcher, reaps it and notes whether it had found that it cannot run here.
    void end();

    const std::filesystem::path program_;
    const bool picturesOnly_;
    std::mutex mutex_;
    pid_t pid_ = -1;
    int control_ = -1;
    // Killed, not yet reaped.
    bool stopping_ = false;
    // Read without the lock, which a launch holds while the launcher starts.
    std::atomic<bool> unusable_ = false;
    std::atomic<bool> limitsTooLow_ = false;
};

}  // namespace zentrel::scanners
