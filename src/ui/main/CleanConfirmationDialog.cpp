/*
 * A window-modal dialog that asks before deleting. It shows a title, bulleted names with a count
 * of the rest, a total followed by a message or an undo warning, and Cancel and delete buttons.
 * ask builds one, runs confirmed only when delete accepts it, and lets Qt delete the dialog once
 * it closes.
 */
#include "ui/main/CleanConfirmationDialog.hpp"

#include "ui/design/DesignLabels.hpp"
#include "ui/design/ElidedLabel.hpp"
#include "ui/design/PrimaryButton.hpp"

#include <QVBoxLayout>

namespace zentrel::ui {
namespace {

QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

CleanConfirmationDialog::CleanConfirmationDialog(const CleanConfirmation& confirmation, QWidget* parent)
    : QDialog(parent) {
    setWindowModality(Qt::WindowModal);
    setWindowTitle(fromUtf8(confirmation.title));
    setMinimumWidth(420);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    auto* title = tokenLabel(fromUtf8(confirmation.title), DesignTokens::headlineFont(), DesignTokens::textPrimary(), this);
    title->setWordWrap(true);
    column->addWidget(title);

    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    // Long names are cut in the middle, so both ends of a path stay visible.
    for (const auto& name : confirmation.firstNames)
        names->addWidget(elidedTokenLabel(QStringLiteral("\u2022 ") + fromUtf8(name), DesignTokens::bodyFont(),
                                          DesignTokens::textPrimary(), Qt::ElideMiddle, this));
    if (confirmation.moreCount > 0)
        names->addWidget(tokenLabel(localizedText("\u2026and %lld more", {countText(confirmation.moreCount)}),
                                    DesignTokens::bodyFont(), DesignTokens::textSecondary(), this));
    column->addLayout(names);

    // A given message follows the total and displaces the undo warning, even when the action
    // cannot be undone. With no message and canBeUndone false, the warning follows instead.
    QString detail = fromUtf8(confirmationTotal(confirmation));
    if (!confirmation.message.empty()) detail += " " + fromUtf8(confirmation.message);
    else if (!confirmation.canBeUndone) detail += " " + localizedText("This action cannot be undone.");
    auto* message = tokenLabel(detail, DesignTokens::detailFont(), DesignTokens::textSecondary(), this);
    message->setWordWrap(true);
    column->addWidget(message);

    auto* buttons = new QDialogButtonBox(this);
    buttons_ = buttons;
    // A button of our own: the toolkit's standard one brings the icon theme's
    // symbol and a text outside the translation table.
    cancel_ = buttons->addButton(localizedText("Cancel"), QDialogButtonBox::RejectRole);
    delete_ = new PrimaryButton(fromUtf8(confirmation.deleteLabel), QString("trash.fill"),
                                PrimaryButton::Variant::danger, false, {}, this);
    // Cancel is the default and holds the focus, and delete never becomes the default on focus, so
    // Return cancels rather than deletes.
    delete_->setAutoDefault(false);
    buttons->addButton(delete_, QDialogButtonBox::DestructiveRole);
    cancel_->setDefault(true);
    cancel_->setFocus();
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(delete_, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(buttons);
}

// Call after construction. The added button closes the dialog with kAlternative, which is neither
// accepted nor rejected, so ask's confirmed does not run for it.
QPushButton* CleanConfirmationDialog::addAlternative(const QString& title) {
    auto* button = buttons_->addButton(title, QDialogButtonBox::ActionRole);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this] { done(kAlternative); });
    return button;
}

void CleanConfirmationDialog::ask(QWidget& parent, const CleanConfirmation& confirmation,
                                  std::function<void()> confirmed) {
    auto* dialog = new CleanConfirmationDialog(confirmation, &parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, dialog, [confirmed = std::move(confirmed)] { confirmed(); });
    // open returns at once; the dialog stays window-modal and frees itself on close.
    dialog->open();
}

}  // namespace zentrel::ui
