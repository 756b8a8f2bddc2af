#include "platform/files/DiskUsage.hpp"

#include "platform/concurrency/Cancellation.hpp"
#include "platform/files/MountPlace.hpp"
#include "platform/files/PathAt.hpp"
#include "platform/files/ReadFailures.hpp"
#include "platform/files/ReclaimedSpace.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <system_error>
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

// The folders still to read, shared by the workers of one count. A cold
// walk waits on the disk far more than it computes: once a listing waited
// for the disk it starts readers of its own, that many reads may be under
// way at once. A cached tree starts none.
class Sizing {
public:
    Sizing(dev_t device, MountPlace mount, int root, CancellationToken cancellation, unsigned workers, NamesMet& names)
        : device_(device), mount_(mount), sharing_(sharesBlocks(root)), cancellation_(std::move(cancellation)),
          queue_{root}, ownReaders_(workers < kReaders ? kReaders - workers : 0), names_(names) {}

    // Takes folders until none is queued or being read.
    void work() {
        std::unique_ptr<char[]> listing;
        for (;;) {
            int folder = -1;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return !queue_.empty() || pending_ == 0; });
                if (queue_.empty()) break;
                folder = queue_.back();
                queue_.pop_back();
            }
            if (!listing) listing = std::make_unique<char[]>(kListingBytes);
            std::int64_t sum = 0;
            sizeFolder(folder, sum, listing.get());
            total_ += sum;
            std::lock_guard lock(mutex_);
            if (--pending_ == 0) changed_.notify_all();
        }
    }

    // Waits for the readers the walk started; called once `work` returned.
    void joinReaders() {
        std::vector<std::thread> readers;
        {
            std::lock_guard lock(readersMutex_);
            readers.swap(readers_);
        }
        for (auto& reader : readers) reader.join();
    }

    [[nodiscard]] std::int64_t total() const { return total_.load(); }
    [[nodiscard]] bool exact() const { return exact_.load(); }

private:
    // Adds what the open folder holds to `sum`; takes over the descriptor.
    // `listing` holds kListingBytes.
    void sizeFolder(int fd, std::int64_t& sum, char* listing) {
        // Subfolders the queue had no room for, read after the listing.
        std::vector<std::string> later;
        for (bool first = true;; first = false) {
            const auto length = first ? list(fd, listing) : ::getdents64(fd, listing, kListingBytes);
            if (length <= 0 || cancellation_.isCancelled()) break;
            for (ssize_t at = 0; at < length;) {
                const auto* entry = reinterpret_cast<const struct dirent64*>(listing + at);
                at += entry->d_reclen;
                if (isDotOrDotDot(entry->d_name)) continue;
                struct stat st {};
                if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_dev != device_) continue;
                const bool folder = S_ISDIR(st.st_mode);
                // A mount point stays when the folder goes, with what it shows: it frees nothing.
                if (folder && isMountPointAt(mount_, fd, entry->d_name)) continue;
                if (!names_.allMet(st)) continue;
                const auto held = heldAlone(fd, entry->d_name, st, sharing_);
                sum += held.bytes;
                if (!held.exact) exact_ = false;
                if (folder && !share(fd, entry->d_name)) later.emplace_back(entry->d_name);
            }
        }
        for (const auto& name : later)
            if (const int child = openFolder(fd, name.c_str()); child >= 0) sizeFolder(child, sum, listing);
        ::close(fd);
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
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(child);
            ++pending_;
        }
        changed_.notify_one();
        return true;
    }

    // Lists the open folder into `listing`, its length, and once the listing
    // had to wait for the disk while folders wait to be read, one more reader.
    ssize_t list(int fd, char* listing) {
        if (ownReaders_.load(std::memory_order_relaxed) == 0) return ::getdents64(fd, listing, kListingBytes);
        const auto waitsBefore = diskWaits();
        const auto length = ::getdents64(fd, listing, kListingBytes);
        if (diskWaits() != waitsBefore) addReader();
        return length;
    }

    // How often the calling thread gave up its processor: a read that waits for the disk does.
    static long diskWaits() {
        struct rusage usage {};
        ::getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_nvcsw;
    }

    // One more thread taking folders, when any wait and the own readers are not all started.
    void addReader() {
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty() || ownReaders_ == 0) return;
            --ownReaders_;
        }
        try {
            std::thread reader([this] { work(); });
            std::lock_guard lock(readersMutex_);
            readers_.push_back(std::move(reader));
        } catch (const std::system_error&) {
            // Without it the walk reads fewer folders at once.
        }
    }

    // The subfolder opened; -1, and the failure noted, when it cannot be.
    static int openFolder(int parent, const char* name) {
        const int child = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child < 0) noteFailureBelow(parent, name, errno);
        return child;
    }

    // Queued folders hold a descriptor each: a bound well below the usual limit of open files.
    static constexpr std::size_t kQueuedFolders = 256;
    // Reads under way at once that a disk serves well, workers and own readers together.
    static constexpr unsigned kReaders = 32;
    // Each worker lists folders through a buffer this large.
    static constexpr std::size_t kListingBytes = 64 * 1024;

    const dev_t device_;
    const MountPlace mount_;
    const bool sharing_;
    const CancellationToken cancellation_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int> queue_;
    std::size_t pending_ = 1;  // the root, queued
    std::atomic<unsigned> ownReaders_;  // still to start
    std::atomic<std::int64_t> total_{0};
    std::atomic<bool> exact_{true};
    NamesMet& names_;
    std::mutex readersMutex_;
    std::vector<std::thread> readers_;
};

}  // namespace

std::optional<std::int64_t> diskUsageOfFolder(const std::string& folder, Executor* workers, unsigned width) {
    NamesMet names;
    const auto reclaimed = reclaimedByFolder(folder, workers, names, width);
    if (!reclaimed) return std::nullopt;
    return reclaimed->bytes;
}

std::optional<ReclaimedSpace> reclaimedByFolder(const std::string& folder, Executor* workers, NamesMet& names,
                                                unsigned width) {
    const auto at = PathAt::of(folder);
    const int root = at ? ::openat(at->folder(), at->rest(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (root < 0) {
        noteReadFailure(folder, errno);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(root, &st) != 0) {
        ::close(root);
        return std::nullopt;
    }
    if (width == 0) width = std::max(1u, std::thread::hardware_concurrency());
    if (workers == nullptr) width = 1;
    const auto mount = mountPlaceAt(root, "");
    if (!mount) {
        ::close(root);
        return std::nullopt;
    }
    auto sizing = std::make_shared<Sizing>(st.st_dev, *mount, root, currentCancellation(), width, names);
    for (unsigned i = 1; i < width; ++i) workers->submit([sizing] { sizing->work(); });
    sizing->work();
    sizing->joinReaders();
    return ReclaimedSpace{static_cast<std::int64_t>(st.st_blocks) * 512 + sizing->total(), sizing->exact()};
}

}  // namespace zentrel::platform
