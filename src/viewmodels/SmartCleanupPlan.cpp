/*
 * Builds the smart cleanup plan in one of two ways. From scan items, it keeps only safe
 * recommendations, sets those with a `keptReason` aside in `kept`, and sums the rest per category
 * and in total. From a stored plan, it restores only the category rows and the total, flagged as
 * summary-only.
 */
#include "viewmodels/SmartCleanupPlan.hpp"

#include "model/UserPreferences.hpp"
#include "viewmodels/CleanFigureText.hpp"

#include <algorithm>
#include <map>

namespace zentrel::viewmodels {
namespace {

// Adds the item to a sum kept as bytes, tracker cookies and whether the bytes are the most it frees.
template <typename Sum>
void addItem(Sum& sum, const model::CleanItem& item) {
    // The item is added through a CleanFigure so it sums the same way as elsewhere, then the three
    // fields are copied back into the sum.
    auto figure = sum.figure();
    figure.add(item);
    sum.totalBytes = figure.bytes;
    sum.trackerCookies = figure.trackerCookies;
    sum.bytesAreAtMost = figure.bytesAreAtMost;
}

}  // namespace

SmartCleanupPlan SmartCleanupPlan::fromItems(const std::vector<model::CleanItem>& items) {
    SmartCleanupPlan plan;
    // Keyed by category, so each category gets exactly one summary, however many items it has.
    std::map<model::CategoryType, CategorySummary> byCategory;
    for (const auto& item : items) {
        if (!item.isSafeRecommendation()) continue;
        if (item.keptReason) {
            plan.kept.push_back(item);
            continue;
        }
        plan.items.push_back(item);
        auto& summary = byCategory[item.category];
        summary.category = item.category;
        ++summary.itemCount;
        addItem(summary, item);
        addItem(plan, item);
    }
    for (const auto& [category, summary] : byCategory) plan.categories.push_back(summary);
    // The sort is stable, so categories with equal totals keep the map's key order.
    std::stable_sort(plan.categories.begin(), plan.categories.end(),
                     [](const auto& a, const auto& b) { return a.totalBytes > b.totalBytes; });
    std::stable_sort(plan.items.begin(), plan.items.end(),
                     [](const auto& a, const auto& b) { return a.sizeBytes > b.sizeBytes; });
    return plan;
}

SmartCleanupPlan SmartCleanupPlan::fromPersisted(const model::PersistedSmartCleanupPlan& persisted) {
    SmartCleanupPlan plan;
    plan.isSummaryOnly = true;
    // A damaged total (not a number, out of range) reads as 0, as stored totals do elsewhere.
    plan.totalBytes = model::truncatedBytes(persisted.totalBytes);
    for (const auto& row : persisted.categories) {
        const auto category = model::categoryFromRaw(row.categoryRaw);
        if (!category) continue;
        // Rows whose raw category is unknown are skipped. Stored rows carry no tracker-cookie
        // count, so it is set to 0.
        plan.categories.push_back({*category, row.itemCount, model::truncatedBytes(row.totalBytes), 0});
    }
    return plan;
}

}  // namespace zentrel::viewmodels
