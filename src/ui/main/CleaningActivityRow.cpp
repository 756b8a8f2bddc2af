/*
 * Draws one row of the cleaning activity list. The row has an 18-wide status column holding a
 * symbol or a spinner, a stack of name, category and optional red message, and a size label on the
 * right. The constructor makes the labels empty and fills them from row_ through showStatus and
 * showTexts. display later replaces row_: it skips all work for an equal row and rebuilds the
 * status widget only when the status differs.
 */
#include "ui/main/CleaningActivityRow.hpp"

#include "ui/design/DesignLabels.hpp"
#include "ui/main/BusySpinner.hpp"
#include "ui/main/PageParts.hpp"

#include <QVBoxLayout>

namespace zentrel::ui {
namespace {

using Kind = model::CleaningActivityEntry::Status::Kind;

// Primary and danger tones get their own colours; secondary falls through to textSecondary, as
// would any other value.
ColorToken nameColor(ActivityTone tone) {
    switch (tone) {
    case ActivityTone::primary: return DesignTokens::textPrimary();
    case ActivityTone::danger: return DesignTokens::danger();
    case ActivityTone::secondary: break;
    }
    return DesignTokens::textSecondary();
}

// Only deleted and failed have their own colours; pending, in progress and kept are all drawn in
// textTertiary.
ColorToken symbolColor(Kind status) {
    switch (status) {
    case Kind::deleted: return DesignTokens::health();
    case Kind::failed: return DesignTokens::danger();
    case Kind::pending:
    case Kind::inProgress:
    case Kind::kept: break;
    }
    return DesignTokens::textTertiary();
}

}  // namespace

CleaningActivityRow::CleaningActivityRow(const ActivityRow& row, QWidget* parent) : QWidget(parent), row_(row) {
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    auto* holder = new QWidget(this);
    // The fixed width keeps every row's texts starting at the same x, whether the holder shows a
    // spinner or a symbol.
    holder->setFixedWidth(18);
    statusHolder_ = new QHBoxLayout(holder);
    statusHolder_->setContentsMargins(0, 2, 0, 0);
    line->addWidget(holder, 0, Qt::AlignTop);

    QVBoxLayout* texts = nullptr;
    auto* textStack = stackWidget(this, 2, texts);
    name_ = limitLines(tokenLabel({}, DesignTokens::bodyFont(), DesignTokens::textSecondary(), textStack), 2);
    texts->addWidget(name_);
    category_ = tokenLabel({}, DesignTokens::detailFont(), DesignTokens::textSecondary(), textStack);
    texts->addWidget(category_);
    message_ = limitLines(tokenLabel({}, DesignTokens::detailFont(), DesignTokens::danger(), textStack), 3);
    texts->addWidget(message_);
    line->addWidget(textStack, 1);
    line->addSpacing(8);
    size_ = tokenLabel({}, DesignTokens::detailFont(), DesignTokens::textTertiary(), this);
    line->addWidget(size_, 0, Qt::AlignTop);

    showStatus();
    showTexts();
}

void CleaningActivityRow::display(const ActivityRow& row) {
    // For an equal row nothing is touched, so labels and the accessible name are not reset.
    if (row == row_) return;
    // This comparison must come before row_ is overwritten, or it would always find the statuses
    // equal.
    const bool statusChanged = row.status != row_.status;
    row_ = row;
    if (statusChanged) showStatus();
    showTexts();
}

void CleaningActivityRow::showTexts() {
    name_->setText(QString::fromStdString(row_.name));
    setTextColor(name_, nameColor(row_.nameTone));
    category_->setText(QString::fromStdString(row_.category));
    // Without a message the label gets an empty text and is hidden, so it takes no room in the
    // stack.
    message_->setText(QString::fromStdString(row_.message.value_or("")));
    message_->setVisible(row_.message.has_value());
    size_->setText(QString::fromStdString(row_.size));
    setAccessibleName(QString::fromStdString(row_.accessibleLabel));
}

void CleaningActivityRow::showStatus() {
    // The old status widget is retired before the new one is added, so the holder keeps just one
    // at a time.
    if (status_ != nullptr) retireWidgets(statusHolder_, std::vector<QWidget*>{status_});
    // An empty symbol string gets a 14-point spinner; otherwise the symbol is drawn in the colour
    // for row_.status.
    if (row_.symbol.empty()) {
        status_ = new BusySpinner(14, statusHolder_->parentWidget());
    } else {
        status_ = symbolLabel(QString::fromStdString(row_.symbol), DesignTokens::rowIconFont(),
                              symbolColor(row_.status), statusHolder_->parentWidget());
    }
    statusHolder_->addWidget(status_, 0, Qt::AlignHCenter | Qt::AlignTop);
}

}  // namespace zentrel::ui
