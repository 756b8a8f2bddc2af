/*
 * Carries out the menu bar's commands on the shared scan view model, calling back to open the main
 * window for each of them. Quick Clean takes two calls: quickClean builds a question from the
 * current state, and answer later acts on the user's choice, reading that state again because it
 * may have changed in between. The question's kind records whether the plan's items were in memory
 * when it was asked.
 */
#include "ui/presenters/MenuBarActions.hpp"

#include "platform/text/ByteCountFormatter.hpp"
#include "platform/text/Localization.hpp"
#include "viewmodels/CleanFigureText.hpp"

namespace zentrel::ui {
namespace {

// The count handed to nameConfirmedItems when the question lists the safe items.
constexpr std::size_t kQuestionNames = 5;

CleanConfirmation safeItemsConfirmation(const viewmodels::ScanViewModel& vm, const std::string& sizeText) {
    CleanConfirmation confirmation;
    confirmation.title = platform::localizedFormat("Quick Clean %@?", {sizeText});
    confirmation.message = platform::localized(
        "Only files marked \"Safe to delete\" will be permanently removed. This action cannot be undone.");
    confirmation.deleteLabel = platform::localizedFormat("Delete %@", {sizeText});
    // Ids, bytes and tracker cookies all come from the same plan items, so the confirmation's
    // figures and ids describe the same items.
    const auto safe = vm.smartCleanupPlan().items;
    for (const auto& item : safe) {
        confirmation.itemIds.insert(item.id);
        confirmation.bytes += item.sizeBytes;
        confirmation.trackerCookies += viewmodels::trackerCookieCount(item);
    }
    nameConfirmedItems(confirmation, safe, kQuestionNames);
    return confirmation;
}

CleanConfirmation scanAndCleanConfirmation(const viewmodels::ScanViewModel& vm, const std::string& sizeText) {
    CleanConfirmation confirmation;
    confirmation.title = platform::localizedFormat("Quick Clean %@?", {sizeText});
    confirmation.message =
        platform::localized("Zentrel will scan your Mac first, then clean safe items. This action cannot be undone.");
    confirmation.deleteLabel = platform::localizedFormat("Scan & Clean %@", {sizeText});
    // No item ids are set here; answer decides what to clean once the user agrees.
    confirmation.bytes = vm.safeCleanableBytes();
    return confirmation;
}

}  // namespace

MenuBarActions::MenuBarActions(viewmodels::ScanViewModel& viewModel, std::function<void()> openMainWindow)
    : viewModel_(viewModel), openMainWindow_(std::move(openMainWindow)) {}

void MenuBarActions::scanNow() {
    openMainWindow_();
    // The window opens even while a clean runs, but no scan is started over it.
    if (viewModel_.isCleaning()) return;
    viewModel_.resetScan(true);
    viewModel_.startScan({.quick = true});
}

std::optional<QuickCleanQuestion> MenuBarActions::quickClean() {
    // The size is formatted once and used in the title and button of either kind of question.
    const auto sizeText = platform::formatByteCount(viewModel_.safeCleanableBytes(), platform::ByteCountStyle::file);
    openMainWindow_();
    // Returns nothing while cleaning or when nothing is cleanable, after the window has already
    // opened.
    if (viewModel_.isCleaning() || !viewModel_.hasCleanableData()) return std::nullopt;
    // Items known only from the last scan's figures are found again before they are cleaned.
    if (!viewModel_.smartCleanupPlan().items.empty())
        return QuickCleanQuestion{QuickCleanQuestion::Kind::cleanResult, safeItemsConfirmation(viewModel_, sizeText),
                                  platform::localized("Review First")};
    return QuickCleanQuestion{QuickCleanQuestion::Kind::scanAndClean, scanAndCleanConfirmation(viewModel_, sizeText),
                              {}};
}

void MenuBarActions::answer(const QuickCleanQuestion& question, QuickCleanAnswer answer) {
    switch (answer) {
    case QuickCleanAnswer::cancel: return;
    case QuickCleanAnswer::reviewFirst:
        // The first category page this desktop shows.
        if (!viewModel_.categories().empty())
            viewModel_.sidebarSelection.set(model::SidebarSelection::category(viewModel_.categories().front()));
        return;
    case QuickCleanAnswer::clean: break;
    }
    // The state is read again: the question may have stood open for a while.
    if (viewModel_.isCleaning()) return;
    if (question.kind == QuickCleanQuestion::Kind::cleanResult) {
        // Exactly the items the question named, or nothing when they went.
        (void)confirmClean(viewModel_, question.confirmation);
        return;
    }
    // A scan may have finished since the question was asked. With plan items in memory, they are
    // selected and cleaned at once. Otherwise, if cleanable data remains, a quick scan starts that
    // cleans the recommended items when it ends. With neither, nothing happens.
    if (!viewModel_.smartCleanupPlan().items.empty()) {
        viewModel_.selectRecommended();
        viewModel_.startClean(std::nullopt, false);
    } else if (viewModel_.hasCleanableData()) {
        viewModel_.resetScan(true);
        viewModel_.startScan({.quick = true, .then = viewmodels::AfterScan::cleanRecommended});
    }
}

void MenuBarActions::openPage(const model::SidebarSelection& page) {
    viewModel_.sidebarSelection.set(page);
    openMainWindow_();
}

}  // namespace zentrel::ui
