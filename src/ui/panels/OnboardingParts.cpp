/*
 * Provides the parts of an onboarding page. A dot row animates the current dot's width from one
 * step to the next, and a tinted circle pulses a step's symbol a few times. stepLayout stacks the
 * hero, heading and content in a scroll area and shows the hero only while the whole step fits.
 * stepCard builds a glass card of rows, each with an icon, a title and a detail. The SectionReveal
 * objects are given increasing delay values so the sections appear one after another.
 */
#include "ui/panels/OnboardingParts.hpp"

#include "ui/design/AppCanvas.hpp"
#include "ui/design/Appearance.hpp"
#include "ui/design/DesignLabels.hpp"
#include "ui/design/GlassCard.hpp"
#include "ui/design/MotionPreference.hpp"
#include "ui/design/SectionReveal.hpp"
#include "ui/design/SymbolImage.hpp"
#include "ui/main/PageParts.hpp"
#include "ui/panels/PanelStyle.hpp"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>

#include <cmath>

namespace zentrel::ui {

// The dots start at step 0. The animation runs a progress value from 0 to 1 and repaints on each
// change.
PageDotsView::PageDotsView(int totalSteps, QWidget* parent)
    : QWidget(parent), totalSteps_(totalSteps), dots_(pageDots(0, totalSteps)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(QString::fromStdString(pageDotsLabel(0, totalSteps_)));
    const auto& quick = DesignTokens::quickAnimation();
    animation_.setDuration(quick.durationMs);
    animation_.setEasingCurve(quick.curve);
    animation_.setStartValue(0.0);
    animation_.setEndValue(1.0);
    QObject::connect(&animation_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

// The previous step is kept so that paintEvent can shrink its dot while the new one widens, and
// restarting the animation begins from 0 again.
void PageDotsView::setStep(int step) {
    previous_ = step_;
    step_ = step;
    dots_ = pageDots(step, totalSteps_);
    setAccessibleName(QString::fromStdString(pageDotsLabel(step, totalSteps_)));
    animation_.stop();
    animation_.start();  // explicit state animations run even with motion reduced
}

// The hint is one wide dot plus narrow dots, each with its spacing. For four steps that is
// kWideDot + 3 * (kDot + kSpacing).
QSize PageDotsView::sizeHint() const { return {kWideDot + (totalSteps_ - 1) * (kDot + kSpacing), kDot}; }

void PageDotsView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto palette = appPalette();
    // When the animation is not running, progress is 1, so the dots rest at their final widths.
    const double progress = animation_.state() == QAbstractAnimation::Running ? animation_.currentValue().toDouble()
                                                                              : 1.0;
    auto faded = DesignTokens::textTertiary().resolve(palette);
    // Unfilled dots use the tertiary text colour at 35% of its own alpha.
    faded.setAlphaF(faded.alphaF() * 0.35F);
    const auto accent = DesignTokens::accent().resolve(palette);
    double x = 0;
    for (int i = 0; i < totalSteps_; ++i) {
        // Each dot's width moves from its old size to its new one. Going from step 0 to step 1 at
        // progress 0.5, dot 0 and dot 1 are both halfway between kWideDot and kDot, and x advances
        // by each width, so the row's total width stays the same.
        const double from = i == previous_ ? kWideDot : kDot;
        const double to = i == step_ ? kWideDot : kDot;
        const double width = from + (to - from) * progress;
        painter.setPen(Qt::NoPen);
        // The fill comes from pageDots for the new step, so the colours change at once while the
        // widths animate.
        painter.setBrush(dots_[static_cast<std::size_t>(i)].filled ? accent : faded);
        painter.drawRoundedRect(QRectF(x, 0, width, kDot), kDot / 2.0, kDot / 2.0);
        x += width + kSpacing;
    }
}

StepHero::StepHero(const OnboardingStep& step, QWidget* parent)
    : QWidget(parent), step_(step), diameter_(step.compactHero ? 72 : 96) {
    setAccessibleName({});
    setFixedSize(diameter_, diameter_);
    keepDotsClear(*this);
    // A few pulses when the step appears, then the symbol rests; none with motion reduced.
    pulse_.setStartValue(0.0);
    pulse_.setEndValue(1.0);
    pulse_.setDuration(1600);
    // The pulse runs kPulses loops of 1600 ms each.
    pulse_.setLoopCount(kPulses);
    QObject::connect(&pulse_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    if (!reducedMotion()) pulse_.start();
}

// Hiding stops the pulse, so a page that is left behind does not keep repainting.
void StepHero::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    pulse_.stop();
}

QSize StepHero::sizeHint() const { return {diameter_, diameter_}; }

void StepHero::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto tint = tintColor(step_.tint).resolve(appPalette());
    auto circle = tint;
    circle.setAlphaF(0.14F);
    painter.setPen(Qt::NoPen);
    painter.setBrush(circle);
    painter.drawEllipse(rect());
    const auto& font = step_.compactHero ? DesignTokens::compactHeroIconFont() : DesignTokens::heroIconFont();
    const int size = QFontMetrics(font.font()).height();
    // Opacity follows a cosine of the phase. Phase 0 gives 1.0 and phase 0.5 gives 0.65, and a
    // stopped pulse reads phase 0, so the symbol rests at full opacity.
    const double phase = pulse_.state() == QAbstractAnimation::Running ? pulse_.currentValue().toDouble() : 0.0;
    painter.setOpacity(0.65 + 0.35 * (0.5 + 0.5 * std::cos(phase * 2 * M_PI)));
    const auto symbol = tintedSymbol(step_.icon, size, tint, devicePixelRatioF());
    // The symbol is centred in the circle using its font height as the side length.
    painter.drawPixmap(QPoint((width() - size) / 2, (height() - size) / 2), symbol);
}

namespace {

// Shows a step's picture only where the whole step fits: a step that
// scrolls (a short window at a large scale) would slide it under the page
// dots and cut it there.
class HeroWhereStepFits final : public QObject {
public:
    // The filter is parented to the scroll area, so it lives as long as the area. It refits the
    // hero on each viewport resize.
    HeroWhereStepFits(QScrollArea& area, QWidget& body, QWidget& hero, int spacing)
        : QObject(&area), area_(area), body_(body), hero_(hero), spacing_(spacing) {
        area.viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) fit();
        // The event is always passed on; the filter only observes resizes.
        return QObject::eventFilter(watched, event);
    }

private:
    void fit() {
        const auto* layout = body_.layout();
        const int width = area_.viewport()->width();
        // The height for the viewport's width is used when the layout wraps text, because a
        // wrapped label's height depends on the width.
        int needed = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
        // The layout leaves a hidden picture out: what the step needs with it.
        if (hero_.isHidden()) needed += hero_.sizeHint().height() + spacing_;
        // The hero is shown only while the step's full height fits. For example, a need of 500
        // plus a hidden hero of 96 and spacing of 24 gives 620, which a 600-pixel viewport hides.
        hero_.setVisible(needed <= area_.viewport()->height());
    }

    QScrollArea& area_;
    QWidget& body_;
    QWidget& hero_;
    int spacing_;
};

}  // namespace

QScrollArea* stepLayout(const OnboardingStep& step, const std::vector<QWidget*>& content) {
    QVBoxLayout* column = nullptr;
    // stackWidget fills in column. The spacing is 16 for a compact hero and 24 otherwise.
    auto* body = stackWidget(nullptr, step.compactHero ? 16 : 24, column);
    column->setContentsMargins(32, 16, 32, 16);

    auto* hero = new StepHero(step, body);
    column->addWidget(hero, 0, Qt::AlignHCenter);
    new SectionReveal(hero, 0, reducedMotion());

    QVBoxLayout* headingStack = nullptr;
    auto* heading = stackWidget(body, 8, headingStack);
    auto* title = wrappingLabel(localizedText(step.title), weighted(DesignTokens::titleFont(), QFont::DemiBold),
                                DesignTokens::textPrimary(), heading);
    title->setAlignment(Qt::AlignHCenter);
    auto* subtitle =
        wrappingLabel(localizedText(step.subtitle), DesignTokens::bodyFont(), DesignTokens::textSecondary(), heading);
    subtitle->setAlignment(Qt::AlignHCenter);
    headingStack->addWidget(title);
    headingStack->addWidget(subtitle);
    column->addWidget(heading);
    new SectionReveal(heading, 0.04, reducedMotion());

    for (auto* widget : content) column->addWidget(widget);
    column->addStretch();
    auto* area = clearScrollArea(body);
    // The column spacing is passed in so that the hero's share includes the gap it would add.
    new HeroWhereStepFits(*area, *body, *hero, column->spacing());
    return area;
}

// Feature rows use larger, vertically centred icons with a 12-pixel gap. Safety rows use medium
// icons aligned to the top with an 8-pixel gap. The fixed-width icon column lines up the texts
// across rows.
QWidget* stepCard(const std::vector<OnboardingRow>& rows, RowKind kind) {
    const bool feature = kind == RowKind::feature;
    QVBoxLayout* list = nullptr;
    auto* content = stackWidget(nullptr, 12, list);
    for (const auto& row : rows) {
        auto* line = new QWidget(content);
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(feature ? 12 : 8);
        const auto& symbolFont = feature ? DesignTokens::headerIconFont() : DesignTokens::mediumIconFont();
        auto* symbol = symbolLabel(row.icon, symbolFont, tintColor(row.tint), line);
        auto* column = new QWidget(line);
        column->setFixedWidth(feature ? 28 : 20);
        auto* columnLayout = new QVBoxLayout(column);
        columnLayout->setContentsMargins(0, 0, 0, 0);
        columnLayout->addWidget(symbol, 0, Qt::AlignHCenter | (feature ? Qt::AlignVCenter : Qt::AlignTop));
        layout->addWidget(column, 0, feature ? Qt::AlignVCenter : Qt::AlignTop);

        QVBoxLayout* texts = nullptr;
        auto* textColumn = stackWidget(line, 2, texts);
        texts->addWidget(tokenLabel(localizedText(row.title), weighted(DesignTokens::bodyFont(), QFont::Medium),
                                    DesignTokens::textPrimary(), textColumn));
        texts->addWidget(wrappingLabel(localizedText(row.detail), DesignTokens::detailFont(),
                                       DesignTokens::textSecondary(), textColumn));
        layout->addWidget(textColumn, 1);
        list->addWidget(line);
    }
    auto* card = new GlassCard(GlassCard::Variant::primary, 16, 14, false, content);
    new SectionReveal(card, 0.06, reducedMotion());
    return card;
}

}  // namespace zentrel::ui
