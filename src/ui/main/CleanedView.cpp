/*
 * Builds the page shown once a cleaning has finished. cleanedResult stacks a green checkmark, the
 * title, and centred, wrapping lines for the freed space, the optional space left and each "went"
 * line. It then makes the whole stack a focused landing heading. CleanedView gets those texts from
 * cleanedPage, using the byte counts and the view model's cleaning activity and kept-for-undo
 * state. It puts the result above a Done button that calls finishCleaned, and centres both in a
 * glass card.
 */
#include "ui/main/CleanedView.hpp"

#include "ui/design/AccessibleRole.hpp"
#include "ui/design/DesignLabels.hpp"
#include "ui/design/FocusRing.hpp"
#include "ui/design/PageLanding.hpp"
#include "ui/design/PrimaryButton.hpp"
#include "ui/main/PageParts.hpp"
#include "ui/presenters/CleaningPresenter.hpp"

namespace zentrel::ui {

QWidget* cleanedResult(const CleanedPageContent& page, QWidget* parent) {
    QVBoxLayout* texts = nullptr;
    // stackWidget fills `texts` through its reference argument, so it must return before the next
    // line uses it.
    auto* result = stackWidget(parent, 8, texts);
    // The same margin on all four sides leaves room inside the widget for the focus ring that
    // showFocusRing turns on below.
    texts->setContentsMargins(kFocusRingRoom, kFocusRingRoom, kFocusRingRoom, kFocusRingRoom);
    texts->addWidget(symbolLabel("checkmark.circle.fill", DesignTokens::resultIconFont(), DesignTokens::health(), result),
                     0, Qt::AlignHCenter);
    texts->addSpacing(8);
    texts->addWidget(tokenLabel(QString::fromStdString(page.title), DesignTokens::titleFont(), DesignTokens::textPrimary(),
                                result),
                     0, Qt::AlignHCenter);
    // Longer in some languages ("Đã giải phóng 52,8 MB và xoá 13 cookie theo
    // dõi") than the card is wide: they wrap, centred, rather than being cut.
    const auto centred = [result](const std::string& text, const FontToken& font) {
        auto* label = tokenLabel(QString::fromStdString(text), font, DesignTokens::textSecondary(), result);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter);
        return label;
    };
    texts->addWidget(centred(page.freedText, DesignTokens::headlineFont()));
    // An absent leftText adds no line. An empty wentLines adds none either, so the stack can be as
    // short as the title plus the freed text.
    if (page.leftText) texts->addWidget(centred(*page.leftText, DesignTokens::bodyFont()));
    for (const auto& line : page.wentLines) texts->addWidget(centred(line, DesignTokens::detailFont()));
    // A screen reader hears page.accessibleLabel for the stack, and the Heading role lets it be
    // found as one.
    result->setAccessibleName(QString::fromStdString(page.accessibleLabel));
    setAccessibleRole(*result, QAccessible::Heading);
    markLanding(*result);
    // It takes the focus as the page arrives: the ring shows where it is.
    showFocusRing(*result);
    return result;
}

CleanedView::CleanedView(viewmodels::ScanViewModel& viewModel, std::int64_t freedBytes, std::int64_t leftBytes,
                         std::int64_t trackerCookies, QWidget* parent)
    : QWidget(parent) {
    const auto page =
        cleanedPage(freedBytes, leftBytes, trackerCookies, viewModel.cleaningActivity(), viewModel.keptForUndo());
    QVBoxLayout* content = nullptr;
    // body starts without a parent and gets one when the GlassCard at the end takes it as its
    // content.
    auto* body = stackWidget(nullptr, 16, content);
    content->addWidget(cleanedResult(page, body));
    content->addSpacing(8);
    // The click handler keeps the view model by reference, so the view model must outlive this
    // view.
    done_ = new PrimaryButton(QString::fromStdString(page.buttonTitle), QString("checkmark"),
                              PrimaryButton::Variant::accent, false, [&viewModel] { finishCleaned(viewModel); }, body);
    done_->setAccessibleDescription(QString::fromStdString(page.buttonHint));
    content->addWidget(done_, 0, Qt::AlignHCenter);
    centreCard(*this, new GlassCard(GlassCard::Variant::primary, 32, 14, false, body), 360, 24);
}

}  // namespace zentrel::ui
