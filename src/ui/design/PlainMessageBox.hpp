#pragma once
// The message box every alert and question of the window is built on: its
// texts are shown as written, never as markup, it closes for good when
// answered, and a screen reader reads its body once, from the labels inside
// it (a description repeating them would be read a second time).

#include <QMessageBox>
#include <QWidget>

namespace zentrel::ui {

// `text` is the box's main line, `detail` the smaller text under it (none when empty).
[[nodiscard]] QMessageBox* plainMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                           const QString& text, const QString& detail = {},
                                           Qt::WindowModality modality = Qt::WindowModal);

}  // namespace zentrel::ui
