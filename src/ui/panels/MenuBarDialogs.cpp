/*
 * Puts two menu bar questions on screen as Qt dialogs: a quick clean confirmation and a calm-down
 * warning or notice. Both open without blocking and report the user's choice through the callback
 * they are given, once the dialog finishes.
 */
#include "ui/panels/MenuBarDialogs.hpp"

#include "ui/design/PlainMessageBox.hpp"
#include "ui/main/CleanConfirmationDialog.hpp"

#include <QPushButton>

namespace zentrel::ui {
namespace {

QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void MessageBoxMenuBarDialogs::askQuickClean(QWidget* parent, const QuickCleanQuestion& question,
                                             std::function<void(QuickCleanAnswer)> answered) {
    // The dialog deletes itself on close. Its finished result is mapped as follows: Accepted gives
    // clean, kAlternative gives reviewFirst, and any other result, such as a rejection, gives
    // cancel.
    auto* dialog = new CleanConfirmationDialog(question.confirmation, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The alternative button is added only when a review label is given. Without it, only the
    // clean and cancel answers can occur.
    if (!question.reviewLabel.empty()) dialog->addAlternative(fromUtf8(question.reviewLabel));
    QObject::connect(dialog, &QDialog::finished, dialog, [answered = std::move(answered)](int result) {
        if (result == QDialog::Accepted) answered(QuickCleanAnswer::clean);
        else if (result == CleanConfirmationDialog::kAlternative) answered(QuickCleanAnswer::reviewFirst);
        else answered(QuickCleanAnswer::cancel);
    });
    dialog->open();
}

void MessageBoxMenuBarDialogs::askCalmDown(const CalmDownQuestion& question, std::function<void()> confirmed) {
    // Application names are data: never read as markup.
    auto* box = plainMessageBox(nullptr, question.isNotice() ? QMessageBox::Information : QMessageBox::Warning,
                                fromUtf8(question.title), fromUtf8(question.title), fromUtf8(question.message),
                                Qt::ApplicationModal);
    if (question.isNotice()) {
        box->addButton(QMessageBox::Ok);
    } else {
        auto* calm = box->addButton(fromUtf8(question.confirmLabel), QMessageBox::AcceptRole);
        box->setDefaultButton(box->addButton(fromUtf8(question.cancelLabel), QMessageBox::RejectRole));
        // confirmed runs only when the calm button was the one clicked. The cancel button and any
        // other way of closing do nothing.
        QObject::connect(box, &QMessageBox::finished, box, [box, calm, confirmed = std::move(confirmed)](int) {
            if (box->clickedButton() == calm) confirmed();
        });
    }
    box->open();
}

}  // namespace zentrel::ui
