/*
 * Builds the texts of a smart-cleanup plan: a summary line that joins a counted safe-items phrase
 * with a counted categories phrase, and a category's figure taken from that category summary's own
 * figure.
 */
#include "ui/presenters/PlanSummaryText.hpp"

#include "platform/text/Localization.hpp"
#include "platform/text/NumberFormatter.hpp"
#include "viewmodels/CleanFigureText.hpp"

namespace zentrel::ui {

// Each count is formatted and put into its own counted phrase before the two are joined, so 3
// items in 2 categories reads "3 safe items across 2 categories".
std::string safeItemsAcrossCategories(long long items, long long categories) {
    return platform::localizedFormat(
        "%@ across %@", {platform::localizedFormat(N_COUNTED("%lld safe items"), {platform::formatCount(items)}),
                         platform::localizedFormat(N_COUNTED("%lld categories"), {platform::formatCount(categories)})});
}

std::string planCategoryFigure(const viewmodels::SmartCleanupPlan::CategorySummary& summary) {
    return viewmodels::cleanFigureText(summary.figure());
}

}  // namespace zentrel::ui
