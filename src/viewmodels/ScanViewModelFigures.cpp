// The scan view model's figures: per category, in total, the smart cleanup
// plan, and the statistics it keeps for the next start. Every screen reads
// its figures here, so a scan, a clean or a restart changes them all at once.

#include "viewmodels/ScanViewModel.hpp"

#include "model/PersistedSmartCleanupPlan.hpp"
#include "viewmodels/CountedItems.hpp"

#include <algorithm>

namespace zentrel::viewmodels {

using model::CategoryType;
using model::CleanItem;

// For a loaded category, sums the current result's items of that category that `countsIn` the
// preferred view mode. For any other category, it falls back to the last scan's stored figures,
// flagged true, with the category's scan date. If nothing is stored for the category, it returns
// empty figures.
CategoryFigures ScanViewModel::categoryFigures(CategoryType category) const {
    const auto mode = services_.prefs.viewMode();
    if (isLoaded(category)) {
        CleanFigure sum;
        std::int64_t count = 0;
        for (const auto& item : result().items) {
            if (item.category != category || !countsIn(item, mode)) continue;
            sum.add(item);
            ++count;
        }
        return {.bytes = sum.bytes, .itemCount = count, .bytesAreAtMost = sum.bytesAreAtMost};
    }
    const auto stored = services_.prefs.lastScanCategoryFigures();
    const auto found = stored.find(category);
    // A category with no stored entry reads as empty figures. persistScanStats leaves out entries
    // with less than 1 byte, so those read as empty too.
    if (found == stored.end()) return {};
    CategoryFigures figures{found->second.bytes, found->second.itemCount, true, scanDateOf(found->second)};
    // When the mode does not show every item, the stored totals are too broad, so the category's
    // row of the stored plan stands in for them.
    if (!showsEveryItem(category, mode)) {
        // The category's safe recommendations are its row of the stored plan.
        figures.bytes = 0;
        figures.itemCount = 0;
        // Only rows of categories not loaded since the restart are seen. If no row names this
        // category, the zeros above stay; if several do, the last one wins.
        for (const auto& row : storedPlanRowsNotLoaded()) {
            if (model::categoryFromRaw(row.categoryRaw) != category) continue;
            figures.bytes = model::truncatedBytes(row.totalBytes);
            figures.itemCount = row.itemCount;
        }
    }
    return figures;
}

// persistScanStats removes loaded categories from the stored set, so this holds only until the
// category is scanned again.
bool ScanViewModel::needsScanAgain(CategoryType category) const {
    return !isLoaded(category) && services_.prefs.categoriesToScanAgain().contains(category);
}

// Figures stored without their own scan time fall back to the single last-scan date kept for all
// categories.
std::optional<platform::Date> ScanViewModel::scanDateOf(const model::StoredCategoryFigures& stored) const {
    if (stored.scannedAt) return stored.scannedAt;
    return services_.prefs.lastScanDate();
}

// Goes through categoryFigures, so loaded categories count live items and the rest their stored
// figures. Tracker cookies are passed as 0, so only bytes and the at-most flag add up.
CleanFigure ScanViewModel::foundFigure() const {
    CleanFigure total;
    for (auto category : categories_) {
        const auto figures = categoryFigures(category);
        total.add(CleanFigure{figures.bytes, 0, figures.bytesAreAtMost});
    }
    return total;
}

// Returns an empty list when no plan is stored. A row is kept only if its raw category is known,
// that category is not loaded, and the row has at least one item.
std::vector<model::PersistedSmartCleanupPlan::CategoryRow> ScanViewModel::storedPlanRowsNotLoaded() const {
    std::vector<model::PersistedSmartCleanupPlan::CategoryRow> rows;
    const auto stored = services_.prefs.lastSmartCleanupPlan();
    if (!stored) return rows;
    for (const auto& row : stored->categories) {
        const auto category = model::categoryFromRaw(row.categoryRaw);
        if (category && !isLoaded(*category) && row.itemCount > 0) rows.push_back(row);
    }
    return rows;
}

// Builds the plan fresh from the current items only when no stored row is still needed. Otherwise
// the stored plan is used as a summary without items.
SmartCleanupPlan ScanViewModel::smartCleanupPlan() const {
    if (storedPlanRowsNotLoaded().empty()) return SmartCleanupPlan::fromItems(result().items);
    return SmartCleanupPlan::fromPersisted(*services_.prefs.lastSmartCleanupPlan());
}

// Before any item or category is loaded, the stored `lastSafeCleanableBytes` is read back and
// truncated, so a damaged value reads as 0.
std::int64_t ScanViewModel::safeCleanableBytes() const {
    if (result().items.empty() && loadedCategories_.empty())
        return model::truncatedBytes(services_.prefs.defaults().real("lastSafeCleanableBytes"));
    return smartCleanupPlan().totalBytes;
}

// Requires at least 1 safe byte, plus either live items or a stored positive item count from the
// last scan.
bool ScanViewModel::hasCleanableData() const {
    return safeCleanableBytes() >= 1 &&
           (!result().items.empty() || services_.prefs.defaults().integer("lastScanItemCount") > 0);
}

void ScanViewModel::persistScanStats() {
    const auto now = services_.clock.now();
    // A category not loaded since the restart keeps the figures it had.
    auto figures = services_.prefs.lastScanCategoryFigures();
    // Loaded categories are rebuilt from the items below, so their old entries go. Entries under 1
    // byte go as well.
    std::erase_if(figures, [this](const auto& entry) { return isLoaded(entry.first) || entry.second.bytes < 1; });
    // Checked before the live items are added, so it judges only the carried-over entries. A
    // single entry without a count makes it false.
    const bool countsKnown =
        std::ranges::all_of(figures, [](const auto& entry) { return entry.second.itemCount.has_value(); });
    // The stored rows of categories not loaded are appended, so a scan of some categories keeps
    // the others' recommendations in the plan and in its totals.
    auto plan = model::PersistedSmartCleanupPlan::fromItems(result().items);
    for (const auto& row : storedPlanRowsNotLoaded()) {
        plan.categories.push_back(row);
        plan.itemCount += row.itemCount;
        plan.totalBytes += row.totalBytes;
    }
    // The sort is stable, so on equal totals the categories from the current items stay ahead of
    // the appended stored rows.
    std::stable_sort(plan.categories.begin(), plan.categories.end(),
                     [](const auto& a, const auto& b) { return a.totalBytes > b.totalBytes; });

    // Counts every item that counts in advanced mode, whatever the current view mode, so the
    // stored figures are the broadest ones.
    for (const auto& item : result().items) {
        if (!countsIn(item, model::ViewMode::advanced)) continue;
        auto& figure = figures[item.category];
        figure.bytes += item.sizeBytes;
        // An entry just created by `operator[]` has no count yet, so it starts from 0.
        figure.itemCount = figure.itemCount.value_or(0) + 1;
        const auto scanned = scannedAt_.find(item.category);
        // Uses the category's own recorded scan time when there is one, else the time of this
        // call.
        figure.scannedAt = scanned == scannedAt_.end() ? now : scanned->second;
    }
    // Example: with carried-over counts missing, a summed total of 25 against a stored
    // `lastScanItemCount` of 40 is raised to 40 below.
    std::int64_t foundBytes = 0;
    std::int64_t itemCount = 0;
    for (const auto& [category, figure] : figures) {
        foundBytes += figure.bytes;
        itemCount += figure.itemCount.value_or(0);
    }
    // Statistics of an earlier version count their items only in total.
    if (!countsKnown) itemCount = std::max(itemCount, services_.prefs.defaults().integer("lastScanItemCount"));

    auto& defaults = services_.prefs.defaults();
    defaults.setReal("lastScanDate", now.timeIntervalSince1970());
    defaults.setReal("lastScanFoundBytes", static_cast<double>(foundBytes));
    defaults.setInteger("lastScanItemCount", itemCount);
    services_.prefs.setLastScanCategoryFigures(figures);
    auto scanAgain = services_.prefs.categoriesToScanAgain();
    // The scan-again set is written back only when `erase_if` actually removed a loaded category.
    if (std::erase_if(scanAgain, [this](CategoryType category) { return isLoaded(category); }) > 0)
        services_.prefs.setCategoriesToScanAgain(scanAgain);
    defaults.setReal("lastSafeCleanableBytes", plan.totalBytes);
    // No item both recommended and safe: no plan.
    services_.prefs.setLastSmartCleanupPlan(plan.itemCount > 0 ? std::optional(plan) : std::nullopt);
    // Runs last, so the shared summary is synced from the preferences only after all of them are
    // written.
    services_.shared.syncScanSummary(services_.prefs);
}

}  // namespace zentrel::viewmodels
