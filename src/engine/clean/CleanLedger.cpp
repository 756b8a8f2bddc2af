/*
 * Keeps a small JSON ledger of the clean under way: when it began, its categories, the bytes freed
 * so far and whether it finished. A run first calls begin, which takes an exclusive lock on a
 * sibling ".lock" file and writes the entry. Then noteFreed, noteItemDone and finish update it
 * under the object's mutex, and forget removes it. Without the lock, begin keeps no entry and
 * every later note does nothing. Read refuses a ledger whose lock another process still holds, and
 * skips unknown categories.
 */
#include "engine/clean/CleanLedger.hpp"

#include "platform/files/AtomicFile.hpp"
#include "platform/text/Warnings.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>

namespace zentrel::engine {

// Reads stop at 64 KiB; a longer file is not read as a ledger.
constexpr std::uint64_t kLongestLedger = 64 * 1024;

namespace {

// The ledger file's keys, the same to write and to read.
constexpr const char* kStartedAtKey = "startedAt";
constexpr const char* kFreedBytesKey = "freedBytes";
constexpr const char* kCategoriesKey = "categories";
constexpr const char* kFinishedKey = "finished";
constexpr const char* kIdKey = "id";

// The lock sits beside the ledger, for example "clean.json.lock" for "clean.json".
std::filesystem::path lockFileOf(const std::filesystem::path& ledger) {
    auto lock = ledger;
    lock += ".lock";
    return lock;
}

// The lock file opened and locked without waiting; -1 when another process
// holds it or it cannot be opened.
int lockedFile(const std::filesystem::path& path, int openFlags, int operation) {
    // O_NOFOLLOW makes a lock path that is a link fail to open, so it is never locked through a
    // link.
    const int fd = ::open(path.c_str(), openFlags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) return -1;
    if (::flock(fd, operation | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

CleanLedger::~CleanLedger() {
    if (lockFd_ >= 0) ::close(lockFd_);
}

platform::Uuid CleanLedger::begin(platform::Date startedAt, std::vector<model::CategoryType> categories) {
    const std::lock_guard lock(mutex_);
    const auto id = platform::Uuid::random();
    std::error_code ignored;
    std::filesystem::create_directories(file_.parent_path(), ignored);
    // Once taken, the lock is held for later runs of this object until forget or the destructor
    // closes it.
    if (lockFd_ < 0) lockFd_ = lockedFile(lockFileOf(file_), O_RDWR | O_CREAT, LOCK_EX);
    if (lockFd_ < 0) {
        // Another process's run keeps the ledger; this run's figures reach the history when it ends.
        platform::warn("Another clean is under way; this clean's progress is not noted");
        entry_.reset();
        return id;
    }
    entry_ = LedgerEntry{startedAt, 0, std::move(categories), false, id};
    // The entry is written at once, so a run that stops early still leaves its start on disk.
    write(startedAt);
    return id;
}

void CleanLedger::noteFreed(std::int64_t freedBytes, platform::Date now) {
    const std::lock_guard lock(mutex_);
    if (!entry_) return;
    entry_->freedBytes = freedBytes;
    // Writes are throttled: a note writes once kBytesPerWrite bytes have been freed, or
    // kSecondsPerWrite seconds have passed, since the last attempt.
    const bool enoughBytes = freedBytes - triedBytes_ >= kBytesPerWrite;
    const bool longEnough = !triedAt_ || now.timeIntervalSince(*triedAt_) >= kSecondsPerWrite;
    if (enoughBytes || longEnough) write(now);
}

// Unlike noteFreed, each finished item is written at once, whatever the amount freed.
void CleanLedger::noteItemDone(std::int64_t freedBytes, platform::Date now) {
    const std::lock_guard lock(mutex_);
    if (!entry_) return;
    entry_->freedBytes = freedBytes;
    write(now);
}

void CleanLedger::finish(std::int64_t freedBytes) {
    const std::lock_guard lock(mutex_);
    if (!entry_) return;
    entry_->freedBytes = freedBytes;
    entry_->finished = true;
    // Write uses this time only to mark its attempt, so the last attempt's time, or the start time
    // when none was made, is enough here.
    write(triedAt_.value_or(entry_->startedAt));
}

void CleanLedger::write(platform::Date now) {
    // A failed write is tried again at the next step, not at every entry.
    triedBytes_ = entry_->freedBytes;
    triedAt_ = now;
    nlohmann::json categories = nlohmann::json::array();
    for (const auto category : entry_->categories) categories.push_back(std::string(model::rawValue(category)));
    const nlohmann::json json = {{kStartedAtKey, entry_->startedAt.timeIntervalSince1970()},
                                 {kFreedBytesKey, entry_->freedBytes},
                                 {kCategoriesKey, std::move(categories)},
                                 {kFinishedKey, entry_->finished},
                                 {kIdKey, entry_->id.string()}};
    // A clean goes on when its ledger cannot be written; the next note tries again.
    if (const auto error = platform::writeFileAtomically(file_, json.dump()))
        platform::warn("Could not note the clean's progress: " + *error);
}

std::optional<LedgerEntry> CleanLedger::read() const {
    const std::lock_guard lock(mutex_);
    // When this object holds the lock, the file is its own and is read straight away.
    if (lockFd_ < 0) {
        std::error_code ec;
        // symlink_status does not follow a link, so a lock path that is a link counts as no lock.
        const bool hasLock = std::filesystem::is_regular_file(std::filesystem::symlink_status(lockFileOf(file_), ec));
        const int probe = hasLock ? lockedFile(lockFileOf(file_), O_RDONLY, LOCK_SH) : -1;
        // EWOULDBLOCK means another process holds the lock exclusively; any other failure to lock
        // lets the read go on.
        if (hasLock && probe < 0 && errno == EWOULDBLOCK) return std::nullopt;  // its run is still going
        if (probe >= 0) ::close(probe);
    }
    const auto text = platform::readRegularFile(file_, kLongestLedger);
    if (!text) return std::nullopt;
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    LedgerEntry entry;
    try {
        entry.startedAt = platform::Date::fromTimeIntervalSince1970(json.value(kStartedAtKey, 0.0));
        // A negative byte count reads as 0, and a missing one also reads as 0.
        entry.freedBytes = std::max<std::int64_t>(json.value(kFreedBytesKey, std::int64_t{0}), 0);
        entry.finished = json.value(kFinishedKey, false);
        // An id that is missing or does not parse leaves the entry's default id.
        if (const auto id = platform::Uuid::parse(json.value(kIdKey, std::string()))) entry.id = *id;
        // Elements that are not strings, and names that name no category, are skipped rather than
        // failing the read.
        for (const auto& raw : json.value(kCategoriesKey, nlohmann::json::array())) {
            if (!raw.is_string()) continue;
            if (const auto category = model::categoryFromRaw(raw.get<std::string>()))
                entry.categories.push_back(*category);
        }
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;  // not what this program writes
    }
    return entry;
}

void CleanLedger::forget(std::optional<platform::Date> startedAt) {
    const std::lock_guard lock(mutex_);
    // With a start time, only the run begun then is forgotten; an entry from another start stays.
    if (startedAt && entry_ && entry_->startedAt != *startedAt) return;
    if (!startedAt && lockFd_ < 0) return;  // the file is another process's run's
    entry_.reset();
    triedAt_.reset();
    triedBytes_ = 0;
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
    if (lockFd_ >= 0) {
        ::close(lockFd_);
        lockFd_ = -1;
    }
}

}  // namespace zentrel::engine
