/*
 * Builds the smart cleanup page as a column of cards drawn from the view model, and drives the
 * plan's apply, confirm and clean steps. Observers on the scan result, the background-scan flag
 * and the scan state call refresh, which rebuilds only when the layout key differs from the key
 * last drawn. Scan progress only moves the existing bar in place. Apply either rescans first for a
 * restored summary-only plan and applies again once that scan settles, or remembers the selection,
 * selects the plan's items and hands off to the presenter. The presenter's dialog answers through
 * confirmClean or cancelClean, and awaitingResult_ holds the cards still until the clean's Cleaned
 * state can be kept in result_.
 */
#include "ui/main/SmartCleanupView.hpp"

#include "platform/text/ByteCountFormatter.hpp"
#include "platform/text/Localization.hpp"
#include "ui/design/DesignLabels.hpp"
#include "ui/design/GlassCard.hpp"
#include "ui/design/MotionPreference.hpp"
#include "ui/design/NamedColors.hpp"
#include "ui/design/PageLanding.hpp"
#include "ui/design/PrimaryButton.hpp"
#include "ui/design/SectionReveal.hpp"
#include "ui/design/StatusPill.hpp"
#include "ui/design/SymbolImage.hpp"
#include "ui/main/CleanConfirmationDialog.hpp"
#include "ui/main/CleanedView.hpp"
#include "ui/main/PageParts.hpp"
#include "ui/presenters/PlanSummaryText.hpp"
#include "viewmodels/CleanFigureText.hpp"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QProgressBar>

namespace zentrel::ui {
namespace {

// How many plan items the top picks card names one by one; for example, 11 items give 8 rows and
// an "and 3 more items" line.
constexpr std::size_t kTopPicks = 8;

// Shorthand for localizedText so the card builders stay short; the values fill the key's
// placeholders.
QString filled(const char* key, const QStringList& values = {}) { return localizedText(key, values); }

// Space to free or tracker cookies to remove: a plan of cookies alone is a plan too.
bool recommendsAnything(const viewmodels::SmartCleanupPlan& plan) { return plan.totalBytes >= 1 || plan.trackerCookies >= 1; }

}  // namespace

// Order matters: the column must exist before any card is added, and the final rebuild draws the
// first cards before any observer fires.
SmartCleanupView::SmartCleanupView(viewmodels::ScanViewModel& viewModel, std::string homeFolder, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), homeFolder_(std::move(homeFolder)) {
    column_ = scrollingColumn(*this, 24, 16);

    // This default presenter can be replaced through setConfirmationPresenter. It builds the
    // confirmation from the current selection and then overrides its title and delete label with
    // this page's wording.
    presenter_ = [](SmartCleanupView& view) {
        auto confirmation = cleanConfirmation(view.viewModel_, view.homeFolder_);
        confirmation.title = view.confirmationTitle().toStdString();
        confirmation.deleteLabel = view.confirmationDeleteLabel().toStdString();
        // The view may be gone when the dialog answers: it is the dialog's parent.
        auto* dialog = new CleanConfirmationDialog(confirmation, &view);
        // The dialog frees itself once closed, so the view keeps no pointer to it.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // The confirmation is captured by value, so accepting cleans exactly what the dialog
        // counted when it opened, even if the selection changes meanwhile. Passing the view as
        // context drops the connection if the view is destroyed first.
        QObject::connect(dialog, &QDialog::finished, &view, [&view, dialog, confirmation](int result) {
            if (result == QDialog::Accepted) {
                view.confirmClean(confirmation);
            } else {
                view.cancelClean();
            }
        });
        // open() returns at once; the answer arrives later through the finished signal.
        dialog->open();
    };
    // The result and background-scan observers only refresh; a change that leaves the layout key
    // the same redraws nothing.
    observers_.push_back(viewModel_.result.observe([this](const auto&) { refresh(); }));
    observers_.push_back(viewModel_.isBackgroundScanning.observe([this](const auto&) { refresh(); }));
    // On each scan-state change the bar moves first, then a pending restored-plan Apply may
    // continue, then a clean's result is taken or dropped.
    observers_.push_back(viewModel_.scanState.observe([this](const auto&) {
        showProgress();
        confirmScannedPlan();
        noteCleanResult();
    }));
    rebuild(plan());
}

// The plan is recomputed on every call. Callers that use it more than once take a single copy, as
// refresh and confirmScannedPlan do.
viewmodels::SmartCleanupPlan SmartCleanupView::plan() const { return viewModel_.smartCleanupPlan(); }

// Needs either items from a scan or a stored plan, and no background scan running. A stored plan
// during a background scan therefore returns false.
bool SmartCleanupView::canApplyPlan() const {
    if (viewModel_.result().items.empty() && !viewModel_.prefs().hasSmartCleanupPlan()) return false;
    return !viewModel_.isBackgroundScanning();
}

std::int64_t SmartCleanupView::planItemCount() const { return planItemCount(plan()); }

// A summary-only plan carries no items, so its count falls back to the stored plan's itemCount, or
// 0 when nothing is stored.
std::int64_t SmartCleanupView::planItemCount(const viewmodels::SmartCleanupPlan& current) const {
    if (!current.items.empty()) return static_cast<std::int64_t>(current.items.size());
    const auto stored = viewModel_.prefs().lastSmartCleanupPlan();
    return stored ? stored->itemCount : 0;
}

// When no presenter is set, showCleanConfirm_ still turns true without any dialog appearing.
void SmartCleanupView::apply() {
    if (plan().isSummaryOnly) {
        // The stored plan is verified by a fresh scan; its plan is then
        // confirmed as any other before anything is deleted.
        confirmAfterScan_ = true;
        startSmartScan();
        return;
    }
    // The ids are saved before the plan replaces the selection, so cancelClean can put the user's
    // own selection back.
    selectionBeforeConfirm_.clear();
    for (const auto& item : viewModel_.selectedItems()) selectionBeforeConfirm_.insert(item.id);
    viewModel_.selectSmartCleanupItems();
    showCleanConfirm_ = true;
    if (presenter_) presenter_(*this);
}

void SmartCleanupView::startSmartScan() {
    viewModel_.resetScan(true);
    viewModel_.startScan({.quick = true});
}

// This reads the selection at call time; the presenter calls it after selectSmartCleanupItems, so
// the figure is the plan's.
QString SmartCleanupView::selectedFigure() const {
    return QString::fromStdString(viewmodels::cleanFigureText(viewmodels::CleanFigure::of(viewModel_.selectedItems())));
}

QString SmartCleanupView::confirmationTitle() const { return filled("Clean %@?", {selectedFigure()}); }

QString SmartCleanupView::confirmationDeleteLabel() const { return filled("Delete %@", {selectedFigure()}); }

void SmartCleanupView::confirmClean() { confirmClean(cleanConfirmation(viewModel_, homeFolder_)); }

// The value returned by ui::confirmClean becomes awaitingResult_, and while it is true refresh
// skips all rebuilds.
void SmartCleanupView::confirmClean(const CleanConfirmation& confirmation) {
    showCleanConfirm_ = false;
    awaitingResult_ = ui::confirmClean(viewModel_, confirmation);
}

// While awaiting a result and the state is still Cleaning, nothing happens. Any other state ends
// the wait, and a Cleaned state is kept in result_. When not awaiting, a held result is dropped
// once the state stops being Cleaned, for example when a new scan starts. Every other case returns
// without refreshing.
void SmartCleanupView::noteCleanResult() {
    const auto& state = viewModel_.scanState();
    const auto* cleaned = std::get_if<model::scan_state::Cleaned>(&state);
    if (awaitingResult_) {
        if (std::holds_alternative<model::scan_state::Cleaning>(state)) return;
        awaitingResult_ = false;
        if (cleaned != nullptr) result_ = *cleaned;
    } else if (result_ && cleaned == nullptr) {
        result_.reset();
    } else {
        return;
    }
    refresh();
}

void SmartCleanupView::cancelClean() {
    // This acts only while a confirmation opened by apply is pending, so a second call, or a call
    // after confirmClean, leaves the selection alone.
    if (!showCleanConfirm_) return;
    showCleanConfirm_ = false;
    viewModel_.selectOnly(selectionBeforeConfirm_, std::nullopt);
}

void SmartCleanupView::addCard(QWidget* card, double revealDelay) {
    // Inserting at count() - 1 keeps the stretch added by rebuild as the column's last entry, so
    // the cards stay packed at the top.
    column_->insertWidget(column_->count() - 1, card);
    cards_.push_back(card);
    // A zero delay shows the card at once. rebuild uses zero for the result and plan cards and
    // staggers the later cards at 0.06, 0.12 and 0.18.
    if (revealDelay > 0) new SectionReveal(card, revealDelay, reducedMotion());
}

QString SmartCleanupView::layoutKey(const viewmodels::SmartCleanupPlan& current) const {
    // Folding the freed bytes and cookie count into the key makes a different clean result rebuild
    // the page; with no result, the key is just the plan key.
    const auto result = result_ ? QString("cleaned:%1:%2:").arg(result_->freedBytes).arg(result_->trackerCookies) : QString();
    return result + planKey(current);
}

QString SmartCleanupView::planKey(const viewmodels::SmartCleanupPlan& current) const {
    // The key holds totals and counts, not item ids, so two plans with equal figures keep the
    // cards already shown.
    if (canApplyPlan() && recommendsAnything(current)) {
        return QString("plan:%1:%2:%3:%4:%5")
            .arg(current.totalBytes)
            .arg(current.trackerCookies)
            .arg(current.items.size())
            .arg(current.categories.size())
            .arg(current.isSummaryOnly);
    }
    // With no plan shown, only scanning versus empty matters; scan progress never changes the key,
    // so showProgress alone moves the bar.
    return viewModel_.isBackgroundScanning() ? "scanning" : "empty";
}

void SmartCleanupView::refresh() {
    // The cards change once the clean's result is in, not as its items go.
    if (awaitingResult_) return;
    // The plan is taken once, so the key check and the rebuild use the same plan.
    const auto current = plan();
    if (layoutKey(current) != shownKey_) rebuild(current);
}

void SmartCleanupView::confirmScannedPlan() {
    const auto& scanState = viewModel_.scanState();
    // This waits until the rescan leaves Idle and Scanning. Clearing the flag first makes it fire
    // once per Apply.
    if (!confirmAfterScan_ || std::holds_alternative<model::scan_state::Idle>(scanState) ||
        std::holds_alternative<model::scan_state::Scanning>(scanState))
        return;
    confirmAfterScan_ = false;
    const auto current = plan();
    // apply runs again only if the fresh plan has real items; a plan still summary-only or empty
    // is just shown, which prevents a rescan loop.
    if (!current.isSummaryOnly && !current.items.empty()) apply();
}

void SmartCleanupView::showProgress() {
    // The scan's phase never changes the cards: a running scan's bar moves in place.
    if (progress_ == nullptr) return;
    const auto* scanning = std::get_if<model::scan_state::Scanning>(&viewModel_.scanState());
    // The bar's range is 0 to 1000, so a progress of 0.375 sets 375. Any state other than Scanning
    // resets it to 0.
    progress_->setValue(scanning ? static_cast<int>(scanning->progress * 1000) : 0);
    progressMessage_->setText(scanning && !scanning->message.empty() ? QString::fromStdString(scanning->message)
                                                                      : filled("Scanning your Mac\u2026"));
}

void SmartCleanupView::rebuild(const viewmodels::SmartCleanupPlan& current) {
    // The key is stored before any card is built, so a refresh triggered while building compares
    // against the new layout.
    shownKey_ = layoutKey(current);
    // These are cleared so that showProgress and the accessors never reach widgets that are about
    // to retire. Only scanningCard and planCard set them again.
    progress_ = nullptr;
    progressMessage_ = nullptr;
    // The focus on a card that goes (the pressed Apply) moves to the new
    // cards before the old ones hide, never to the sidebar.
    const bool focused = holdsFocus(*this);
    // cards_ is cleared after the move because a moved-from vector is valid but unspecified.
    const auto retired = std::move(cards_);
    cards_.clear();
    primary_ = nullptr;
    statusLine_ = nullptr;
    // The stretch is added only on the first build and then stays last, since addCard inserts
    // above it.
    if (column_->count() == 0) column_->addStretch();

    // This is the same condition planKey uses, so the cards drawn always match the key stored
    // above.
    const bool showPlan = canApplyPlan() && recommendsAnything(current);
    if (result_) addCard(resultCard(*result_), 0);
    addCard(planCard(current, showPlan), 0);
    if (showPlan) {
        addCard(byCategoryCard(current), 0.06);
        if (current.isSummaryOnly) {
            addCard(noteCard("clock.arrow.circlepath",
                             filled(N_("Plan restored from your last scan. Applying will rescan to verify items before "
                                    "cleaning."))),
                    0.12);
        } else {
            addCard(topPicksCard(current), 0.12);
        }
    } else if (viewModel_.isBackgroundScanning()) {
        addCard(scanningCard(), 0.06);
    } else {
        addCard(emptyCard(), 0.06);
    }
    if (!current.kept.empty()) addCard(keptCard(current), 0.18);
    // Focus moves to the first new card before retireWidgets removes the old ones, so it never
    // falls back to another part of the window.
    if (focused && !cards_.empty()) focusLanding(*cards_.front());
    retireWidgets(column_, retired);
}

// The branches mirror rebuild: a plan total with Apply, a building-in-progress status line, or the
// Start Smart Scan button. primary_ and statusLine_ stay null in branches that do not create them.
QWidget* SmartCleanupView::planCard(const viewmodels::SmartCleanupPlan& current, bool showPlan) {
    QVBoxLayout* content = nullptr;
    auto* body = stackWidget(nullptr, 16, content);

    auto* header = new QHBoxLayout;
    auto* sparkles = symbolLabel("sparkles", DesignTokens::headerIconFont(), DesignTokens::ai(), body);
    // The empty accessible name lets screen readers skip the decorative icon.
    sparkles->setAccessibleName({});
    header->addWidget(sparkles, 0, Qt::AlignTop);
    QVBoxLayout* titles = nullptr;
    auto* titleStack = stackWidget(body, 2, titles);
    titles->addWidget(tokenLabel(filled("Smart Cleanup"), DesignTokens::titleFont(), DesignTokens::textPrimary(), titleStack));
    titles->addWidget(tokenLabel(filled(N_("On-device safety rules \u2014 no file or name leaves your computer.")),
                                 DesignTokens::detailFont(), DesignTokens::textSecondary(), titleStack));
    header->addWidget(titleStack, 1);
    content->addLayout(header);

    if (showPlan) {
        auto* totalRow = new QHBoxLayout;
        const auto total = QString::fromStdString(viewmodels::cleanFigureText(current.figure()));
        totalRow->addWidget(tokenLabel(total, DesignTokens::heroNumberFont(),
                                       DesignTokens::textPrimary(), body), 0, Qt::AlignBaseline);
        totalRow->addWidget(tokenLabel(filled(N_("recommended")), DesignTokens::displayFont(),
                                       DesignTokens::textSecondary(), body), 0, Qt::AlignBaseline);
        totalRow->addStretch();
        content->addLayout(totalRow);
        body->setAccessibleDescription(filled(N_("Recommended cleanup: %@"), {total}));
        // The count uses planItemCount, so a restored plan with no items still shows the stored
        // plan's item count.
        const auto counts = safeItemsAcrossCategories(planItemCount(current),
                                                      static_cast<long long>(current.categories.size()));
        statusLine_ = tokenLabel(QString::fromStdString(counts),
                                 DesignTokens::bodyFont(), DesignTokens::textSecondary(), body);
        content->addWidget(statusLine_);
        // The button's label repeats the total figure, and its callback calls apply on this view.
        primary_ = new PrimaryButton(filled(N_("Apply plan & clean %@"), {total}), QString("sparkles"),
                                     PrimaryButton::Variant::accent, true, [this] { apply(); }, body);
        primary_->setAccessibleDescription(filled(N_("Selects all safe items and opens the clean confirmation.")));
        content->addWidget(primary_);
    } else if (viewModel_.isBackgroundScanning()) {
        statusLine_ = tokenLabel(filled(N_("Building your plan from the scan in progress\u2026")), DesignTokens::bodyFont(),
                                 DesignTokens::textSecondary(), body);
        content->addWidget(statusLine_);
    } else {
        primary_ = new PrimaryButton(filled(N_("Start Smart Scan")), QString("magnifyingglass"),
                                     PrimaryButton::Variant::accent, true, [this] { startSmartScan(); }, body);
        primary_->setAccessibleDescription(filled(N_("Scans your Mac to build a cleanup recommendation.")));
        content->addWidget(primary_);
    }
    return new GlassCard(GlassCard::Variant::accent, 24, 14, false, body);
}

// Adds one row per category summary, in the plan's order. Each row's accessible name joins the
// name, count and figure so the row reads as one line.
QWidget* SmartCleanupView::byCategoryCard(const viewmodels::SmartCleanupPlan& current) {
    QVBoxLayout* content = nullptr;
    auto* body = stackWidget(nullptr, 12, content);
    content->addWidget(tokenLabel(filled(N_("By category")), DesignTokens::titleFont(), DesignTokens::textPrimary(), body));
    for (const auto& summary : current.categories) {
        auto* row = new QWidget(body);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        const auto iconName = model::icon(summary.category);
        auto* icon = symbolLabel(QString::fromUtf8(iconName.data(), static_cast<qsizetype>(iconName.size())),
                            DesignTokens::rowIconFont(),
                            namedColor(model::color(summary.category)), row);
        icon->setFixedWidth(18);
        line->addWidget(icon);
        const auto name = QString::fromStdString(viewModel_.categoryTitle(summary.category));
        line->addWidget(tokenLabel(name, DesignTokens::bodyFont(), DesignTokens::textPrimary(), row));
        line->addWidget(tokenLabel(filled(N_COUNTED("%lld items"), {countText(summary.itemCount)}),
                                   DesignTokens::detailFont(), DesignTokens::textSecondary(), row));
        line->addStretch();
        const auto figure = QString::fromStdString(planCategoryFigure(summary));
        line->addWidget(tokenLabel(figure, DesignTokens::bodyFont(), DesignTokens::textPrimary(), row));
        row->setAccessibleName(filled(N_COUNTED("%@, %lld items, %@"), {name, countText(summary.itemCount), figure}));
        content->addWidget(row);
    }
    return new GlassCard(GlassCard::Variant::primary, 16, 14, false, body);
}

QWidget* SmartCleanupView::topPicksCard(const viewmodels::SmartCleanupPlan& current) {
    QVBoxLayout* content = nullptr;
    auto* body = stackWidget(nullptr, 12, content);
    content->addWidget(tokenLabel(filled(N_("Top picks")), DesignTokens::titleFont(), DesignTokens::textPrimary(), body));
    // min keeps the loop inside the plan's items when it holds fewer than kTopPicks.
    for (std::size_t i = 0; i < std::min(kTopPicks, current.items.size()); ++i) {
        const auto& item = current.items[i];
        auto* row = new QWidget(body);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        QVBoxLayout* names = nullptr;
        auto* nameStack = stackWidget(row, 2, names);
        names->addWidget(tokenLabel(QString::fromStdString(item.displayTitle()), DesignTokens::bodyFont(),
                                    DesignTokens::textPrimary(), nameStack));
        names->addWidget(tokenLabel(QString::fromStdString(viewModel_.categoryTitle(item.category)),
                                    DesignTokens::detailFont(), DesignTokens::textSecondary(), nameStack));
        line->addWidget(nameStack, 1);
        // Tracker cookies free no space: they are counted instead.
        const auto figure = QString::fromStdString(viewmodels::cleanFigureText(item));
        line->addWidget(tokenLabel(figure, DesignTokens::bodyFont(), DesignTokens::textSecondary(), row));
        line->addWidget(new StatusPill(filled(N_("Safe")), {}, StatusPill::Variant::safe, row));
        // A copy is named with its folder, as its confirmation names it.
        row->setAccessibleName(filled("%@, %@", {QString::fromStdString(confirmedItemTitle(item, homeFolder_)), figure}));
        content->addWidget(row);
    }
    // The subtraction runs only when there are more than kTopPicks items, so the unsigned count
    // cannot wrap.
    if (current.items.size() > kTopPicks) {
        content->addWidget(tokenLabel(filled(N_COUNTED("and %lld more items"), {countText(current.items.size() - kTopPicks)}),
                                      DesignTokens::detailFont(), DesignTokens::textTertiary(), body));
    }
    return new GlassCard(GlassCard::Variant::primary, 16, 14, false, body);
}

// Adds one wrapped line per kept item. An item with no keptReason shows empty text after the
// colon.
QWidget* SmartCleanupView::keptCard(const viewmodels::SmartCleanupPlan& current) {
    QVBoxLayout* content = nullptr;
    auto* body = stackWidget(nullptr, 12, content);
    content->addWidget(tokenLabel(filled(N_("Left out of the plan")), DesignTokens::titleFont(), DesignTokens::textPrimary(), body));
    for (const auto& item : current.kept) {
        auto* line = tokenLabel(filled("Kept %1$@: %2$@", {QString::fromStdString(confirmedItemTitle(item, homeFolder_)),
                                                                QString::fromStdString(item.keptReason.value_or(""))}),
                                DesignTokens::bodyFont(), DesignTokens::textSecondary(), body);
        line->setWordWrap(true);
        content->addWidget(line);
    }
    return new GlassCard(GlassCard::Variant::primary, 16, 14, false, body);
}

// rebuild uses this only for a restored summary-only plan, in the slot where top picks would go.
QWidget* SmartCleanupView::noteCard(const QString& symbolName, const QString& text) {
    auto* body = new QWidget;
    auto* line = new QHBoxLayout(body);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(symbolLabel(symbolName, DesignTokens::rowIconFont(), DesignTokens::textSecondary(), body), 0,
                    Qt::AlignTop);
    auto* label = tokenLabel(text, DesignTokens::detailFont(), DesignTokens::textSecondary(), body);
    label->setWordWrap(true);
    line->addWidget(label, 1);
    return new GlassCard(GlassCard::Variant::primary, 16, 14, false, body);
}

QWidget* SmartCleanupView::resultCard(const model::scan_state::Cleaned& cleaned) {
    // The freed bytes and cookie count come from the stored Cleaned state; the found bytes,
    // activity and undo figures are read from the view model at build time.
    const auto page =
        cleanedPage(cleaned.freedBytes, viewModel_.foundBytes(), cleaned.trackerCookies, viewModel_.cleaningActivity(),
                    viewModel_.keptForUndo());
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(cleanedResult(page, body));
    return new GlassCard(GlassCard::Variant::primary, 24, 14, false, body);
}

// Sets progress_ and progressMessage_ for showProgress to update in place; the scale and fallback
// message match showProgress, so the first frame agrees with later updates.
QWidget* SmartCleanupView::scanningCard() {
    QVBoxLayout* content = nullptr;
    auto* body = stackWidget(nullptr, 8, content);
    const auto* scanning = std::get_if<model::scan_state::Scanning>(&viewModel_.scanState());
    progress_ = new QProgressBar(body);
    progress_->setRange(0, 1000);
    progress_->setValue(scanning ? static_cast<int>(scanning->progress * 1000) : 0);
    progress_->setTextVisible(false);
    content->addWidget(progress_);
    const auto message = scanning && !scanning->message.empty() ? QString::fromStdString(scanning->message)
                                                                 : filled("Scanning your Mac\u2026");
    progressMessage_ = tokenLabel(message, DesignTokens::bodyFont(), DesignTokens::textSecondary(), body);
    content->addWidget(progressMessage_, 0, Qt::AlignHCenter);
    return new GlassCard(GlassCard::Variant::primary, 16, 14, false, body);
}

QWidget* SmartCleanupView::emptyCard() {
    QVBoxLayout* content = nullptr;
    auto* body = stackWidget(nullptr, 8, content);
    // The extra top and bottom margins give the empty state some room inside its card.
    content->setContentsMargins(0, 12, 0, 12);
    content->addWidget(symbolLabel("checkmark.circle.fill", DesignTokens::emptyStateIconFont(), DesignTokens::health(), body),
                       0, Qt::AlignHCenter);
    content->addWidget(tokenLabel(filled(N_("Nothing to recommend")), DesignTokens::headlineFont(),
                                  DesignTokens::textPrimary(), body), 0, Qt::AlignHCenter);
    auto* hint = tokenLabel(filled(N_("Run a scan \u2014 we'll suggest only items our safety rules mark as safe to delete.")),
                            DesignTokens::bodyFont(), DesignTokens::textSecondary(), body);
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignHCenter);
    content->addWidget(hint);
    // A single accessible name sums up the whole card for assistive technology.
    body->setAccessibleName(filled(N_("Nothing to recommend. Run a scan to get suggestions.")));
    return new GlassCard(GlassCard::Variant::primary, 16, 14, false, body);
}

// Collects the non-empty label texts and all button texts from the current cards, in card order.
// findChildren searches the cards recursively, and retired cards are excluded because cards_ holds
// only the cards rebuilt last.
QStringList SmartCleanupView::shownTexts() const {
    QStringList texts;
    for (auto* card : cards_) {
        for (auto* label : card->findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) texts << label->text();
        }
        for (auto* button : card->findChildren<QPushButton*>()) texts << button->text();
    }
    return texts;
}

}  // namespace zentrel::ui
