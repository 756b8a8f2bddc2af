/*
 * Shows onboarding as a fixed-width window with page dots, four stacked step pages and a
 * Back/Continue bar. pager_ owns the current step: its observer calls showStep, which updates the
 * dots, fades in the page, moves the focus and sets which buttons show. Ctrl+Return and Ctrl+Enter
 * confirm through the pager. The finish button's title follows the full disk access permission.
 */
#include "ui/panels/OnboardingView.hpp"

#include "ui/design/AccessibleRole.hpp"
#include "ui/design/Announcer.hpp"
#include "ui/design/DesignLabels.hpp"
#include "ui/design/MotionPreference.hpp"
#include "ui/design/PrimaryButton.hpp"
#include "ui/design/SectionReveal.hpp"
#include "ui/panels/PanelStyle.hpp"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPropertyAnimation>

namespace zentrel::ui {
namespace {

// The same key sequence serves the shortcut and both tooltips, so the shown keys match the ones
// that work.
const QKeySequence kConfirmKeys(Qt::CTRL | Qt::Key_Return);

}  // namespace

OnboardingView::OnboardingView(Services services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
    // The width is fixed, and the height may range from kMinimumHeight to kHeight.
    setMinimumSize(kWidth, kMinimumHeight);
    setMaximumSize(kWidth, kHeight);
    resize(kWidth, kHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 32, 0, 0);
    layout->setSpacing(0);

    dots_ = new PageDotsView(pager_.totalSteps(), this);
    layout->addWidget(dots_, 0, Qt::AlignHCenter);
    new SectionReveal(dots_, 0, reducedMotion());

    pages_ = new QStackedWidget(this);
    groupPageStack(*pages_);
    const auto& steps = onboardingSteps();
    // Pages are added in step order, because showStep looks up the page with pages_->widget(step).
    pages_->addWidget(stepLayout(steps[0], {stepCard(welcomeRows(services_.categories), RowKind::feature)}));
    pages_->addWidget(stepLayout(steps[1], {stepCard(safetyRows(services_.categories), RowKind::safety)}));
    pages_->addWidget(stepLayout(steps[2], {stepCard(featureRows(services_.preferredLanguages), RowKind::feature)}));
    pages_->addWidget(permissionsStep());
    layout->addWidget(pages_, 1);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(32, 0, 32, 32);
    back_ = new QPushButton(localizedText("Back"), this);
    back_->setFlat(true);
    back_->setFont(DesignTokens::bodyFont().font());
    back_->setAccessibleDescription(localizedText("Returns to the previous onboarding step."));
    connect(back_, &QPushButton::clicked, this, [this] { pager_.back(); });
    continue_ = new PrimaryButton(localizedText("Continue"), std::nullopt, PrimaryButton::Variant::accent, false,
                                  [this] { pager_.advance(); }, this);
    setPlainToolTip(*continue_, kConfirmKeys.toString(QKeySequence::NativeText));
    bar->addWidget(back_);
    bar->addStretch();
    bar->addWidget(continue_);
    layout->addLayout(bar);

    auto* shortcut = new QShortcut(kConfirmKeys, this);
    connect(shortcut, &QShortcut::activated, this, [this] { confirm(); });
    // The keypad Enter key is a separate key from Return, so it gets its own shortcut.
    auto* keypad = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Enter), this);
    connect(keypad, &QShortcut::activated, this, [this] { confirm(); });

    observers_.push_back(pager_.step.observe([this](const int& step) { showStep(step); }));
    observers_.push_back(services_.permissions.fullDiskAccess.observe([this](const bool&) { updateFinishTitle(); }));
    // The first step is shown explicitly once all widgets and observers exist.
    showStep(0);
}

// finish_ is created here, before the fullDiskAccess observer is attached, and its title is set
// once right away.
QWidget* OnboardingView::permissionsStep() {
    auto* checklist = new PermissionChecklistView(services_.permissions, services_.typing, true);
    new SectionReveal(checklist, 0.04, reducedMotion());

    auto* note = new QWidget;
    auto* noteLayout = new QHBoxLayout(note);
    noteLayout->setContentsMargins(0, 0, 0, 0);
    noteLayout->setSpacing(8);
    noteLayout->addStretch();
    const auto network = networkNote();
    noteLayout->addWidget(symbolLabel(network.icon, DesignTokens::bodyFont(), DesignTokens::textSecondary(), note));
    noteLayout->addWidget(tokenLabel(localizedText(network.text),
                                     DesignTokens::detailFont(), DesignTokens::textSecondary(), note));
    noteLayout->addStretch();
    new SectionReveal(note, 0.08, reducedMotion());

    auto* finishRow = new QWidget;
    auto* finishLayout = new QHBoxLayout(finishRow);
    finishLayout->setContentsMargins(0, 0, 0, 0);
    finish_ = new PrimaryButton({}, QString("arrow.right.circle.fill"), PrimaryButton::Variant::accent, false,
                                [this] { services_.onFinished(); }, finishRow);
    finish_->setFont(weighted(DesignTokens::bodyFont(), QFont::Medium).font());
    setPlainToolTip(*finish_, kConfirmKeys.toString(QKeySequence::NativeText));
    finishLayout->addStretch();
    finishLayout->addWidget(finish_);
    finishLayout->addStretch();
    new SectionReveal(finishRow, 0.1, reducedMotion());
    updateFinishTitle();

    return stepLayout(onboardingSteps()[3], {checklist, note, finishRow});
}

// Controls that the new step shows appear first. The page fades in and the focus moves next, and
// only then are the controls the step lacks hidden.
void OnboardingView::showStep(int step) {
    dots_->setStep(step);
    const auto bar = onboardingBar(step, pager_.totalSteps());
    // What the step shows comes first and the focus moves to it before
    // anything hides, so that the focus never passes through other controls.
    if (bar.showsBack) back_->setVisible(true);
    if (bar.showsContinue) continue_->setVisible(true);
    // The new page fades in with the hover curve, also with motion reduced.
    auto* page = pages_->widget(step);
    // Each call creates a new opacity effect, and it is removed when the fade finishes, so the
    // page then renders without it. The fade is parented to the page and deletes itself when it
    // stops.
    auto* effect = new QGraphicsOpacityEffect(page);
    page->setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", page);
    const auto& hover = DesignTokens::hoverAnimation();
    fade->setDuration(hover.durationMs);
    fade->setEasingCurve(hover.curve);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    connect(fade, &QPropertyAnimation::finished, page, [page] { page->setGraphicsEffect(nullptr); });
    pages_->setCurrentIndex(step);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    focusDefaultButton(step);
    back_->setVisible(bar.showsBack);
    continue_->setVisible(bar.showsContinue);
}

void OnboardingView::focusDefaultButton(int step) {
    // Return and the focus are on the step's way forward (never on Back), and
    // the step's heading and text are what a screen reader says as it appears.
    auto* button = onboardingBar(step, pager_.totalSteps()).showsContinue ? continue_ : finish_;
    const auto& shown = onboardingSteps()[static_cast<std::size_t>(step)];
    const auto said = localizedText(shown.title) + ". " + localizedText(shown.subtitle);
    button->setAccessibleDescription(said);
    if (button->hasFocus()) {
        // Still focused from the step before: a screen reader says nothing of
        // a focus it already has, so the new step is announced.
        if (isVisible()) announce(*this, said);
    } else {
        button->setFocus(Qt::OtherFocusReason);
    }
}

void OnboardingView::updateFinishTitle() {
    // The title is set only once a finish button exists.
    if (finish_ == nullptr) return;
    finish_->setText(localizedText(finishTitle(services_.permissions.requiredPermissionsGranted())));
}

void OnboardingView::confirm() {
    // The keyboard confirm finishes onboarding only when the pager reports that the step is
    // complete, the same end the finish button reaches.
    if (pager_.confirm()) services_.onFinished();
}

void OnboardingView::showEvent(QShowEvent* event) {
    // appeared is optional and is called only when set, before the base class handles the show.
    if (services_.appeared) services_.appeared();
    QWidget::showEvent(event);
}

}  // namespace zentrel::ui
