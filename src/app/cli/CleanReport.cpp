/*
 * Prints a scan view model's cleaning to the terminal. The constructor sets two callbacks on
 * `screen`: one prints a line for each item that ends and counts kept items and removed tracker
 * cookies, and the other stores the clean's result. printSummary and printUndo read that stored
 * result later, so they print nothing until a clean has ended. Both callbacks hold `this`, so the
 * report must stay alive while the view model can still call them.
 */
#include "app/cli/CleanReport.hpp"

#include "app/cli/TerminalText.hpp"
#include "platform/text/ByteCountFormatter.hpp"
#include "platform/text/Localization.hpp"
#include "platform/text/NumberFormatter.hpp"
#include "viewmodels/CleanFigureText.hpp"

#include <iostream>

namespace zentrel::cli {

using platform::localizedFormat;

CleanReport::CleanReport(ScanViewModelSetup& screen) {
    screen.cleanProgress = [this](const model::CleaningProgressEvent& event) {
        using Kind = model::CleaningProgressEvent::Kind;
        // A started event prints nothing; each item gets exactly one line, when it ends.
        if (event.kind == Kind::started) return;
        const auto title = terminalText(event.item.displayTitle());
        // The index counts from zero, so the first of five items prints "[1/5] ".
        std::cout << "[" << event.index + 1 << "/" << event.total << "] ";
        if (event.kind == Kind::succeeded) {
            // Cookies are counted only from items that were cleaned, so the summary gives what was
            // actually removed.
            cookiesRemoved_ += viewmodels::trackerCookieCount(event.item);
            std::cout << localizedFormat("Cleaned %@", {title}) << "\n";
        } else if (event.kind == Kind::kept) {
            ++kept_;
            // TRANSLATORS: an item the clean refused to remove, and why ("the last copy of photo.jpg").
            std::cout << localizedFormat("Kept %1$@: %2$@", {title, terminalText(event.error)}) << "\n";
        } else {
            // Every kind other than started, succeeded and kept ends here as a failure.
            std::cout << localizedFormat("Failed %@: %@", {title, event.error}) << "\n";
        }
    };
    // Each clean's result replaces the one before, while kept_ and cookiesRemoved_ keep adding up
    // across cleans.
    screen.cleanResult = [this](const engine::DeleteResult& result) { result_ = result; };
}

void CleanReport::printSummary() const {
    if (!result_) return;
    std::cout << localizedFormat(N_COUNTED("Freed %@; %lld item(s) failed"),
                                 {platform::formatByteCount(result_->freed), std::to_string(result_->failedKeys.size())})
              << "\n";
    // The kept-for-undo line is printed only when keptForUndoText gives text.
    if (const auto kept = viewmodels::keptForUndoText(result_->keptForUndo)) std::cout << *kept << "\n";
    if (kept_ > 0) std::cout << localizedFormat(N_COUNTED("%lld item(s) kept"), {platform::formatCount(kept_)}) << "\n";
    if (cookiesRemoved_ > 0) std::cout << viewmodels::cleanResultText(0, cookiesRemoved_) << "\n";
}

void CleanReport::printUndo(const std::string& home) const {
    // Both a result and a sweep record are needed; the printed command names the same home and the
    // record's id.
    if (!result_ || !result_->sweepRecord) return;
    std::cout << localizedFormat("Privacy changes can be undone until the same time tomorrow: %@",
                                 {"zentrel-cli undo --home " + home + " --sweep " + result_->sweepRecord->id.string()})
              << "\n";
}

}  // namespace zentrel::cli
