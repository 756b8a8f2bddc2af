/*
 * Builds the rows for cleanable items. ItemRowBase holds the item and its services and supplies
 * the shared parts: a check box that follows the view model's selection, a size label, a failure
 * line and an optional SuggestedCommandRow. A left click released inside the row asks the view
 * model to toggle the item, and showSelected mirrors the new state back. FriendlyItemRow lays out
 * title, description, failure and command beside the size and badges. ItemRow puts the badges on
 * the name line under one detail line: failure, warning or path. SuggestedCommandRow shows a
 * command with a Copy button that copies it without its trailing comment and shows Copied until a
 * timer sets it back.
 */
#include "ui/main/ItemRows.hpp"

#include "ui/main/SelectionBox.hpp"

#include "platform/text/Localization.hpp"
#include "ui/design/Appearance.hpp"
#include "ui/design/DesignLabels.hpp"
#include "ui/design/Glass.hpp"
#include "ui/design/SymbolImage.hpp"
#include "ui/main/PageParts.hpp"
#include "viewmodels/CleanFigureText.hpp"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zentrel::ui {
namespace {

QLabel* limitedLines(QLabel* label) {
    label->setWordWrap(true);
    // Two lines plus 2 pixels: with a line spacing of 16 the label is at most 34 high.
    label->setMaximumHeight(QFontMetrics(label->font()).lineSpacing() * 2 + 2);
    return label;
}

QFont medium(const FontToken& token) {
    auto font = token.font();
    font.setWeight(QFont::Medium);
    return font;
}

}  // namespace

StatusPill* safetyBadge(model::SafetyLevel level, QWidget* parent) {
    // Only review gets the review pill; every other level shows the safe one.
    if (level == model::SafetyLevel::review) {
        return new StatusPill(localizedText("Review before deleting"), "exclamationmark.triangle.fill",
                              StatusPill::Variant::review, parent);
    }
    return new StatusPill(localizedText("Safe to delete"), "checkmark.shield.fill", StatusPill::Variant::safe, parent);
}

StatusPill* failedDeletionBadge(QWidget* parent) {
    return new StatusPill(localizedText("Could not delete"), "exclamationmark.triangle.fill",
                          StatusPill::Variant::danger, parent);
}

// ---- Suggested command ----

SuggestedCommandRow::SuggestedCommandRow(QString command, platform::Clipboard& clipboard,
                                         platform::TimerScheduler& timers, QWidget* parent)
    : QWidget(parent), command_(std::move(command)), clipboard_(clipboard), timers_(timers) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 4);
    row->setSpacing(6);
    row->addWidget(symbolLabel("terminal", DesignTokens::footnoteFont(), DesignTokens::textTertiary(), this));
    auto* text = tokenLabel({}, DesignTokens::codeSmallFont(), DesignTokens::textSecondary(), this);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The command is cut in the middle to 420 pixels; the tool tip shows it whole.
    text->setText(QFontMetrics(text->font()).elidedText(command_, Qt::ElideMiddle, 420));
    setPlainToolTip(*text, command_);
    row->addWidget(text, 1);
    button_ = new QPushButton(this);
    button_->setFlat(true);
    button_->setFont(DesignTokens::pillFont().font());
    button_->setAccessibleDescription(localizedText("Copies the command to the clipboard."));
    QObject::connect(button_, &QPushButton::clicked, this, [this] { copy(); });
    row->addWidget(button_);
    // On an appearance change the button is recoloured, keeping whichever state it shows.
    followAppearance(button_, [this] { showCopied(copied_); });
}

QString SuggestedCommandRow::copiedText(const QString& command) {
    // A comment starts at two spaces then "#": "rm -rf ~/x  # cache" copies as "rm -rf ~/x". A "#"
    // after a single space stays in the copy.
    const auto comment = command.indexOf("  #");
    auto part = comment < 0 ? command : command.left(comment);
    // Spaces and tabs only, at both ends.
    qsizetype start = 0;
    qsizetype end = part.size();
    while (start < end && (part[start] == ' ' || part[start] == '\t')) ++start;
    while (end > start && (part[end - 1] == ' ' || part[end - 1] == '\t')) --end;
    return part.mid(start, end - start);
}

void SuggestedCommandRow::copy() {
    // The clipboard is cleared before the new text is set.
    clipboard_.clear();
    clipboard_.setText(copiedText(command_).toStdString());
    showCopied(true);
    // Finished timers are dropped so the list does not grow click by click. Timers still running
    // are kept, so whichever fires first sets the button back.
    std::erase_if(resets_, [](const platform::Timer& timer) { return !timer.isActive(); });
    resets_.push_back(timers_.scheduleOnce(kCopiedFor, [this] { showCopied(false); }));
}

void SuggestedCommandRow::showCopied(bool copied) {
    copied_ = copied;
    const auto color =
        (copied ? ColorToken(DesignTokens::health()) : ColorToken(DesignTokens::accentText())).resolve(appPalette());
    // The icon's side is the pill font's height, so it matches the button text.
    const auto size = QFontMetrics(DesignTokens::pillFont().font()).height();
    button_->setText(localizedText(copied ? "Copied" : N_("Copy")));
    button_->setIcon(QIcon(tintedSymbol(copied ? "checkmark" : "doc.on.doc", size, color, devicePixelRatioF())));
    button_->setStyleSheet(QString("color: %1;").arg(color.name()));
}

void SuggestedCommandRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The glass starts 2 pixels down, which suits the row's larger top margin of 6 against 4
    // below.
    fillGlass(painter, QRectF(rect()).adjusted(0, 2, 0, 0), 8, palette());
}

// ---- Shared row parts ----

ItemRowBase::ItemRowBase(ItemRowServices services, model::CleanItem item, QWidget* parent)
    : QWidget(parent), services_(services), item_(std::move(item)) {}

bool ItemRowBase::isFailed() const {
    // An item counts as failed when its deletion key is in the view model's set of failed keys.
    return services_.viewModel.failedDeletionKeys().contains(viewmodels::ScanViewModel::deletionKey(item_));
}

void ItemRowBase::makeCheckBox() {
    checkBox_ = new QCheckBox(this);
    checkBox_->setChecked(item_.isSelected);
    // A read-only item's box is disabled, so it cannot be ticked from the box.
    checkBox_->setEnabled(!item_.isReadOnly);
    // The size the row shows is part of what is chosen.
    checkBox_->setAccessibleName(
        localizedText("%@, %@", {QString::fromStdString(item_.displayTitle()), QString::fromStdString(viewmodels::itemSizeText(item_))}));
    describeSelection();
    // The view model flips the flag; the row never writes it.
    followSelection(*checkBox_, services_.viewModel, item_.id);
}

void ItemRowBase::mousePressEvent(QMouseEvent* event) {
    // Accepting the press makes the release come to this row.
    if (event->button() == Qt::LeftButton) event->accept();
}

void ItemRowBase::mouseReleaseEvent(QMouseEvent* event) {
    // The release counts only inside the row, so dragging out before letting go cancels the
    // toggle. item_ is not changed here; showSelected does that.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        services_.viewModel.toggleItem(item_.id);
}

void ItemRowBase::describeSelection() {
    checkBox_->setAccessibleDescription(localizedText(item_.isSelected ? "Selected" : N_("Not selected")) + ". " +
                                        localizedText("Double tap to toggle selection for cleaning."));
}

void ItemRowBase::showSelected(bool selected) {
    // When the state is unchanged it returns early, so the box and its description are not
    // rewritten.
    if (selected == item_.isSelected) return;
    item_.isSelected = selected;
    checkBox_->setChecked(selected);
    describeSelection();
    // The size is drawn in textPrimary when selected and textSecondary when not, as in makeSize.
    setTextColor(size_, selected ? ColorToken(DesignTokens::textPrimary()) : ColorToken(DesignTokens::textSecondary()));
}

QLabel* ItemRowBase::makeFailureLine() {
    // The line is in the review colour and limited to two lines.
    failure_ = limitedLines(tokenLabel(localizedText("Could not delete \u2014 may be locked or need different permissions."),
                                       DesignTokens::detailFont(), DesignTokens::review(), this));
    return failure_;
}

void ItemRowBase::makeCommandRow() {
    if (item_.suggestedCommand) {
        command_ = new SuggestedCommandRow(QString::fromStdString(*item_.suggestedCommand), services_.clipboard,
                                           services_.timers, this);
    }
}

void ItemRowBase::makeSize() {
    // The size's starting colour follows the item's selection, as showSelected keeps it later.
    size_ = tokenLabel(QString::fromStdString(viewmodels::itemSizeText(item_)), DesignTokens::bodyFont(),
                       item_.isSelected ? ColorToken(DesignTokens::textPrimary()) : ColorToken(DesignTokens::textSecondary()),
                       this);
    size_->setFont(medium(DesignTokens::bodyFont()));
}

// ---- The two rows ----

FriendlyItemRow::FriendlyItemRow(ItemRowServices services, model::CleanItem item, QWidget* parent)
    : ItemRowBase(services, std::move(item), parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(12);
    makeCheckBox();
    row->addWidget(checkBox_, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* title = tokenLabel(QString::fromStdString(item_.displayTitle()), DesignTokens::bodyFont(),
                             DesignTokens::textPrimary(), this);
    title->setFont(medium(DesignTokens::bodyFont()));
    texts->addWidget(title);
    // The description is added only when there is one, in its localized form.
    if (!item_.friendlyDescription.empty()) {
        description_ = limitedLines(tokenLabel(QString::fromStdString(platform::localized(item_.friendlyDescription)),
                                               DesignTokens::detailFont(), DesignTokens::textSecondary(), this));
        texts->addWidget(description_);
    }
    // Failure is read once, when the row is built.
    if (isFailed()) texts->addWidget(makeFailureLine());
    makeCommandRow();
    if (command_ != nullptr) texts->addWidget(command_);
    row->addLayout(texts, 1);

    auto* trailing = new QVBoxLayout;
    trailing->setSpacing(4);
    makeSize();
    trailing->addWidget(size_, 0, Qt::AlignRight);
    safety_ = safetyBadge(item_.safetyLevel, this);
    trailing->addWidget(safety_, 0, Qt::AlignRight);
    if (isFailed()) {
        failedBadge_ = failedDeletionBadge(this);
        trailing->addWidget(failedBadge_, 0, Qt::AlignRight);
    }
    row->addLayout(trailing);
}

ItemRow::ItemRow(ItemRowServices services, model::CleanItem item, QWidget* parent)
    : ItemRowBase(services, std::move(item), parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(12);
    makeCheckBox();
    row->addWidget(checkBox_, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    auto* nameLine = new QHBoxLayout;
    // A place's name (N_("npm Cache")) has its translation; a file's name stays as it is.
    nameLine->addWidget(tokenLabel(localizedText(item_.name), DesignTokens::bodyFont(), DesignTokens::textPrimary(), this));
    safety_ = safetyBadge(item_.safetyLevel, this);
    nameLine->addWidget(safety_);
    if (isFailed()) {
        failedBadge_ = failedDeletionBadge(this);
        nameLine->addWidget(failedBadge_);
    }
    nameLine->addStretch();
    texts->addLayout(nameLine);
    // Only one detail line shows: the failure first, then a warning, then the item's path.
    if (isFailed()) {
        detail_ = makeFailureLine();
    } else if (item_.warningMessage) {
        detail_ = limitedLines(tokenLabel(localizedText(*item_.warningMessage), DesignTokens::detailFont(),
                                          DesignTokens::textSecondary(), this));
    } else {
        detail_ = tokenLabel(QString::fromStdString(item_.path), DesignTokens::detailFont(),
                             DesignTokens::textTertiary(), this);
    }
    texts->addWidget(detail_);
    makeCommandRow();
    if (command_ != nullptr) texts->addWidget(command_);
    row->addLayout(texts, 1);

    makeSize();
    // The size sits at the top, level with the name line.
    row->addWidget(size_, 0, Qt::AlignTop);
}

}  // namespace zentrel::ui
