/*
 * Builds the Sweep Log's texts and decides which control each swept action offers. The section
 * headings and the single-record footer share one date formatter, built for the given language
 * with a medium date and a short time.
 */
#include "ui/presenters/SweepLogPresenter.hpp"

#include "engine/ScanDateFormatter.hpp"
#include "platform/text/Localization.hpp"

namespace zentrel::ui {

SweepActionControl sweepActionControl(const model::SweepAction& action, const model::SweepRecord& record,
                                      platform::Date now) {
    // Restored is checked first, so an action that was put back shows Restored even while its
    // record is still unexpired. Undo needs both a backup path and an unexpired record.
    if (action.isRestored) return SweepActionControl::restored;
    if (action.backupPath && !record.isExpired(now)) return SweepActionControl::undo;
    return SweepActionControl::none;
}

SweepLogContent sweepLogContent(const std::vector<model::SweepRecord>& records, const std::string& language) {
    SweepLogContent content;
    if (records.empty()) {
        content.emptyText = platform::localized("No privacy sweep can be undone.");
        return content;
    }
    // The moment itself: "until in 23 hours" reads wrong in any language.
    const engine::ScanDateFormatter moment(language, {}, engine::ScanDateFormatter::Style::mediumStyle,
                                           engine::ScanDateFormatter::Style::shortStyle);
    for (const auto& record : records) {
        // TRANSLATORS: a heading of the Sweep Log; %1$@ is when the sweep ran, %2$@ when its undo ends.
        content.sections.push_back({record.id, platform::localizedFormat("Sweep of %1$@, undo until %2$@",
                                                                         {moment.format(record.date),
                                                                          moment.format(record.expiresAt)})});
    }
    // The footer appears only for exactly one record. With several records, each heading carries
    // its own end time and the footer stays empty.
    if (records.size() == 1)
        content.footer = platform::localizedFormat("Undo available until %@", {moment.format(records.front().expiresAt)});
    return content;
}

}  // namespace zentrel::ui
