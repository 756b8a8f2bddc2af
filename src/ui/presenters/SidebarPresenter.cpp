/*
 * Decides which categories appear as rows under the sidebar's clean and optimize lists, and what
 * size text each row carries. Both lists keep the fixed order of the tables below, filtered
 * through the view model's showsCategory.
 */
#include "ui/presenters/SidebarPresenter.hpp"

#include "platform/text/ByteCountFormatter.hpp"

namespace zentrel::ui {
namespace {

using model::CategoryType;

constexpr CategoryType kCleanRows[] = {CategoryType::systemCaches, CategoryType::appCaches, CategoryType::trash,
                                       CategoryType::largeFiles,   CategoryType::devProjects, CategoryType::duplicates,
                                       CategoryType::iosBackups,   CategoryType::xcode,       CategoryType::devTools,
                                       CategoryType::icloud};
constexpr CategoryType kOptimizeRows[] = {CategoryType::startup, CategoryType::privacy};

// Keeps the table's order and drops any category the view model does not show. For example, with
// duplicates hidden, the clean list has nine entries.
template <std::size_t N>
std::vector<CategoryType> shown(const viewmodels::ScanViewModel& vm, const CategoryType (&rows)[N]) {
    std::vector<CategoryType> categories;
    for (auto category : rows)
        if (vm.showsCategory(category)) categories.push_back(category);
    return categories;
}

}  // namespace

std::vector<CategoryType> sidebarCleanCategories(const viewmodels::ScanViewModel& vm) { return shown(vm, kCleanRows); }

std::vector<CategoryType> sidebarOptimizeCategories(const viewmodels::ScanViewModel& vm) {
    return shown(vm, kOptimizeRows);
}

std::optional<std::string> sidebarCategorySize(const viewmodels::ScanViewModel& vm, CategoryType category) {
    // A clean stopped part-way left no figure to trust.
    if (vm.needsScanAgain(category)) return platform::localized("Scan Again");
    const auto figures = vm.categoryFigures(category);
    // A total below one byte gives no text, so the row shows no size. The Scan Again check above
    // wins over any figure.
    if (figures.bytes < 1) return std::nullopt;
    return viewmodels::sizeText(figures.bytes, figures.bytesAreAtMost);
}

}  // namespace zentrel::ui
