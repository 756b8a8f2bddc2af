#include "ui/design/PlainMessageBox.hpp"

#include <QLabel>

namespace zentrel::ui {

QMessageBox* plainMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                             const QString& detail, Qt::WindowModality modality) {
    auto* box = new QMessageBox(icon, title, text, QMessageBox::NoButton, parent);
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(modality);
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (!detail.isEmpty()) box->setInformativeText(detail);
    // Names and paths are data: the detail's label is plain text too.
    for (auto* label : box->findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
    return box;
}

}  // namespace zentrel::ui
