/*
 * Builds the overview page as five hidden slots in a scrolling column, each with its own fade-in
 * delay. Observers on the view model's scan state, background scanning, failed deletion keys and
 * result call refresh; a new result also calls refreshHistory. Each refresh asks a presenter for a
 * card's content and compares it with the content last shown. Only when the content differs, or
 * its widget is missing, does it make a new card and hand it to place. place retires the old card,
 * shows or hides the slot and restores the Tab order. The hero card is updated in place whenever
 * it allows.
 */
#include "ui/main/DiskSpaceView.hpp"

#include "platform/text/Localization.hpp"
#include "ui/design/DesignLabels.hpp"
#include "ui/design/MotionPreference.hpp"
#include "ui/design/SectionReveal.hpp"
#include "ui/design/TabOrder.hpp"
#include "ui/main/PageParts.hpp"

namespace zentrel::ui {
namespace {

// The values index slots_ and the delays below, and follow the page's top-to-bottom order.
enum SlotIndex { backgroundSlot, failureSlot, heroSlot, categoriesSlot, historySlot };

}  // namespace

DiskSpaceView::DiskSpaceView(viewmodels::ScanViewModel& viewModel, std::optional<DiskInfo> disk,
                             const platform::Clock& clock, Confirm confirm, std::string homeFolder, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      disk_(disk),
      clock_(clock),
      confirm_(std::move(confirm)),
      homeFolder_(std::move(homeFolder)) {
    auto* column = scrollingColumn(*this, 24, 16);
    // The delays rise slot by slot (hero 0.04, categories 0.1, history 0.16), so lower cards fade
    // in after the ones above them.
    const double delays[] = {0.0, 0.02, 0.04, 0.1, 0.16};
    for (int i = 0; i < 5; ++i) {
        // Each holder is reparented into the column by addWidget and stays hidden until place
        // gives it a card.
        auto* holder = new QWidget;
        slots_[i].layout = new QVBoxLayout(holder);
        slots_[i].layout->setContentsMargins(0, 0, 0, 0);
        slots_[i].revealDelay = delays[i];
        holder->hide();
        column->addWidget(holder);
    }
    column->addStretch();

    // The generic lambda ignores the new value and rebuilds from the view model, so one handler
    // serves observables of any type.
    const auto changed = [this](const auto&) { refresh(); };
    observers_.push_back(viewModel_.scanState.observe(changed));
    observers_.push_back(viewModel_.isBackgroundScanning.observe(changed));
    observers_.push_back(viewModel_.failedDeletionKeys.observe(changed));
    observers_.push_back(viewModel_.result.observe([this](const auto&) {
        refresh();
        refreshHistory();
    }));
    // Both refreshes run once here so the cards show before any change is observed.
    refresh();
    refreshHistory();
}

void DiskSpaceView::place(Slot& slot, QWidget* card) {
    // This is read before slot.card is replaced: only a card filling an empty slot fades in, while
    // a replacement shows at once.
    const bool appearing = slot.card == nullptr;
    if (slot.card != nullptr) retireWidgets(slot.layout, std::vector<QWidget*>{slot.card});
    slot.card = card;
    // A null card hides the holder, so an empty slot takes no space in the column.
    slot.layout->parentWidget()->setVisible(card != nullptr);
    if (card == nullptr) return;
    slot.layout->addWidget(card);
    if (appearing) new SectionReveal(card, slot.revealDelay, reducedMotion());
    // A card made anew comes last in the Tab order: the slots put it back in its place.
    std::vector<const QWidget*> holders;
    for (const auto& each : slots_) holders.push_back(each.layout->parentWidget());
    chainInTabOrder(holders);
}

void DiskSpaceView::refresh() {
    const auto banner = backgroundScanBanner(viewModel_);
    // The second test rebuilds a banner whose content matches the last recorded one but whose
    // widget does not exist.
    if (banner != backgroundShown_ || (banner && background_ == nullptr)) {
        backgroundShown_ = banner;
        background_ = banner ? new BackgroundScanBanner(*banner) : nullptr;
        place(slots_[backgroundSlot], background_);
    }

    const auto failed = cleanFailureBanner(viewModel_);
    if (failed != failureShown_ || (failed && failure_ == nullptr)) {
        failureShown_ = failed;
        failure_ = failed ? new CleanFailureOverviewBanner(*failed, [this] { viewModel_.showFirstFailure(); }) : nullptr;
        place(slots_[failureSlot], failure_);
    }

    const auto card = heroCard(viewModel_, disk_);
    // When the card cannot take the new content in place, a new one replaces it, and place skips
    // the fade because the slot was full.
    if (hero_ != nullptr && hero_->canShowInPlace(card)) {
        hero_->showStatus(card);
    } else {
        hero_ = new HeroOverviewCard(card, [this] {
            // Only the confirmClean outcome opens the confirmation, and only if a Confirm callback
            // was given.
            if (pressHeroButton(viewModel_) == HeroOutcome::confirmClean && confirm_)
                confirm_(smartCleanupConfirmation(viewModel_, homeFolder_));
        });
        place(slots_[heroSlot], hero_);
    }

    auto tiles = topCategories(viewModel_);
    // An empty tile list removes the row and hides its slot.
    if (tiles != tilesShown_ || (!tiles.empty() && categories_ == nullptr)) {
        tilesShown_ = tiles;
        categories_ = tiles.empty() ? nullptr : new TopCategoriesRow(tiles, [this](model::CategoryType category) {
            // A tile click selects that category in the sidebar through the view model.
            viewModel_.sidebarSelection.set(model::SidebarSelection::category(category));
        });
        place(slots_[categoriesSlot], categories_);
    }
}

void DiskSpaceView::refreshHistory() {
    // The content depends on the current time and language, but it is recomputed only here, from
    // the constructor and on result changes.
    const auto content = cleaningHistory(viewModel_.prefs().cleaningHistory(), clock_.now(),
                                         platform::Localization::shared().language());
    // Returns when the content is unchanged and either there is none or a card already shows it.
    if (content == historyShown_ && (!content || history_ != nullptr)) return;
    historyShown_ = content;
    history_ = content ? new CleaningHistoryCard(*content) : nullptr;
    place(slots_[historySlot], history_);
}

}  // namespace zentrel::ui
