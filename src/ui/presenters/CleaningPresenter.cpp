/*
 * Turns a clean's progress and outcome into page content: the running summary, one row per
 * activity entry, the cleaned page and the error page. cleaningSummary and activityRow read the
 * view model's cleaning activity. cleanedPage assembles its text from the figures passed in.
 * finishCleaned and tryAgain are the two actions here that change the view model. Accessible
 * labels are built from the same localized pieces the page shows.
 */
#include "ui/presenters/CleaningPresenter.hpp"

#include "viewmodels/CleanFigureText.hpp"

#include "platform/text/ByteCountFormatter.hpp"
#include "platform/text/Localization.hpp"
#include "platform/text/NumberFormatter.hpp"
#include "ui/presenters/MainContentPresenter.hpp"

#include <algorithm>
#include <variant>

namespace zentrel::ui {
namespace {

using Kind = model::CleaningActivityEntry::Status::Kind;
namespace state = model::scan_state;

}  // namespace

CleaningSummary cleaningSummary(const viewmodels::ScanViewModel& vm) {
    CleaningSummary summary;
    summary.title = platform::localized("Cleaning up");
    // Progress is read only while the state is Cleaning; in any other state it stays 0.
    if (const auto* cleaning = std::get_if<state::Cleaning>(&vm.scanState())) summary.progress = cleaning->progress;

    const auto& rows = vm.cleaningActivity();
    std::int64_t finished = 0;
    std::int64_t failed = 0;
    for (const auto& row : rows) {
        // Deleted, failed and kept rows all count as finished. For example, 2 deleted, 1 failed
        // and 1 kept out of 12 gives "4 of 12 items" and a failure line for 1.
        if (row.status.kind == Kind::deleted || row.status.kind == Kind::failed || row.status.kind == Kind::kept) ++finished;
        if (row.status.kind == Kind::failed) ++failed;
    }
    // With a total of zero, no count line is shown.
    if (vm.cleaningTotalCount() >= 1) {
        summary.countLine = platform::localizedFormat(
            N_COUNTED("%1$lld of %2$lld items"), {platform::formatCount(finished), platform::formatCount(vm.cleaningTotalCount())});
    }
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        if (row->status.kind != Kind::inProgress) continue;
        // With no in-progress row, current stays empty.
        summary.current = CleaningCurrentItem{platform::localized("Deleting"), row->name, vm.categoryTitle(row->category)};
        break;
    }
    if (failed >= 1)
        summary.failureLine = platform::localizedFormat(N_COUNTED("%lld item(s) could not be deleted"), {platform::formatCount(failed)});
    return summary;
}

ActivityRow activityRow(const model::CleaningActivityEntry& entry, model::ViewMode mode) {
    ActivityRow row;
    row.status = entry.status.kind;
    row.name = entry.name;
    // The category title depends on the view mode passed in.
    row.category = model::categoryTitle(entry.category, mode);
    row.size = entry.sizeFormatted;
    std::string word;
    switch (entry.status.kind) {
    case Kind::pending:
        row.symbol = "circle";
        word = platform::localized("Waiting");
        break;
    case Kind::inProgress:
        row.nameTone = ActivityTone::primary;
        word = platform::localized("Deleting");
        break;
    case Kind::deleted:
        row.symbol = "checkmark.circle.fill";
        word = platform::localized("Deleted");
        break;
    case Kind::failed:
        row.symbol = "xmark.circle.fill";
        row.nameTone = ActivityTone::danger;
        // A failed row carries a message only when the error text is non-empty. A kept row always
        // carries its reason, even an empty one.
        if (!entry.status.error.empty()) row.message = entry.status.error;
        word = platform::localizedFormat("Could not delete: %@", {entry.status.error});
        break;
    case Kind::kept:
        row.symbol = "lock.fill";
        row.message = entry.status.error;
        // TRANSLATORS: an item a clean refused to remove, and why ("the last copy of photo.jpg").
        word = platform::localizedFormat("Kept: %@", {entry.status.error});
        break;
    }
    // The spoken label starts with the status word, as in "Deleted. cache.db, Caches, 2 MB".
    row.accessibleLabel = word + ". " + row.name + ", " + row.category + ", " + row.size;
    return row;
}

namespace {

// "Trash & Old Files: 1 item removed", per category in the order cleaned, then every item kept and why.
std::vector<std::string> whatWent(const std::vector<model::CleaningActivityEntry>& rows) {
    // A vector of pairs keeps categories in the order they were first cleaned, which a map would
    // not.
    std::vector<std::pair<model::CategoryType, std::int64_t>> removed;
    std::vector<std::string> kept;
    for (const auto& row : rows) {
        if (row.status.kind == Kind::kept)
            kept.push_back(platform::localizedFormat("Kept %1$@: %2$@", {row.name, row.status.error}));
        if (row.status.kind != Kind::deleted) continue;
        auto each = std::find_if(removed.begin(), removed.end(), [&](const auto& r) { return r.first == row.category; });
        // A category not seen yet is appended with a zero count and then incremented below.
        if (each == removed.end()) each = removed.insert(removed.end(), {row.category, 0});
        ++each->second;
    }
    std::vector<std::string> lines;
    for (const auto& [category, count] : removed)
        lines.push_back(platform::localizedFormat(N_COUNTED("%1$@: %2$lld item(s) removed"),
                                                  {model::categoryTitle(category, model::ViewMode::recommended),
                                                   platform::formatCount(count)}));
    // Kept items follow all the per-category removal lines.
    lines.insert(lines.end(), kept.begin(), kept.end());
    return lines;
}

}  // namespace

CleanedPageContent cleanedPage(std::int64_t freedBytes, std::int64_t leftBytes, std::int64_t trackerCookies,
                               const std::vector<model::CleaningActivityEntry>& rows, std::int64_t keptForUndo) {
    const auto result = viewmodels::cleanResultText(freedBytes, trackerCookies);
    // The page starts out as "All Clean!" with no left text and changes only when bytes remain.
    CleanedPageContent page{
        platform::localized("All Clean!"),
        result,
        std::nullopt,
        // TRANSLATORS: %@ is what the clean did ("2 MB freed", "2 MB freed and 3 tracker cookies removed").
        platform::localizedFormat("All clean. %@.", {result}),
        platform::localized("Done"),
        platform::localized("Returns to your scan results."),
    };
    // For example, 2 MB freed with 500 KB left gives the title "Cleaned" and reads "Cleaned. 2 MB
    // freed, 500 KB still to clean.".
    if (leftBytes >= 1) {
        const auto left = platform::formatByteCount(leftBytes, platform::ByteCountStyle::file);
        page.title = platform::localized("Cleaned");
        page.leftText = platform::localizedFormat("%@ still to clean", {left});
        // TRANSLATORS: %1$@ is what the clean did ("2 MB freed", "2 MB freed and 3 tracker cookies removed").
        page.accessibleLabel = platform::localizedFormat("Cleaned. %1$@, %2$@ still to clean.", {result, left});
    }
    page.wentLines = whatWent(rows);
    // The text about backups kept for undo, when keptForUndoText gives one, goes first among the
    // lines.
    if (const auto kept = viewmodels::keptForUndoText(keptForUndo)) page.wentLines.insert(page.wentLines.begin(), *kept);
    // Each went-line is also spoken, appended to the label with a closing period.
    for (const auto& line : page.wentLines) page.accessibleLabel += " " + line + ".";
    return page;
}

void finishCleaned(viewmodels::ScanViewModel& vm) {
    // Only the Cleaned state moves to Done; pressing Done in any other state leaves the state as
    // it is.
    if (std::holds_alternative<state::Cleaned>(vm.scanState())) vm.scanState.set(state::Done{});
}

ErrorPageContent errorPage(const std::string& message) {
    return {
        platform::localized("Something went wrong"),
        message,
        platform::localized("Try Again"),
        platform::localized("Retries the last scan action."),
    };
}

void tryAgain(viewmodels::ScanViewModel& vm) {
    // A sidebar category reruns only that category. Any other selection starts a full scan.
    if (const auto category = vm.sidebarSelection().category()) {
        vm.scanCategory(*category, true);
    } else {
        startFullScan(vm);
    }
}

}  // namespace zentrel::ui
