#pragma once
// What a command's clean did, told as the window's cleaning list tells it:
// one line per item as it ends (cleaned, failed, or kept with why), then
// what was freed, what failed and the tracker cookies removed.

#include "app/cli/ScanViewModelSetup.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace zentrel::cli {

class CleanReport {
public:
    // Prints the items of every clean the view model of `screen` runs.
    explicit CleanReport(ScanViewModelSetup& screen);

    // The last clean's result; none before one ended.
    [[nodiscard]] const std::optional<engine::DeleteResult>& result() const { return result_; }
    // "Freed 4.2 MB; 0 items failed", then the items kept and the tracker cookies removed.
    void printSummary() const;
    // How to undo the clean's privacy changes, when it recorded any, for the home at `home`.
    void printUndo(const std::string& home) const;

private:
    std::optional<engine::DeleteResult> result_;
    std::int64_t cookiesRemoved_ = 0;
    std::int64_t kept_ = 0;
};

}  // namespace zentrel::cli
