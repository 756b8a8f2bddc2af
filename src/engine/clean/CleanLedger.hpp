#pragma once
// What the clean run under way has freed so far, kept in a small file beside
// the settings while it runs, so that a run cut short by a quit, a kill or a
// crash is still told in the history at the next start. Written by the run
// on the engine's executor, each time whole and atomically; the file goes
// only once the history holds the run.

#include "model/CategoryType.hpp"
#include "platform/text/Date.hpp"
#include "platform/text/Uuid.hpp"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

namespace zentrel::engine {

struct LedgerEntry {
    platform::Date startedAt;
    std::int64_t freedBytes = 0;
    // The categories the run was asked to clean.
    std::vector<model::CategoryType> categories;
    // Whether the run went through all its items (the history may not hold it yet).
    bool finished = false;
    // The run's own identity, which its record in the history carries; nil
    // for a ledger an older version wrote, known only by its start.
    platform::Uuid id;
};

class CleanLedger final {
public:
    // Within an item the file is written each time this much more is freed,
    // or this long after the last write, whichever comes first.
    static constexpr std::int64_t kBytesPerWrite = std::int64_t{16} * 1024 * 1024;
    static constexpr double kSecondsPerWrite = 0.25;

    explicit CleanLedger(std::filesystem::path file) : file_(std::move(file)) {}
    // The ledger beside the settings file `settings`, which the window and
    // the terminal's commands share.
    [[nodiscard]] static std::filesystem::path fileBeside(const std::filesystem::path& settings) {
        return settings.parent_path() / "clean-in-progress.json";
    }
    ~CleanLedger();
    CleanLedger(const CleanLedger&) = delete;
    CleanLedger& operator=(const CleanLedger&) = delete;

    // Returns the run's identity, for its record in the history.
    platform::Uuid begin(platform::Date startedAt, std::vector<model::CategoryType> categories);
    // What the run has freed in all so far, part-way through an item.
    void noteFreed(std::int64_t freedBytes, platform::Date now);
    // The same once an item is done: written at once, which also retries a
    // write that failed (a clean of a full disk makes room as it goes).
    void noteItemDone(std::int64_t freedBytes, platform::Date now);
    void finish(std::int64_t freedBytes);
    // The run left in the file; none when there is none, or when the run
    // that keeps it is still going in another process. The file stays.
    [[nodiscard]] std::optional<LedgerEntry> read() const;
    // Removes the file once the history holds its run: the run that started
    // at `startedAt`, or the run of this ledger when none is given. A file a
    // newer run has taken over stays.
    void forget(std::optional<platform::Date> startedAt = std::nullopt);

private:
    void write(platform::Date now);

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::optional<LedgerEntry> entry_;
    // What the last write, done or failed, held and when it was tried.
    std::int64_t triedBytes_ = 0;
    std::optional<platform::Date> triedAt_;
    // Held locked from a run's start until its ledger goes, so that another
    // process never takes a run still going for one cut short.
    int lockFd_ = -1;
};

}  // namespace zentrel::engine
