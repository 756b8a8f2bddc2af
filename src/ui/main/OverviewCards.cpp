/*
 * Builds the overview page's cards from content structs prepared elsewhere: the background-scan
 * and clean-failure banners, the hero storage card, the row of top category tiles and the
 * cleaning-history chart. Each public widget is only a zero-margin holder whose single child is a
 * `GlassCard` around the real body, put there by `holdCard`. Small private widgets paint the usage
 * capsule, the focus ring of a tile and each history column. `HeroOverviewCard` keeps the content
 * it was built from, so `canShowInPlace` can tell when only the status line differs and
 * `showStatus` can change that line without a rebuild.
 */
#include "ui/main/OverviewCards.hpp"

#include "ui/design/AccessibleRole.hpp"
#include "ui/design/DesignLabels.hpp"
#include "ui/design/ElidedLabel.hpp"
#include "ui/design/GlassCard.hpp"
#include "ui/design/MetricCard.hpp"
#include "ui/design/NamedColors.hpp"
#include "ui/design/PageLanding.hpp"
#include "ui/design/PrimaryButton.hpp"
#include "ui/design/ProgressMeter.hpp"
#include "ui/main/PageParts.hpp"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace zentrel::ui {
namespace {

// Converts the UTF-8 text of the content structs for Qt labels.
QString text(const std::string& value) { return QString::fromStdString(value); }

// Any value other than review or danger, including one outside the enum, falls through to the
// accent colour.
const DynamicColor& usageColor(UsageColor color) {
    switch (color) {
    case UsageColor::review: return DesignTokens::review();
    case UsageColor::danger: return DesignTokens::danger();
    case UsageColor::accent: break;
    }
    return DesignTokens::accent();
}

// Fills `owner` with `card` and nothing else.
void holdCard(QWidget* owner, QWidget* card) {
    // The layout belongs to `owner`, and its zero margins let the card reach the owner's edges.
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
}

// The used share of the volume as a capsule on a neutral track.
class UsageBar final : public QWidget {
public:
    // `fraction_` scales the filled width and is used as given, without clamping here.
    UsageBar(double fraction, UsageColor color, QWidget* parent) : QWidget(parent), fraction_(fraction), color_(color) {
        setFixedHeight(8);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleName({});
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A radius of half the height gives the track and the fill fully round ends.
        const double radius = height() / 2.0;
        QPainterPath track;
        track.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(track, DesignTokens::neutralTint().resolve(palette()));
        const double width = this->width() * fraction_;
        // A zero or negative share paints the track alone.
        if (width <= 0) return;
        QPainterPath fill;
        // The fill is never narrower than the bar is high, so a tiny share still shows as a round
        // dot; for example, 300 px at 0.01 is 3 px and is drawn 8 px wide.
        fill.addRoundedRect(QRectF(0, 0, std::max(width, static_cast<double>(height())), height()), radius, radius);
        painter.fillPath(fill, usageColor(color_).resolve(palette()));
    }

private:
    double fraction_;
    UsageColor color_;
};

// A plain button whose face is its content: it takes the size of its layout.
class TileButton final : public QAbstractButton {
public:
    // Strong focus lets the tile be reached both by Tab and by a click.
    explicit TileButton(QWidget* parent) : QAbstractButton(parent) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    // Both size hints come from the layout the tile is given; with no layout they are an invalid
    // `QSize`.
    [[nodiscard]] QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
    [[nodiscard]] QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(); }

protected:
    void paintEvent(QPaintEvent*) override {
        // The content inside is the tile's face, so the tile paints only a focus ring and nothing
        // while unfocused.
        if (!hasFocus()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        // The rect is inset by one pixel so the 2 px pen stays inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
    }
};

// A column of the history chart: a rounded bar in the accent gradient.
class HistoryBar final : public QWidget {
public:
    HistoryBar(double height, QWidget* parent) : QWidget(parent) {
        // The column is 44 px wide, and its height is the given height truncated, so 37.8 becomes
        // 37.
        setFixedSize(44, static_cast<int>(height));
        setAccessibleName({});
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The gradient runs top to bottom, from accent at the top to accent text at the bottom.
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, DesignTokens::accent().resolve(palette()));
        gradient.setColorAt(1, DesignTokens::accentText().resolve(palette()));
        QPainterPath bar;
        bar.addRoundedRect(QRectF(rect()), 7, 7);
        painter.fillPath(bar, gradient);
    }
};

}  // namespace

// ---- Banners ----

BackgroundScanBanner::BackgroundScanBanner(const BackgroundScanBannerContent& content, QWidget* parent) : QWidget(parent) {
    // The caption is passed on only when the content has one.
    auto* meter = new ProgressMeter(content.progress, text(content.label),
                                    content.caption ? std::optional(text(*content.caption)) : std::nullopt);
    holdCard(this, new GlassCard(GlassCard::Variant::accent, 16, 14, false, meter, this));
}

CleanFailureOverviewBanner::CleanFailureOverviewBanner(const CleanFailureBannerContent& content,
                                                       std::function<void()> view, QWidget* parent)
    : QWidget(parent) {
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(symbolLabel("exclamationmark.triangle.fill", DesignTokens::rowIconFont(), DesignTokens::review(), body));
    QVBoxLayout* texts = nullptr;
    // `stackWidget` returns the column's widget and hands back its layout through `texts`.
    auto* textStack = stackWidget(body, 2, texts);
    texts->addWidget(tokenLabel(text(content.title), DesignTokens::bodyFont(), DesignTokens::textPrimary(), textStack));
    auto* detail = tokenLabel(text(content.detail), DesignTokens::detailFont(), DesignTokens::textSecondary(), textStack);
    // Wrapping lets a long detail make the card taller rather than wider.
    detail->setWordWrap(true);
    texts->addWidget(detail);
    row->addWidget(textStack, 1);
    // Pressing the button runs the `view` callback the caller supplied.
    view_ = new PrimaryButton(text(content.buttonTitle), std::nullopt, PrimaryButton::Variant::accent, false,
                              std::move(view), body);
    view_->setAccessibleDescription(text(content.buttonHint));
    setPlainToolTip(*view_, text(content.buttonHint));
    row->addWidget(view_);
    // Title and detail are joined into one name, so both are read together.
    body->setAccessibleName(text(content.title) + ". " + text(content.detail));
    holdCard(this, new GlassCard(GlassCard::Variant::primary, 16, 14, false, body, this));
}

// ---- Storage ----

HeroOverviewCard::HeroOverviewCard(const HeroCardContent& content, std::function<void()> press, QWidget* parent)
    : QWidget(parent), content_(content) {
    QVBoxLayout* column = nullptr;
    // The body is built without a parent and ends up inside the hero `GlassCard` at the end of the
    // constructor.
    auto* body = stackWidget(nullptr, 16, column);

    auto* storage = new QHBoxLayout;
    storage->setSpacing(20);
    ring_ = new DiskRing(content.ringFraction, text(content.ringLabel), text(content.ringCaption), 88, 9, body);
    storage->addWidget(ring_);
    QVBoxLayout* figures = nullptr;
    auto* figureStack = stackWidget(body, 2, figures);
    auto* title = new QHBoxLayout;
    title->setSpacing(6);
    title->addWidget(tokenLabel(localizedText("Storage"), DesignTokens::detailFont(), DesignTokens::textSecondary(),
                                figureStack),
                     0, Qt::AlignBaseline);
    // The total figure appears only when the content has text for it; the free-space line below
    // follows the same rule.
    if (!content.totalText.empty()) {
        title->addWidget(tokenLabel(text(content.totalText), DesignTokens::detailFont(), DesignTokens::textTertiary(),
                                    figureStack),
                         0, Qt::AlignBaseline);
    }
    title->addStretch();
    figures->addLayout(title);
    if (!content.freeText.empty()) {
        auto* free = new QHBoxLayout;
        free->setSpacing(6);
        free->addWidget(tokenLabel(text(content.freeText), DesignTokens::heroNumberFont(), DesignTokens::textPrimary(),
                                   figureStack),
                        0, Qt::AlignBaseline);
        free->addWidget(tokenLabel(localizedText("free"), DesignTokens::displayFont(), DesignTokens::textSecondary(),
                                   figureStack),
                        0, Qt::AlignBaseline);
        free->addStretch();
        figures->addLayout(free);
    }
    figures->addSpacing(6);
    // The capsule uses the ring's fraction, so the ring and the bar show the same share.
    figures->addWidget(new UsageBar(content.ringFraction, content.usageColor, figureStack));
    storage->addWidget(figureStack, 1, Qt::AlignVCenter);
    column->addLayout(storage);

    auto* status = new QHBoxLayout;
    status->setSpacing(4);
    auto* sparkles = symbolLabel("sparkles", DesignTokens::sectionLabelFont(), DesignTokens::health(), body);
    // The sparkles' visibility is set only here; `showStatus` is used only for content equal to
    // the shown content apart from its status, so it never has to change this.
    sparkles->setVisible(content.showsFoundBytes);
    status->addWidget(sparkles);
    status_ = tokenLabel({}, DesignTokens::bodyFont(), DesignTokens::textSecondary(), body);
    status_->setWordWrap(true);
    status->addWidget(status_, 1);
    column->addLayout(status);
    // The first status goes through the same path that later in-place updates take.
    showStatus(content);

    // With `HeroButton::none` the card has no button.
    if (content.button != HeroButton::none) {
        button_ = new PrimaryButton(text(content.buttonTitle), text(content.buttonSymbol), PrimaryButton::Variant::accent,
                                    false, std::move(press), body);
        // Only the full-scan button gets Ctrl+Return.
        if (content.button == HeroButton::fullScan) button_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
        button_->setAccessibleDescription(text(content.buttonHint));
        setPlainToolTip(*button_, text(content.buttonHint));
        column->addWidget(button_, 0, Qt::AlignLeft);
    }
    holdCard(this, new GlassCard(GlassCard::Variant::hero, 24, 14, false, body, this));
    // What a scan found is said when the overview comes back after it, then the disk's figures.
    setAccessibleDescription(text(content.storageText));
    setAccessibleRole(*this, QAccessible::Grouping);
    markLanding(*this);
}

bool HeroOverviewCard::canShowInPlace(const HeroCardContent& next) const {
    // The shown content takes on the next status text; if the copy then equals `next`, only the
    // status differs. For example, the same disk figures with a new "found" line can be shown in
    // place, while a new free figure cannot.
    auto shownWithNextStatus = content_;
    shownWithNextStatus.statusText = next.statusText;
    return shownWithNextStatus == next;
}

void HeroOverviewCard::showStatus(const HeroCardContent& next) {
    // The kept content is updated so the next `canShowInPlace` compares against what is on screen.
    content_.statusText = next.statusText;
    status_->setText(text(next.statusText));
    setAccessibleName(text(next.statusText));
    // Status text that reports found bytes is drawn in the primary colour; other status text is
    // drawn in the secondary colour.
    setTextColor(status_, next.showsFoundBytes ? ColorToken(DesignTokens::textPrimary())
                                               : ColorToken(DesignTokens::textSecondary()));
}

// ---- Categories and history ----

TopCategoriesRow::TopCategoriesRow(const std::vector<CategoryTile>& tiles, std::function<void(model::CategoryType)> open,
                                   QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    for (const auto& tile : tiles) {
        // Each tile is a focusable `TileButton` whose only child is a `MetricCard`.
        auto* button = new TileButton(this);
        auto* inside = new QVBoxLayout(button);
        inside->setContentsMargins(0, 0, 0, 0);
        // The icon text is decoded with its explicit length, so it need not end in a null
        // character.
        const auto icon = model::icon(tile.category);
        auto* card = new MetricCard(text(tile.label), text(tile.value), text(tile.caption),
                                    QString::fromUtf8(icon.data(), static_cast<qsizetype>(icon.size())),
                                    namedColor(model::color(tile.category)), button);
        // The card ignores the mouse, so clicks reach the button under it.
        card->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A notice adds a line elided in the middle, and puts its detail in the tooltip and the
        // accessible description.
        if (tile.notice) {
            card->addNote(elidedTokenLabel(text(tile.notice->line), DesignTokens::detailFont(), DesignTokens::review(),
                                           Qt::ElideMiddle, card));
            setPlainToolTip(*button, text(tile.notice->detail));
            button->setAccessibleDescription(text(tile.notice->detail));
        }
        inside->addWidget(card);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // The accessible name joins label, value and caption with commas.
        button->setAccessibleName(text(tile.label) + ", " + text(tile.value) + ", " + text(tile.caption));
        // The lambda holds copies of `open` and the category, so it does not depend on `tiles`
        // after the constructor ends.
        QObject::connect(button, &QPushButton::clicked, this, [open, category = tile.category] { open(category); });
        // Each tile has a stretch factor of one; an empty list adds no tiles and leaves only the
        // trailing stretch.
        row->addWidget(button, 1);
        buttons_.push_back(button);
    }
    // Fewer than three tiles keep a third of the row each.
    if (tiles.size() < 3) row->addStretch(static_cast<int>(3 - tiles.size()));
}

CleaningHistoryCard::CleaningHistoryCard(const CleaningHistoryContent& content, QWidget* parent) : QWidget(parent) {
    QVBoxLayout* column = nullptr;
    auto* body = stackWidget(nullptr, 24, column);
    QVBoxLayout* titles = nullptr;
    auto* titleStack = stackWidget(body, 2, titles);
    titles->addWidget(tokenLabel(text(content.title), DesignTokens::titleFont(), DesignTokens::textPrimary(), titleStack));
    titles->addWidget(tokenLabel(text(content.totalText), DesignTokens::detailFont(), DesignTokens::textSecondary(),
                                 titleStack));
    column->addWidget(titleStack);

    auto* bars = new QHBoxLayout;
    bars->setSpacing(16);
    for (const auto& record : content.columns) {
        QVBoxLayout* stack = nullptr;
        // The leading stretch pushes the size, bar and date of each column to its bottom.
        auto* recordColumn = stackWidget(body, 4, stack);
        stack->addStretch();
        stack->addWidget(tokenLabel(text(record.sizeText), DesignTokens::detailFont(), DesignTokens::textSecondary(),
                                    recordColumn),
                         0, Qt::AlignHCenter);
        // Bar heights come prepared in the content; this card does no scaling of its own.
        stack->addWidget(new HistoryBar(record.barHeight, recordColumn), 0, Qt::AlignHCenter);
        stack->addWidget(tokenLabel(text(record.dateText), DesignTokens::footnoteFont(), DesignTokens::textTertiary(),
                                    recordColumn),
                         0, Qt::AlignHCenter);
        // The help text serves as both the tooltip and the accessible name of the whole column.
        setPlainToolTip(*recordColumn, text(record.helpText));
        recordColumn->setAccessibleName(text(record.helpText));
        // Aligning columns to the bottom gives bars of different heights a common baseline.
        bars->addWidget(recordColumn, 0, Qt::AlignBottom);
        columns_.push_back(recordColumn);
    }
    // The trailing stretch keeps the columns packed to the left.
    bars->addStretch();
    column->addLayout(bars);
    // The title stack and the chart go into one primary `GlassCard` that fills this widget.
    holdCard(this, new GlassCard(GlassCard::Variant::primary, 24, 14, false, body, this));
}

}  // namespace zentrel::ui
