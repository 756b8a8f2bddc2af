#pragma once
// What a screen reader is told once a scan the user started ends: the figure
// the Overview shows, said once. A background scan or one category's scan
// ends unsaid.

#include "viewmodels/ScanViewModel.hpp"

#include <optional>
#include <string>

namespace zentrel::ui {

class ScanEndAnnouncement {
public:
    // Called on each change of the scan state; the text to announce when it ends a scan.
    [[nodiscard]] std::optional<std::string> next(const viewmodels::ScanViewModel& viewModel);

private:
    bool following_ = false;
};

}  // namespace zentrel::ui
