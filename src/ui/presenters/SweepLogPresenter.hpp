#pragma once
// What the Sweep Log lists: every sweep of the stored log whose undo period
// has not ended, newest first (the view model's `sweepLogRecords`), each
// action with the control it offers. The log opens from the menu (Sweep Log…)
// and from the Privacy page as well as after a sweep, also after a restart.

#include "model/SweepRecord.hpp"
#include "platform/text/Date.hpp"

#include <optional>
#include <string>
#include <vector>

namespace zentrel::ui {

// What a row offers: an Undo while the backup lasts, "Restored" once put back, else nothing.
enum class SweepActionControl { undo, restored, none };

[[nodiscard]] SweepActionControl sweepActionControl(const model::SweepAction& action, const model::SweepRecord& record,
                                                    platform::Date now);

struct SweepLogSection {
    platform::Uuid recordID;
    // "Sweep of Dec 13, 2026, 9:41 AM, undo until Dec 14, 2026, 9:41 AM"
    std::string heading;
};

struct SweepLogContent {
    // One per record, in the records' order; shown as headings when there are several.
    std::vector<SweepLogSection> sections;
    // "Undo available until …" of the one record; empty when there are several or none.
    std::string footer;
    // Said in place of the list when no sweep can be undone.
    std::optional<std::string> emptyText;
};

[[nodiscard]] SweepLogContent sweepLogContent(const std::vector<model::SweepRecord>& records,
                                              const std::string& language);

}  // namespace zentrel::ui
