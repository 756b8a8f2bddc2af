#pragma once
// What the clean run under way has freed so far, kept in a small file beside
// the settings while it runs, so that a run cut short by a quit, a kill or a
// crash is still told in the history at the next start. Written on the
// engine's executor only, each time whole and atomically.

#include "model/CategoryType.hpp"
#include "platform/text/Date.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace zentrel::engine {

struct LedgerEntry {
    platform::Date startedAt;
    std::int64_t freedBytes = 0;
    // The categories the run was asked to clean.
    std::vector<model::CategoryType> categories;
    // Whether the run went through all its items (its end may still be unrecorded).
    bool finished = false;
};

class CleanLedger final {
public:
    // Entries of a folder being emptied between two writes.
    static constexpr int kEntriesPerWrite = 200;

    explicit CleanLedger(std::filesystem::path file) : file_(std::move(file)) {}

    void begin(platform::Date startedAt, std::vector<model::CategoryType> categories);
    // What the run has freed in all, so far; written when `now` or every
    // `kEntriesPerWrite` notes.
    void noteFreed(std::int64_t freedBytes, bool now);
    void finish(std::int64_t freedBytes);
    // The run left in the file by an earlier run, which is forgotten; none when no run was left.
    [[nodiscard]] std::optional<LedgerEntry> take();
    // Once the history holds the run just finished.
    void forget();

private:
    void write();

    std::filesystem::path file_;
    std::optional<LedgerEntry> entry_;
    int unwritten_ = 0;
};

}  // namespace zentrel::engine
