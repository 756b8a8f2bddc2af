/*
 * Turns the scan view model into what the main window's detail pane shows: which page to show, its
 * title, the toolbar buttons with their help, and the text of the clean confirmation and of the
 * clean-failure alert. detailRoute and navigationTitle both go through shownCleanResult, so a
 * clean's result page and its "Cleaned" title appear only on the page that ran the clean. A
 * confirmation records the exact ids of the items it named. confirmClean later checks that all of
 * them are still in the result, then selects exactly them and starts the clean. Only
 * performScanAction, startFullScan and confirmClean act on the view model; the other functions
 * read it or fill a confirmation.
 */
#include "ui/presenters/MainContentPresenter.hpp"

#include "platform/text/ByteCountFormatter.hpp"
#include "platform/text/Localization.hpp"
#include "platform/text/NumberFormatter.hpp"
#include "ui/presenters/DuplicatesPresenter.hpp"
#include "viewmodels/CleanFigureText.hpp"

#include <algorithm>
#include <filesystem>
#include <map>
#include <variant>

namespace zentrel::ui {
namespace {

using model::CategoryType;
using Page = model::SidebarSelection::Page;
namespace state = model::scan_state;

// At most this many failures are listed one by one in the alert; the rest are summed up in one
// line.
constexpr std::size_t kListedFailures = 5;
// At most this many labels are named in a confirmation; the rest go into moreCount.
constexpr std::size_t kConfirmationNames = 5;
constexpr const char* kPrivacySentence =
    N_("Privacy sweep actions are logged and can be undone within 24 hours from the sweep log.");

template <class State>
bool holds(const model::ScanState& scanState) {
    return std::holds_alternative<State>(scanState);
}

std::string count(std::size_t value) { return platform::formatCount(value); }

// What the clean button does to the selection, and which part of it can be undone.
std::string cleanButtonHelp(bool inCategory, const std::vector<model::CleanItem>& selected) {
    const auto swept = std::count_if(selected.begin(), selected.end(),
                                     [](const model::CleanItem& item) { return item.category == CategoryType::privacy; });
    // The sweep can be undone only when every selected item is a privacy item; swept > 0 also
    // rules out an empty selection.
    if (swept > 0 && static_cast<std::size_t>(swept) == selected.size())
        return platform::localized(inCategory ? N_("Removes the selected items in this category only; the sweep can be "
                                                   "undone within 24 hours from the sweep log.")
                                              : N_("Removes all selected privacy items; the sweep can be undone within "
                                                   "24 hours from the sweep log."));
    // A mixed selection: the files are deleted for good, and only the privacy part can be undone.
    if (swept > 0)
        return platform::localized("Permanently deletes the selected files across every category; the privacy items "
                                   "swept with them can be undone within 24 hours from the sweep log.");
    return platform::localized(inCategory ? N_("Permanently deletes selected items in this category only.")
                                          : N_("Permanently deletes all selected items across every category."));
}

}  // namespace

const state::Cleaned* shownCleanResult(const viewmodels::ScanViewModel& vm) {
    const auto* cleaned = std::get_if<state::Cleaned>(&vm.scanState());
    if (cleaned == nullptr) return nullptr;
    const auto selection = vm.sidebarSelection();
    // A clean of one category is shown only while that category is selected; a clean across every
    // category is shown only on the overview.
    const bool owner = cleaned->category ? selection.category() == cleaned->category : selection.page() == Page::overview;
    return owner ? cleaned : nullptr;
}

DetailRoute detailRoute(const viewmodels::ScanViewModel& vm) {
    using Kind = DetailRoute::Kind;
    const auto selection = vm.sidebarSelection();
    switch (selection.page()) {
    case Page::smartCleanup: return {Kind::smartCleanup};
    case Page::boost: return {Kind::boost};
    case Page::uninstall: return {Kind::uninstall};
    case Page::features: return {Kind::features};
    case Page::settings: return {Kind::settings};
    case Page::overview:
    case Page::category: break;
    }
    const auto& scanState = vm.scanState();
    // The full-scan progress page appears only for a foreground scan while the overview is shown;
    // a background scan or a lazy scan of one category leaves the pages as they are.
    if (holds<state::Scanning>(scanState) && !vm.isBackgroundScanning() && !vm.lazyScanningCategory() &&
        selection.page() == Page::overview)
        return {Kind::scanning};
    if (holds<state::Cleaning>(scanState)) return {Kind::cleaning};
    if (const auto* cleaned = shownCleanResult(vm)) {
        // leftBytes is what is still found in the cleaned scope: that category's figures, or every
        // found byte for a clean across all categories.
        const auto left = cleaned->category ? vm.categoryFigures(*cleaned->category).bytes : vm.foundBytes();
        return {.kind = Kind::cleaned, .freedBytes = cleaned->freedBytes, .leftBytes = left,
                .trackerCookies = cleaned->trackerCookies};
    }
    // The error page carries the state's message and no byte figures.
    if (const auto* error = std::get_if<state::Error>(&scanState)) return {Kind::error, 0, 0, error->message};
    const auto category = selection.category();
    if (!category) return {Kind::overview};
    // After a restart the last scan's figures are back but not its items: such
    // a category offers a scan rather than claiming to be clean.
    if (vm.scannedCategories().contains(*category) && vm.isLoaded(*category)) return {Kind::results, 0, 0, {}, category};
    // A category still waiting on a background scan or on its own lazy scan gets a waiting page
    // instead of a scan prompt.
    if (vm.isBackgroundScanning() || vm.lazyScanningCategory() == category)
        return {Kind::categoryWaiting, 0, 0, {}, category};
    return {Kind::categoryPrompt, 0, 0, {}, category};
}

std::string navigationTitle(const viewmodels::ScanViewModel& vm) {
    if (shownCleanResult(vm) != nullptr) return platform::localized("Cleaned");
    const auto selection = vm.sidebarSelection();
    switch (selection.page()) {
    case Page::smartCleanup: return platform::localized("Smart Cleanup");
    case Page::boost: return platform::localized("Boost");
    case Page::uninstall: return platform::localized("Uninstall Apps");
    case Page::features: return platform::localized("Vietnamese Typing");
    case Page::settings: return platform::localized("Settings");
    case Page::overview: return platform::localized("Overview");
    case Page::category: break;
    }
    // Only the category page reaches here, and it has a category selected.
    return vm.categoryTitle(*selection.category());
}

// Boost, the uninstaller, typing and settings act on nothing a scan found.
bool pageOfItsOwn(Page page) {
    return page == Page::boost || page == Page::uninstall || page == Page::features || page == Page::settings;
}

std::vector<ToolbarItem> toolbarItems(const viewmodels::ScanViewModel& vm) {
    if (pageOfItsOwn(vm.sidebarSelection().page())) return {};
    const auto& scanState = vm.scanState();
    const auto category = vm.sidebarSelection().category();
    if (holds<state::Scanning>(scanState)) {
        // A background scan offers no cancel button.
        if (vm.isBackgroundScanning()) return {};
        return {{ToolbarAction::cancelScan, platform::localized("Cancel"), "", ""}};
    }
    if (holds<state::Idle>(scanState)) {
        if (category)
            return {{ToolbarAction::scanCategory, platform::localized("Scan Category"), "magnifyingglass",
                     platform::localized("Scans only this category, not your entire Mac.")}};
        return {{ToolbarAction::fullScan, platform::localized("Full Scan"), "magnifyingglass",
                 platform::localized("Scans all cleanup categories on your Mac.")}};
    }
    // Cleaning and error states have no toolbar buttons.
    if (!holds<state::Cleaned>(scanState) && !holds<state::Done>(scanState)) return {};

    const auto selected = vm.currentCategoryItems();
    // A button that cannot clean names no figure; tracker cookies free no space, so they are counted.
    const bool canClean = !selected.empty();
    ToolbarItem clean{ToolbarAction::clean,
                      canClean ? viewmodels::cleanActionText(viewmodels::CleanFigure::of(selected))
                               : platform::localized("Clean"),
                      "trash.fill",
                      cleanButtonHelp(category.has_value(), selected),
                      canClean, true};
    return {
        {ToolbarAction::exportReport, platform::localized("Export"), "square.and.arrow.up", ""},
        category ? ToolbarItem{ToolbarAction::scanCategory, platform::localized("Scan Again"), "", ""}
                 : ToolbarItem{ToolbarAction::fullScan, platform::localized("Full Scan Again"), "", ""},
        std::move(clean),
    };
}

void startFullScan(viewmodels::ScanViewModel& vm) {
    vm.resetScan(true);
    vm.startScan({.quick = true});
}

void performScanAction(ToolbarAction action, viewmodels::ScanViewModel& vm) {
    switch (action) {
    case ToolbarAction::cancelScan: vm.cancelScan(); return;
    case ToolbarAction::fullScan: startFullScan(vm); return;
    case ToolbarAction::scanCategory:
        // The toolbar always scans afresh: earlier items of the category go first.
        if (const auto category = vm.sidebarSelection().category()) vm.scanCategory(*category, true);
        return;
    case ToolbarAction::exportReport:
    case ToolbarAction::clean: return;
    }
}

CleanConfirmation cleanConfirmation(const viewmodels::ScanViewModel& vm, const std::string& homeFolder) {
    // Uses the items in the current page's scope, and the sidebar category, which is empty on the
    // overview.
    return cleanConfirmation(vm, vm.currentCategoryItems(), vm.sidebarSelection().category(), homeFolder);
}

std::string confirmationTotal(const CleanConfirmation& confirmation) {
    return platform::localizedFormat("%@ in all.",
                                     {viewmodels::cleanFigureText(confirmation.figure())});
}

CleanConfirmation cleanConfirmation(const viewmodels::ScanViewModel& vm, const std::vector<model::CleanItem>& scope,
                                    std::optional<model::CategoryType> category, const std::string& homeFolder) {
    CleanConfirmation confirmation;
    confirmation.category = category;
    std::size_t privacyCount = 0;
    std::int64_t reviewCount = 0;
    // The figure is taken once over the whole scope and feeds the bytes, the cookie count and the
    // title.
    const auto figure = viewmodels::CleanFigure::of(scope);
    for (const auto& item : scope) {
        confirmation.itemIds.insert(item.id);
        if (item.category == CategoryType::privacy) ++privacyCount;
        if (item.safetyLevel == model::SafetyLevel::review) ++reviewCount;
    }
    nameConfirmedItems(confirmation, scope, kConfirmationNames, homeFolder);
    // Undo is offered only when every item is a privacy item; an empty scope gives false.
    confirmation.canBeUndone = privacyCount > 0 && privacyCount == scope.size();

    confirmation.bytes = figure.bytes;
    confirmation.trackerCookies = figure.trackerCookies;
    confirmation.bytesAreAtMost = figure.bytesAreAtMost;
    const auto sizeText = viewmodels::cleanFigureText(figure);
    confirmation.title = platform::localizedFormat(N_COUNTED("Delete %lld items (%@)?"), {count(scope.size()), sizeText});
    confirmation.deleteLabel = platform::localizedFormat("Delete %@", {sizeText});

    if (confirmation.category) {
        std::string tail;
        // Within one category, privacy items take precedence over the review count, and only one
        // closing sentence is added.
        if (privacyCount > 0) {
            tail = platform::localized(kPrivacySentence);
        } else if (reviewCount > 0) {
            tail = platform::localizedFormat(
                N_COUNTED("%lld item(s) marked \"Review before deleting\" are included. This action cannot be undone."),
                {platform::formatCount(reviewCount)});
        } else {
            tail = platform::localized("This action cannot be undone.");
        }
        confirmation.message = platform::localizedFormat("Only selected items in %@ will be deleted.",
                                                         {vm.categoryTitle(*confirmation.category)}) +
                               " " + tail;
    } else if (privacyCount > 0 && privacyCount < scope.size()) {
        // Say of each part what becomes of it.
        viewmodels::CleanFigure undoable;
        viewmodels::CleanFigure permanent;
        for (const auto& item : scope) (item.category == CategoryType::privacy ? undoable : permanent).add(item);
        confirmation.message =
            platform::localizedFormat(N_COUNTED("%lld item(s) (%@) will be permanently deleted; this cannot be undone."),
                                      {count(scope.size() - privacyCount),
                                       viewmodels::sizeText(permanent.bytes, permanent.bytesAreAtMost)}) +
            " " +
            platform::localizedFormat(N_COUNTED("%lld privacy item(s) (%@) can be undone within 24 hours from the sweep log."),
                                      {count(privacyCount), viewmodels::cleanFigureText(undoable)});
    } else if (privacyCount > 0) {
        confirmation.message = platform::localized(kPrivacySentence);
    } else if (reviewCount > 0) {
        confirmation.message = platform::localizedFormat(
            N_COUNTED("%lld item(s) marked \"Review before deleting\" are included. This action cannot be undone."),
            {platform::formatCount(reviewCount)});
    } else {
        confirmation.message =
            platform::localized("All selected items will be permanently deleted. This action cannot be undone.");
    }
    return confirmation;
}

std::string confirmedItemTitle(const model::CleanItem& item, const std::string& homeFolder) {
    // Only a duplicate with a path is named with its folder; every other item keeps its display
    // title.
    if (item.category != CategoryType::duplicates || item.path.empty()) return item.displayTitle();
    const auto folder = folderFromHome(std::filesystem::path(item.path).parent_path().string(), homeFolder);
    return platform::localizedFormat("%@, %@", {item.displayTitle(), platform::localizedFormat("in %@", {folder})});
}

void nameConfirmedItems(CleanConfirmation& confirmation, const std::vector<model::CleanItem>& items, std::size_t limit,
                        const std::string& homeFolder) {
    struct Label {
        std::string title;
        viewmodels::CleanFigure figure;
        std::int64_t count = 0;
    };
    std::vector<Label> labels;
    std::map<std::string, std::size_t> index;
    for (const auto& item : items) {
        const auto title = confirmedItemTitle(item, homeFolder);
        // Items with the same title share one label; the map gives that label's index in the order
        // titles were first seen.
        auto [at, inserted] = index.emplace(title, labels.size());
        if (inserted) labels.push_back({title});
        labels[at->second].figure.add(item);
        ++labels[at->second].count;
    }
    // A stable sort, so labels of equal size stay in the order they were first seen.
    std::stable_sort(labels.begin(), labels.end(), [](const Label& a, const Label& b) { return a.figure.bytes > b.figure.bytes; });
    confirmation.firstNames.clear();
    std::int64_t named = 0;
    for (const auto& label : labels) {
        if (confirmation.firstNames.size() >= limit) break;
        // Each name with what it takes, as its row shows it: "VS Code junk (3), 30 KB".
        const auto name = label.count > 1 ? label.title + " (" + platform::formatCount(label.count) + ")" : label.title;
        confirmation.firstNames.push_back(
            platform::localizedFormat("%@, %@", {name, viewmodels::cleanFigureText(label.figure)}));
        named += label.count;
    }
    // For items A of 10 bytes, A of 20 bytes and C of 5 bytes with a limit of 1, the single label
    // "A (2)" covers two items, so moreCount is 1.
    confirmation.moreCount = static_cast<std::int64_t>(items.size()) - named;
}

bool confirmClean(viewmodels::ScanViewModel& vm, const CleanConfirmation& confirmation) {
    // An empty confirmation cleans nothing.
    if (confirmation.itemIds.empty()) return false;
    std::size_t present = 0;
    for (const auto& item : vm.result().items) {
        if (confirmation.itemIds.contains(item.id)) ++present;
    }
    // If any confirmed item has left the result, nothing is selected or cleaned.
    if (present != confirmation.itemIds.size()) return false;
    // Selecting exactly the confirmed ids makes the clean take what the title counted, whatever
    // the selection has become since.
    vm.selectOnly(confirmation.itemIds, confirmation.category);
    vm.startClean(confirmation.category, false);
    return true;
}

std::string cleanFailureMessage(const std::vector<model::CleanFailureInfo>& failures, std::int64_t freedBytes) {
    std::vector<std::string> paragraphs;
    // Freed space is mentioned only when at least one byte was freed.
    if (freedBytes >= 1) paragraphs.push_back(viewmodels::cleanResultText(freedBytes, 0));
    paragraphs.push_back(
        platform::localizedFormat(N_COUNTED("%lld item(s) could not be deleted:"), {platform::formatCount(failures.size())}));
    if (!failures.empty()) {
        std::string lines;
        for (std::size_t i = 0; i < failures.size() && i < kListedFailures; ++i) {
            const auto& failure = failures[i];
            if (i > 0) lines += "\n";
            lines += "\u2022 " + failure.name;
            const auto& detail =
                failure.errorMessage && !failure.errorMessage->empty() ? *failure.errorMessage : failure.path;
            if (!detail.empty()) lines += "\n  " + detail;
        }
        paragraphs.push_back(std::move(lines));
    }
    // For 8 failures, 5 are listed and the next line reads "…and 3 more".
    if (failures.size() > kListedFailures)
        paragraphs.push_back(
            platform::localizedFormat("\u2026and %lld more", {platform::formatCount(failures.size() - kListedFailures)}));
    paragraphs.push_back(
        platform::localized("They may be locked or require different permissions. They remain in your results."));
    std::string message;
    for (const auto& paragraph : paragraphs) {
        // Paragraphs are separated by a blank line.
        if (!message.empty()) message += "\n\n";
        message += paragraph;
    }
    return message;
}

}  // namespace zentrel::ui
