/*
 * Two non-blocking message boxes built on plainMessageBox: a warning that runs its callback only
 * when the destructive button was chosen, and an information alert that runs its callback however
 * it closes. Both are shown with open(), so the caller returns at once and the answer arrives
 * through the finished signal.
 */
#include "ui/tools/ToolDialogs.hpp"

#include "ui/design/DesignLabels.hpp"
#include "ui/design/PlainMessageBox.hpp"

#include <QPushButton>

namespace zentrel::ui {

QMessageBox* confirmDestructive(QWidget* parent, const QString& title, const QString& message,
                                const QString& confirmLabel, const QString& cancelLabel,
                                std::function<void()> confirmed) {
    auto* box = plainMessageBox(parent, QMessageBox::Warning, title, title, message);
    auto* confirm = box->addButton(buttonText(confirmLabel), QMessageBox::DestructiveRole);
    // Cancel is the default button, so pressing Return never confirms a destructive action.
    box->setDefaultButton(box->addButton(buttonText(cancelLabel), QMessageBox::RejectRole));
    QObject::connect(box, &QMessageBox::finished, box, [box, confirm, confirmed = std::move(confirmed)](int) {
        // Escape and closing the window also emit finished, but clickedButton is then not the
        // confirm button, so the callback is skipped.
        if (box->clickedButton() == confirm && confirmed) confirmed();
    });
    box->open();
    return box;
}

QMessageBox* showAlert(QWidget* parent, const QString& title, const QString& message, const QString& buttonLabel,
                       std::function<void()> closed) {
    auto* box = plainMessageBox(parent, QMessageBox::Information, title, title, message);
    box->setDefaultButton(box->addButton(buttonText(buttonLabel), QMessageBox::AcceptRole));
    QObject::connect(box, &QMessageBox::finished, box, [closed = std::move(closed)](int) {
        if (closed) closed();
    });
    box->open();
    return box;
}

}  // namespace zentrel::ui
