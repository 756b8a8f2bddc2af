/*
 * Reads running processes from a /proc tree under procRoot_ and probes files and sockets through
 * system calls. process() checks that a /proc entry is a thread-group leader, then reads its
 * program name and command line; processes() lists the numeric entries and passes each one through
 * it. openFiles, fileLock and connectTo each open their own descriptor, which Descriptor closes on
 * every return.
 */
#include "platform/processes/ProcessSystem.hpp"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <netdb.h>
#include <arpa/inet.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zentrel::platform {

namespace {

namespace fs = std::filesystem;

// Returns the rest of the first line that begins with key, e.g. "\t1234" for "Tgid:\t1234"; none
// when the file cannot be opened or has no such line.
std::optional<std::string> lineStartingWith(const fs::path& path, std::string_view key) {
    std::ifstream file(path);
    for (std::string line; file && std::getline(file, line);) {
        if (line.starts_with(key)) return line.substr(key.size());
    }
    return std::nullopt;
}

// Accepts only a whole positive decimal after leading blanks: "\t1234" gives 1234, while "self",
// "12a", "0" and "-3" give none, which is how /proc entries that are not processes are skipped.
std::optional<std::int64_t> parsedPid(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    text.remove_prefix(first);
    std::int64_t pid = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pid);
    if (error != std::errc() || end != text.data() + text.size() || pid <= 0) return std::nullopt;
    return pid;
}

// A descriptor closed with the object.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

LinuxProcessSystem::LinuxProcessSystem(fs::path procRoot)
    : LinuxProcessSystem(std::move(procRoot), [] {
          const char* folder = std::getenv("XDG_RUNTIME_DIR");
          return std::string(folder != nullptr ? folder : "");
      }()) {}

LinuxProcessSystem::LinuxProcessSystem(fs::path procRoot, std::string runtimeFolder)
    : procRoot_(std::move(procRoot)), runtimeFolder_(std::move(runtimeFolder)) {}

const LinuxProcessSystem& LinuxProcessSystem::shared() {
    // Built on the first call and reused after it, so XDG_RUNTIME_DIR is read only once, as it was
    // at that first call.
    static const LinuxProcessSystem system;
    return system;
}

std::optional<ProcessRecord> LinuxProcessSystem::process(std::int64_t pid) const {
    if (pid <= 0) return std::nullopt;
    const auto folder = procRoot_ / std::to_string(pid);
    // /proc also answers for a thread's id; a thread's group is another process.
    const auto group = lineStartingWith(folder / "status", "Tgid:");
    // A process that exits between listing and reading has no status file and also gives none.
    if (!group || parsedPid(*group) != pid) return std::nullopt;
    ProcessRecord record{.pid = pid, .program = {}, .arguments = {}};
    std::error_code error;
    // The exe link cannot be read for another user's process or for a kernel thread; those fall
    // back to the name in comm.
    auto exe = fs::read_symlink(folder / "exe", error).string();
    if (!error) {
        // A program replaced by an upgrade while it runs.
        if (exe.ends_with(" (deleted)")) exe.resize(exe.size() - 10);
        record.program = fs::path(exe).filename().string();
    } else {
        std::ifstream comm(folder / "comm");
        std::getline(comm, record.program);
    }
    // Arguments are NUL-separated; an empty or unreadable cmdline, as a kernel thread has, leaves
    // the list empty.
    std::ifstream commandLine(folder / "cmdline", std::ios::binary);
    for (std::string argument; commandLine && std::getline(commandLine, argument, '\0');)
        record.arguments.push_back(argument);
    return record;
}

std::vector<ProcessRecord> LinuxProcessSystem::processes() const {
    std::vector<ProcessRecord> records;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(procRoot_, error)) {
        const auto pid = parsedPid(entry.path().filename().string());
        if (!pid) continue;
        if (auto record = process(*pid)) records.push_back(std::move(*record));
    }
    return records;
}

std::vector<FileIdentity> LinuxProcessSystem::openFiles(std::int64_t pid) const {
    std::vector<FileIdentity> files;
    if (pid <= 0) return files;
    std::error_code error;
    // With the error code, an fd folder that cannot be listed, such as another user's, gives no
    // files rather than throwing.
    for (const auto& entry : fs::directory_iterator(procRoot_ / std::to_string(pid) / "fd", error)) {
        // The descriptor's link reaches the open file itself, whatever its path
        // in the holder's namespace, and even once it is deleted.
        struct stat status {};
        // Sockets, pipes and other descriptors that are not regular files are left out.
        if (::stat(entry.path().c_str(), &status) == 0 && S_ISREG(status.st_mode))
            files.push_back({static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)});
    }
    return files;
}

FileLockState LinuxProcessSystem::fileLock(const std::string& path) const {
    // O_NOFOLLOW makes a link fail to open, so it reads as unknown; O_NONBLOCK keeps the open from
    // waiting on a FIFO, which the S_ISREG check then rejects.
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK)};
    struct stat status {};
    if (file.fd < 0 || ::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode)) return FileLockState::unknown;
    struct flock probe {};
    // Zeroed start and length ask about the whole file, and a write-lock probe conflicts with read
    // and write locks alike, so any lock changes l_type away from F_UNLCK.
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    // An open-file-description probe conflicts with every lock, this process's own too.
    if (::fcntl(file.fd, F_OFD_GETLK, &probe) != 0) {
        // Where the kernel rejects the open-file-description form, a classic probe is tried from
        // the same whole-file request; that one does not report locks this process holds itself.
        probe = {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        if (::fcntl(file.fd, F_GETLK, &probe) != 0) return FileLockState::unknown;
    }
    return probe.l_type == F_UNLCK ? FileLockState::unlocked : FileLockState::locked;
}

SocketAnswer LinuxProcessSystem::connectTo(const std::string& path) const {
    // The link's target is short (a folder of /tmp) where its own path may not be.
    std::error_code error;
    auto target = fs::read_symlink(path, error);
    // A relative link target is not used; the path itself is connected to instead.
    const auto address = !error && target.is_absolute() ? target.string() : path;
    sockaddr_un socketAddress{};
    socketAddress.sun_family = AF_UNIX;
    // sun_path must also hold the terminating NUL, so a path as long as the field cannot be
    // addressed.
    if (address.size() >= sizeof socketAddress.sun_path) return SocketAnswer::unreachable;
    std::memcpy(socketAddress.sun_path, address.c_str(), address.size() + 1);
    const Descriptor socket{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)};
    if (socket.fd < 0) return SocketAnswer::unreachable;
    if (::connect(socket.fd, reinterpret_cast<const sockaddr*>(&socketAddress), sizeof socketAddress) == 0)
        return SocketAnswer::answers;
    // A full queue of waiting connections is a listener too.
    if (errno == EAGAIN || errno == EINPROGRESS) return SocketAnswer::answers;
    // Refused means a socket file with no listener; anything else, such as a missing path or no
    // permission, is unreachable.
    return errno == ECONNREFUSED ? SocketAnswer::refused : SocketAnswer::unreachable;
}

std::string LinuxProcessSystem::hostName() const {
    char name[256] = {};
    // One byte is kept back so the name stays NUL-terminated even when it is cut short.
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

std::vector<std::string> LinuxProcessSystem::hostAddresses() const {
    std::vector<std::string> addresses;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    const auto name = hostName();
    if (!name.empty() && ::getaddrinfo(name.c_str(), nullptr, &hints, &found) == 0) {
        for (const auto* each = found; each != nullptr; each = each->ai_next) {
            char text[INET_ADDRSTRLEN] = {};
            const auto* address = reinterpret_cast<const sockaddr_in*>(each->ai_addr);
            if (::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr) addresses.emplace_back(text);
        }
        ::freeaddrinfo(found);
    }
    if (addresses.empty()) addresses.emplace_back("127.0.0.1");
    return addresses;
}

}  // namespace zentrel::platform
