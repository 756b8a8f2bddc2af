/*
 * Forks a child that enters a mount namespace of its own, mapped to root in a new user namespace
 * when not run as root, makes all mounts private, then runs the body and sends its answer back
 * through a pipe. The parent gathers that text and reads the exit status to set `entered`.
 */
#include "doubles/PrivateMounts.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zentrel::testing {
namespace {

// Exit status the child uses only when the namespace could not be made; the parent turns it into
// entered = false.
constexpr int kNoNamespace = 77;

std::string errnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool writeAll(int fd, const std::string& text) {
    return ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

// Maps this user to root in a new user namespace, as `unshare -r` does.
bool mapToRoot(uid_t user, gid_t group) {
    const auto write = [](const char* file, const std::string& text) {
        const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
        const bool written = fd >= 0 && writeAll(fd, text);
        if (fd >= 0) ::close(fd);
        return written;
    };
    // The kernel refuses an unprivileged gid_map until setgroups is denied, so that write must
    // come first; each map makes this one id 0.
    return write("/proc/self/setgroups", "deny") && write("/proc/self/uid_map", "0 " + std::to_string(user) + " 1") &&
           write("/proc/self/gid_map", "0 " + std::to_string(group) + " 1");
}

std::string enterNamespace() {
    const uid_t user = ::getuid();
    if (::unshare(user == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0) return errnoText("unshare");
    if (user != 0 && !mapToRoot(user, ::getgid())) return errnoText("user namespace map");
    // Without this, later binds could propagate back to the outside mounts.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return errnoText("private mounts");
    return {};
}

}  // namespace

PrivateMountsRun inPrivateMounts(const std::function<std::string()>& body) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return {false, errnoText("pipe")};
    const pid_t child = ::fork();
    if (child < 0) return {false, errnoText("fork")};
    if (child == 0) {
        ::close(pipeFds[0]);
        // _exit leaves without running the test process's atexit handlers.
        const auto failure = enterNamespace();
        (void)writeAll(pipeFds[1], failure.empty() ? body() : failure);
        ::_exit(failure.empty() ? 0 : kNoNamespace);
    }
    ::close(pipeFds[1]);
    // The read only returns 0 once every write end is closed, which is why the parent closed its
    // own above.
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;)
        if (got > 0) text.append(buffer, static_cast<std::size_t>(got));
        else if (errno != EINTR) break;
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) continue;
    // A killed child counts as entered with a non-empty text, so the test fails rather than skips.
    if (!WIFEXITED(status)) return {true, "the child ended abnormally"};
    return {WEXITSTATUS(status) != kNoNamespace, text};
}

std::string bindMount(const std::string& from, const std::string& to) {
    return ::mount(from.c_str(), to.c_str(), nullptr, MS_BIND, nullptr) == 0 ? std::string() : errnoText("bind mount");
}

std::string memoryMount(const std::string& to, const std::string& options) {
    return ::mount("zentrel-test", to.c_str(), "tmpfs", 0, options.c_str()) == 0 ? std::string() : errnoText("tmpfs");
}

}  // namespace zentrel::testing
