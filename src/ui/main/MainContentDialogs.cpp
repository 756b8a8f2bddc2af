/*
 * Implements the message boxes and file chooser the detail pane asks for. The clean confirmation
 * goes to `CleanConfirmationDialog`. The failure alert and the warning are opened with `open()`,
 * so they return at once and report back later through callbacks. The report-file choice is a
 * blocking save dialog that returns its answer directly.
 */
#include "ui/main/MainContentDialogs.hpp"

#include "ui/design/DesignLabels.hpp"
#include "ui/design/PlainMessageBox.hpp"
#include "ui/main/CleanConfirmationDialog.hpp"

#include <QDir>
#include <QFileDialog>
#include <QPushButton>

namespace zentrel::ui {

void MessageBoxDialogs::confirmClean(QWidget& parent, const CleanConfirmation& confirmation,
                                     std::function<void()> confirmed) {
    CleanConfirmationDialog::ask(parent, confirmation, std::move(confirmed));
}

void MessageBoxDialogs::showCleanFailures(QWidget& parent, const QString& title, const QString& message,
                                          std::function<void(bool)> closed) {
    // The box is created with the pane as parent.
    auto* box = plainMessageBox(&parent, QMessageBox::Warning, title, message);
    // The extra action button is kept so the close handler can tell whether it was the one
    // pressed.
    auto* view = box->addButton(localizedText("View in Results"), QMessageBox::ActionRole);
    box->setDefaultButton(box->addButton(localizedText("OK"), QMessageBox::AcceptRole));
    // The box is the connection's context, so the handler goes with the box; `closed` gets true
    // only for "View in Results", and any other way of closing gives false.
    QObject::connect(box, &QMessageBox::finished, box, [box, view, closed = std::move(closed)](int) {
        closed(box->clickedButton() == view);
    });
    // `open()` shows the box window-modal and returns without waiting; `closed` runs later, from
    // `finished`.
    box->open();
}

std::optional<QString> MessageBoxDialogs::chooseReportFile(QWidget& parent, const QString& suggestedName) {
    // The dialog starts in the home folder with the suggested name filled in and offers only .txt
    // files.
    const auto file = QFileDialog::getSaveFileName(&parent, QString(), QDir::home().filePath(suggestedName),
                                                   localizedText("Plain text") + " (*.txt)");
    // A cancelled dialog returns an empty string, which becomes "no file".
    if (file.isEmpty()) return std::nullopt;
    return file;
}

void MessageBoxDialogs::showWarning(QWidget& parent, const QString& title, const QString& message) {
    auto* box = plainMessageBox(&parent, QMessageBox::Warning, title, message);
    // The standard Ok button gives the box a way to close.
    box->addButton(QMessageBox::Ok);
    box->open();
}

}  // namespace zentrel::ui
