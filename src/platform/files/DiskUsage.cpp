#include "platform/files/DiskUsage.hpp"

#include "platform/concurrency/Cancellation.hpp"
#include "platform/files/ReadFailures.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace zentrel::platform {

namespace {

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Tells of an entry of an open folder that could not be opened, by the
// folder's path as the kernel knows it.
void noteFailureBelow(int folder, const char* name, int error) {
    char path[PATH_MAX];
    const auto length = ::readlink(("/proc/self/fd/" + std::to_string(folder)).c_str(), path, sizeof path - 1);
    if (length <= 0) return;
    noteReadFailure(std::string(path, static_cast<std::size_t>(length)) + "/" + name, error);
}

// The folders still to read, shared by the workers of one count.
class Sizing {
public:
    Sizing(dev_t device, int root, CancellationToken cancellation)
        : device_(device), cancellation_(std::move(cancellation)), queue_{root} {}

    // Takes folders until none is queued or being read.
    void work() {
        for (;;) {
            int folder = -1;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return !queue_.empty() || pending_ == 0; });
                if (queue_.empty()) return;
                folder = queue_.back();
                queue_.pop_back();
            }
            std::int64_t sum = 0;
            sizeFolder(folder, sum);
            total_ += sum;
            std::lock_guard lock(mutex_);
            if (--pending_ == 0) changed_.notify_all();
        }
    }

    [[nodiscard]] std::int64_t total() const { return total_.load(); }

private:
    // Adds what the open folder holds to `sum`; takes over the descriptor.
    void sizeFolder(int fd, std::int64_t& sum) {
        DIR* dir = ::fdopendir(fd);
        if (dir == nullptr) {
            ::close(fd);
            return;
        }
        const int dirFd = ::dirfd(dir);
        // Subfolders the queue had no room for, read after the listing.
        std::vector<std::string> later;
        while (const dirent* entry = ::readdir(dir)) {
            if (isDotOrDotDot(entry->d_name)) continue;
            if (cancellation_.isCancelled()) break;
            struct stat st {};
            if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_dev != device_) continue;
            const bool folder = S_ISDIR(st.st_mode);
            if (!folder && st.st_nlink > 1 && !firstSight(st)) continue;
            sum += static_cast<std::int64_t>(st.st_blocks) * 512;
            if (folder && !share(dirFd, entry->d_name)) later.emplace_back(entry->d_name);
        }
        for (const auto& name : later)
            if (const int child = openFolder(dirFd, name.c_str()); child >= 0) sizeFolder(child, sum);
        ::closedir(dir);
    }

    // Queues a subfolder for whichever worker is free first, so that on a
    // cold disk many folders are read at once; false when the queue is full.
    bool share(int parent, const char* name) {
        {
            std::lock_guard lock(mutex_);
            if (queue_.size() >= kQueuedFolders) return false;
        }
        const int child = openFolder(parent, name);
        if (child < 0) return true;
        std::lock_guard lock(mutex_);
        queue_.push_back(child);
        ++pending_;
        changed_.notify_one();
        return true;
    }

    // The subfolder opened; -1, and the failure noted, when it cannot be.
    static int openFolder(int parent, const char* name) {
        const int child = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child < 0) noteFailureBelow(parent, name, errno);
        return child;
    }

    // Whether a file with several names is met for the first time.
    bool firstSight(const struct stat& st) {
        std::lock_guard lock(linksMutex_);
        return linked_.emplace(st.st_dev, st.st_ino).second;
    }

    // Queued folders hold a descriptor each: a bound well below the usual limit of open files.
    static constexpr std::size_t kQueuedFolders = 256;

    const dev_t device_;
    const CancellationToken cancellation_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int> queue_;
    std::size_t pending_ = 1;  // the root, queued
    std::atomic<std::int64_t> total_{0};
    std::mutex linksMutex_;
    std::set<std::pair<dev_t, ino_t>> linked_;
};

}  // namespace

std::optional<std::int64_t> diskUsageOfFolder(const std::string& folder, Executor* workers, unsigned width) {
    const int root = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root < 0) {
        noteReadFailure(folder, errno);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(root, &st) != 0) {
        ::close(root);
        return std::nullopt;
    }
    auto sizing = std::make_shared<Sizing>(st.st_dev, root, currentCancellation());
    if (width == 0) width = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 1; workers != nullptr && i < width; ++i) workers->submit([sizing] { sizing->work(); });
    sizing->work();
    return static_cast<std::int64_t>(st.st_blocks) * 512 + sizing->total();
}

}  // namespace zentrel::platform
