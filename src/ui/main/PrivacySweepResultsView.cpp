/*
 * Builds the privacy page from the view model's privacy groups and keeps it in step with the
 * result. The view observes the result and rebuilds the whole column on each change. build lays
 * out either an empty-state card, or a header row and one card per group. Each PrivacyTargetRow
 * finds the result item its target stands for and writes its check box's state back through the
 * view model. A rebuild keeps the focus on the matching new widget and retires the old widgets
 * only afterwards.
 */
#include "ui/main/PrivacySweepResultsView.hpp"

#include "model/CookieDomains.hpp"
#include "platform/text/ByteCountFormatter.hpp"
#include "platform/text/Localization.hpp"
#include "ui/design/DesignLabels.hpp"
#include "ui/design/GlassCard.hpp"
#include "ui/design/KeptFocus.hpp"
#include "ui/design/NamedColors.hpp"
#include "ui/design/ScrollAreaFocus.hpp"
#include "ui/design/StatusPill.hpp"
#include "ui/design/SymbolImage.hpp"
#include "ui/main/PageParts.hpp"
#include "ui/main/SweepLogView.hpp"
#include "ui/presenters/PrivacyTargetText.hpp"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QScrollArea>

namespace zentrel::ui {
namespace {

QString text(const char* key) { return localizedText(key); }

// The count goes in as text from countText, so the localized string gets it as its one argument.
QString withCount(const char* key, std::int64_t count) { return localizedText(key, {countText(count)}); }

QLabel* symbol(const QString& name, const FontToken& font, const ColorToken& color, QWidget* parent) {
    return symbolLabel(name, font, color, parent);
}

// The pill's variant follows the kind: tracker cookies show as safe, history and recents lists as
// needing review, and clipboard insights as AI.
StatusPill* kindPill(model::PrivacyKind kind, QWidget* parent) {
    switch (kind) {
    case model::PrivacyKind::trackerCookie:
        return new StatusPill(text(N_("Tracker")), "checkmark.shield", StatusPill::Variant::safe, parent);
    case model::PrivacyKind::browsingHistory:
    case model::PrivacyKind::recentsList:
        return new StatusPill(text(N_("Review")), "exclamationmark.triangle", StatusPill::Variant::review, parent);
    case model::PrivacyKind::clipboardInsight:
        return new StatusPill(text(N_("AI")), "sparkles", StatusPill::Variant::ai, parent);
    }
    // Reached only for a kind value outside the listed ones, which then shows as Review, like
    // history and recents.
    return new StatusPill(text(N_("Review")), "exclamationmark.triangle", StatusPill::Variant::review, parent);
}

}  // namespace

// ---- Target rows ----

std::optional<platform::Uuid> PrivacyTargetRow::itemID(const viewmodels::ScanViewModel& viewModel,
                                                       const model::PrivacyGroup& group,
                                                       const model::PrivacyTarget& target) {
    // The first privacy item of this group that matches wins. An item with a path is matched by
    // its path; one without a path is matched by its name against the target's label.
    for (const auto& item : viewModel.result().items) {
        if (item.category != model::CategoryType::privacy || item.privacyGroupId != group.id) continue;
        if (item.path.empty() ? item.name == target.label : item.path == target.path) return item.id;
    }
    return std::nullopt;
}

PrivacyTargetRow::PrivacyTargetRow(viewmodels::ScanViewModel& viewModel, const model::PrivacyGroup& group,
                                   const model::PrivacyTarget& target, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), itemID_(itemID(viewModel, group, target)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    if (target.isBusy) {
        // Nothing to select: the card's detail line says what to do.
        row->addWidget(tokenLabel(localizedText(target.label), DesignTokens::bodyFont(),
                                  DesignTokens::textSecondary(), this));
    } else if (itemID_) {
        // A target whose item was found gets a check box. A target that is neither busy nor
        // matched gets no label at all, only its figure. This loop reads the item's current
        // selection so the box starts in step with it.
        bool selected = false;
        for (const auto& item : viewModel_.result().items)
            if (item.id == *itemID_) selected = item.isSelected;
        auto* labels = new QVBoxLayout;
        labels->setSpacing(2);
        checkBox_ = new QCheckBox(buttonText(localizedText(target.label)), this);
        checkBox_->setFont(DesignTokens::bodyFont().font());
        checkBox_->setChecked(selected);
        checkBox_->setAccessibleName(QString::fromStdString(privacyTargetCheckBoxName(group, target)));
        checkBox_->setAccessibleDescription(selected ? text("Selected") : text(N_("Not selected")));
        // The key comes from the item's id, which stays the same from one rebuild to the next,
        // unlike the widget itself.
        setFocusKey(*checkBox_, QString::fromStdString(itemID_->string()));
        // Connected to clicked rather than toggled, so calling setChecked on the box from code
        // sends nothing to the view model.
        QObject::connect(checkBox_, &QCheckBox::clicked, this, [this](bool checked) { setChecked(checked); });
        labels->addWidget(checkBox_);
        if (!target.domains.empty()) {
            // Counts the domains that shownCookieDomains keeps, which can be fewer than the
            // target's list. A target with no domains gets no such line.
            domains_ = tokenLabel(withCount(N_COUNTED("%lld domains"), static_cast<std::int64_t>(model::shownCookieDomains(target.domains).size())),
                                  DesignTokens::detailFont(), DesignTokens::textSecondary(), this);
            labels->addWidget(domains_);
        }
        row->addLayout(labels);
    }
    // The stretch pushes the figure to the right edge, whichever of the three left-hand forms was
    // built.
    row->addStretch();
    figure_ = tokenLabel(QString::fromStdString(privacyTargetFigure(target)), DesignTokens::detailFont(),
                         DesignTokens::textSecondary(), this);
    row->addWidget(figure_);
}

void PrivacyTargetRow::setChecked(bool checked) {
    // A row with no item (busy or unmatched) has nothing to select. The loop stops at the first
    // item with the id, and toggleItem runs only when the selection differs, so a click that
    // leaves the box matching the item changes nothing.
    if (!itemID_) return;
    for (const auto& item : viewModel_.result().items) {
        if (item.id != *itemID_) continue;
        if (item.isSelected != checked) viewModel_.toggleItem(*itemID_);
        return;
    }
}

// ---- The page ----

PrivacySweepResultsView::PrivacySweepResultsView(viewmodels::ScanViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    // Any number of groups: the page scrolls rather than growing the window.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    keepOutOfTabOrder(*scroll);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    column_ = new QVBoxLayout(content);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    column_->setContentsMargins(16, 8, 16, 8);
    column_->setSpacing(12);
    // Every change to the result rebuilds the page, including the modify calls in selectTrackers.
    // The subscription is held in a member for the view's lifetime.
    resultObserver_ = viewModel_.result.observe([this](const auto&) { rebuild(); });
    rebuild();
}

QString PrivacySweepResultsView::groupSymbol(const model::PrivacyGroup& group) {
    // A browser group takes its icon from the browser, whatever its kind: Safari gets its own
    // symbol, and any other browser gets the globe.
    if (group.browser) return *group.browser == model::BrowserKind::safari ? "safari.fill" : "globe";
    switch (group.kind) {
    case model::PrivacyKind::trackerCookie: return "globe";
    case model::PrivacyKind::browsingHistory: return "clock.arrow.circlepath";
    case model::PrivacyKind::recentsList: return "clock.fill";
    case model::PrivacyKind::clipboardInsight: return "doc.on.clipboard";
    }
    // Reached only for a kind value outside the listed ones.
    return "globe";
}

void PrivacySweepResultsView::selectTrackers() {
    // The loop is bounded by both the count taken at the start and the current size, because each
    // modify may leave a changed result. Items are re-read by index on every pass rather than held
    // across modify calls.
    const auto count = viewModel_.result().items.size();
    for (std::size_t i = 0; i < count && i < viewModel_.result().items.size(); ++i) {
        const auto& item = viewModel_.result().items[i];
        if (item.category != model::CategoryType::privacy) continue;
        // An item is a tracker when its subcategory starts with "priv:cookie" and its store is not
        // busy. Example: a free "priv:cookie:a" item ends up selected; a busy "priv:cookie:b" item
        // and a recents item end up not selected; items of other categories are never reached.
        const bool tracker = item.subcategory.starts_with("priv:cookie") && !item.privacyStoreBusy;
        // Each privacy item is set in a modify of its own, whether or not its selection changes.
        viewModel_.result.modify([i, tracker](model::ScanResult& r) { r.items[i].isSelected = tracker; });
    }
}

// Only privacy items are deselected; the category is passed on to the view model.
void PrivacySweepResultsView::deselectAll() { viewModel_.deselectAll(model::CategoryType::privacy); }

void PrivacySweepResultsView::rebuild() {
    // The old widgets go once the new ones hold the focus: a check box just
    // pressed keeps it through the rebuild its press caused.
    const KeptFocus focus(*column_->parentWidget());
    // The old widgets are moved aside, not deleted. shown_ is cleared because a moved-from
    // vector's contents are not guaranteed. The other pointers are reset so the accessors never
    // return a widget from the old build.
    const auto retired = std::move(shown_);
    shown_.clear();
    cards_.clear();
    rows_.clear();
    header_ = nullptr;
    emptyState_ = nullptr;
    sweepLog_ = nullptr;
    while (column_->count() > 0) delete column_->takeAt(0);
    build();
    focus.restore(shown_);
    retireWidgets(column_, retired);
}

void PrivacySweepResultsView::build() {

    // With no groups, the empty-state card stands alone, centred between two stretches. Setting
    // emptyState_ is what isShowingEmptyState reports.
    const auto groups = viewModel_.privacyGroups();
    if (groups.empty()) {
        auto* inside = new QWidget;
        auto* stack = new QVBoxLayout(inside);
        stack->setSpacing(12);
        stack->addWidget(symbol("checkmark.shield.fill", DesignTokens::emptyStateIconFont(), DesignTokens::health(),
                                inside), 0, Qt::AlignHCenter);
        stack->addWidget(tokenLabel(text(N_("Nothing to sweep")), DesignTokens::headlineFont(), DesignTokens::textPrimary(),
                                    inside), 0, Qt::AlignHCenter);
        auto* hint = tokenLabel(text(N_("No tracker cookies or recents lists found. Enable optional scans in Settings.")),
                                DesignTokens::bodyFont(), DesignTokens::textSecondary(), inside);
        hint->setWordWrap(true);
        hint->setAlignment(Qt::AlignHCenter);
        stack->addWidget(hint);
        // The empty state also offers the sweep log opener, so the log stays reachable when there
        // is nothing to sweep.
        stack->addWidget(makeSweepLogButton(inside), 0, Qt::AlignHCenter);
        auto* card = new GlassCard(GlassCard::Variant::primary, 32, 14, false, inside, this);
        card->setMaximumWidth(400);
        emptyState_ = card;
        shown_.push_back(card);
        column_->addStretch();
        column_->addWidget(card, 0, Qt::AlignHCenter);
        column_->addStretch();
        return;
    }

    // Otherwise the page gets a header row with the group count, the two selection buttons and the
    // log opener, then one card per group in the order privacyGroups gives.
    auto* headerRow = new QWidget(this);
    auto* header = new QHBoxLayout(headerRow);
    header->setContentsMargins(0, 2, 0, 2);
    header_ = tokenLabel(withCount(N_COUNTED("%lld privacy groups"), static_cast<std::int64_t>(groups.size())),
                         DesignTokens::bodyFont(), DesignTokens::textSecondary(), headerRow);
    header->addWidget(header_);
    header->addStretch();
    auto* trackers = new QPushButton(text(N_("Select Trackers")), headerRow);
    trackers->setFlat(true);
    // A fixed key, the same in every build, because each rebuild makes this button anew.
    setFocusKey(*trackers, "select trackers");
    QObject::connect(trackers, &QPushButton::clicked, this, [this] { selectTrackers(); });
    header->addWidget(trackers);
    auto* none = new QPushButton(text("Deselect All"), headerRow);
    none->setFlat(true);
    setFocusKey(*none, "deselect all");
    QObject::connect(none, &QPushButton::clicked, this, [this] { deselectAll(); });
    header->addWidget(none);
    header->addWidget(makeSweepLogButton(headerRow));
    column_->addWidget(headerRow);
    shown_.push_back(headerRow);

    for (const auto& group : groups) {
        auto* card = groupCard(group);
        column_->addWidget(card);
        shown_.push_back(card);
        cards_.push_back(card);
    }
    // The trailing stretch keeps the cards at the top when they are shorter than the page.
    column_->addStretch();
}

QPushButton* PrivacySweepResultsView::makeSweepLogButton(QWidget* parent) {
    // Each run of build makes exactly one opener, in one branch or the other, so sweepLog_ points
    // at the one on show.
    sweepLog_ = sweepLogOpener(viewModel_, parent);
    return sweepLog_;
}

QWidget* PrivacySweepResultsView::groupCard(const model::PrivacyGroup& group) {
    auto* inside = new QWidget;
    auto* stack = new QVBoxLayout(inside);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    // Compares the optional browser with Safari; this is false when the group has no browser.
    const bool safari = group.browser == model::BrowserKind::safari;
    top->addWidget(symbol(groupSymbol(group), DesignTokens::headerIconFont(),
                          safari ? ColorToken(namedColor(model::NamedColor::blue)) : ColorToken(DesignTokens::accent()),
                          inside));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(tokenLabel(QString::fromStdString(platform::localized(group.title)), DesignTokens::headlineFont(),
                                 DesignTokens::textPrimary(), inside));
    titles->addWidget(tokenLabel(QString::fromStdString(privacyGroupFigure(group)),
                                 DesignTokens::detailFont(), DesignTokens::textSecondary(), inside));
    top->addLayout(titles);
    top->addStretch();
    top->addWidget(kindPill(group.kind, inside));
    stack->addLayout(top);
    stack->addWidget(tokenLabel(QString::fromStdString(platform::localized(group.detail)), DesignTokens::detailFont(),
                                DesignTokens::textSecondary(), inside));

    // Rows are parented to the card's inside widget and also kept in rows_ for targetRows.
    for (std::size_t i = 0; i < group.targets.size(); ++i) {
        auto* row = new PrivacyTargetRow(viewModel_, group, group.targets[i], inside);
        rows_.push_back(row);
        stack->addWidget(row);
        // A divider follows each row whose target id differs from the last target's id, which puts
        // one between rows and none after the last.
        if (group.targets[i].id != group.targets.back().id) stack->addWidget(rowDivider(inside));
    }
    return new GlassCard(GlassCard::Variant::primary, 16, 14, true, inside, this);
}

}  // namespace zentrel::ui
