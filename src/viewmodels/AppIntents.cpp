/*
 * Maps the names and choices of scan categories to model categories, and defines what each of the
 * three intents does to the scan view model when the bridge runs it. The choice enum, the choice
 * table and model::kAllCategories share one order, so a choice's ordinal indexes straight into the
 * model's list. Each intent gives the bridge a closure that changes the sidebar selection or
 * starts a scan or clean. The shortcut list pairs each intent's title with English phrases and
 * phrases marked for translation, each ending in the application's name.
 */
#include "viewmodels/AppIntents.hpp"

#include "model/CategoryNames.hpp"
#include "platform/text/Localization.hpp"
#include "platform/text/LocalizedText.hpp"

#include <algorithm>

namespace zentrel::viewmodels {

const std::array<ScanCategoryChoiceInfo, 12>& scanCategoryChoices() {
    // Static and constexpr, so every caller gets the same table. The titles are only marked for
    // translation with N_, not translated here.
    static constexpr std::array<ScanCategoryChoiceInfo, 12> choices = {{
        {ScanCategoryChoice::xcode, "xcode", N_("Xcode")},
        {ScanCategoryChoice::devTools, "devTools", N_("Dev Tools")},
        {ScanCategoryChoice::devProjects, "devProjects", N_("Dev Projects")},
        {ScanCategoryChoice::appCaches, "appCaches", N_("App Caches")},
        {ScanCategoryChoice::systemCaches, "systemCaches", N_("System Caches")},
        {ScanCategoryChoice::trash, "trash", N_("Trash & Downloads")},
        {ScanCategoryChoice::largeFiles, "largeFiles", N_("Large Files")},
        {ScanCategoryChoice::iosBackups, "iosBackups", N_("iOS Backups")},
        {ScanCategoryChoice::duplicates, "duplicates", N_("Duplicates")},
        {ScanCategoryChoice::privacy, "privacy", N_("Privacy")},
        {ScanCategoryChoice::startup, "startup", N_("Startup Items")},
        {ScanCategoryChoice::icloud, "icloud", N_("iCloud")},
    }};
    return choices;
}

std::optional<ScanCategoryChoice> scanCategoryChoiceNamed(std::string_view name,
                                                         std::span<const model::CategoryType> offered) {
    // Tried once per call. Inside the loop, a choice's case name counts only if its category is
    // among `offered`, while a category match takes whatever categoryNamed returned; the first
    // choice in table order that matches wins.
    const auto category = model::categoryNamed(name, offered);
    for (const auto& info : scanCategoryChoices()) {
        const bool isOffered = std::ranges::find(offered, categoryType(info.choice)) != offered.end();
        // The case-name test ignores case, so "DEVTOOLS" picks devTools when that category is
        // offered.
        if ((platform::equalsIgnoringCase(info.rawValue, name) && isOffered) || category == categoryType(info.choice)) return info.choice;
    }
    return std::nullopt;
}

model::CategoryType categoryType(ScanCategoryChoice choice) {
    // Both lists keep the same order.
    return model::kAllCategories[static_cast<std::size_t>(choice)];
}

void SmartCleanupIntent::perform(IntentBridge& bridge) const {
    // The selection is set before the run starts.
    bridge.perform([](ScanViewModel& viewModel) {
        viewModel.sidebarSelection.set(model::SidebarSelection::smartCleanup());
        viewModel.runSmartCleanup();
    });
}

void ScanCategoryIntent::perform(IntentBridge& bridge) const {
    // Opening the category is what shows or scans it.
    bridge.perform([category = categoryType(category)](ScanViewModel& viewModel) {
        viewModel.sidebarSelection.set(model::SidebarSelection::category(category));
    });
}

void FreeUpSpaceIntent::perform(IntentBridge& bridge) const {
    bridge.perform([](ScanViewModel& viewModel) {
        // With items left from the last scan, it selects the recommended ones and cleans at once.
        // Otherwise it starts a quick scan that cleans when it ends, but only if safe bytes and
        // the stored item count of the last scan are both at least 1. Failing both checks, it does
        // nothing.
        if (!viewModel.result().items.empty()) {
            viewModel.selectRecommended();
            viewModel.startClean(std::nullopt, false);
        } else if (viewModel.safeCleanableBytes() >= 1 &&
                   viewModel.prefs().defaults().integer("lastScanItemCount") >= 1) {
            viewModel.resetScan(true);
            viewModel.startScan({.quick = true, .then = AfterScan::cleanRecommended});
        }
    });
}

std::vector<AppShortcut> zentrelShortcuts(const std::string& applicationName) {
    // Order: Smart Cleanup, Free Up Space, Scan Category. N_ marks only the fixed prefix, and the
    // name is appended after it.
    return {
        {SmartCleanupIntent::title,
         {"Smart Cleanup with " + applicationName, N_("Dọn dẹp thông minh với ") + applicationName},
         "Smart Cleanup",
         "sparkles"},
        {FreeUpSpaceIntent::title,
         {"Free up space with " + applicationName, N_("Giải phóng dung lượng với ") + applicationName},
         "Free Up Space",
         "internaldrive"},
        {ScanCategoryIntent::title,
         {"Scan a category with " + applicationName, N_("Quét nhóm với ") + applicationName},
         "Scan Category",
         "magnifyingglass"},
    };
}

}  // namespace zentrel::viewmodels
