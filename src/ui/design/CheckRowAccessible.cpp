/*
 * Presents one row of a list view as an accessible object. Its name, description, state and
 * geometry are read from the model and the view each time they are asked for. The row is held by
 * number, so it becomes invalid once the list or its model is gone, or the row count falls to that
 * number or below. Its one action ticks a checkable row by making it current and sending the list
 * a space key press.
 */
#include "ui/design/CheckRowAccessible.hpp"

#include <QApplication>
#include <QKeyEvent>

namespace zentrel::ui {

CheckRowAccessible::CheckRowAccessible(QListView& list, int row) : list_(&list), row_(row) {}

bool CheckRowAccessible::isValid() const {
    // A row at or past rowCount is invalid. For example, row 3 becomes invalid after the model
    // shrinks to 3 rows.
    return list_ != nullptr && list_->model() != nullptr && row_ < list_->model()->rowCount();
}

QModelIndex CheckRowAccessible::index() const {
    return isValid() ? list_->model()->index(row_, 0) : QModelIndex();
}

// An invalid row gives an empty index with no check flag, so it reads as not checkable.
bool CheckRowAccessible::checkable() const { return index().flags().testFlag(Qt::ItemIsUserCheckable); }

QAccessibleInterface* CheckRowAccessible::parent() const {
    return list_ != nullptr ? QAccessible::queryAccessibleInterface(list_.data()) : nullptr;
}

QString CheckRowAccessible::text(QAccessible::Text kind) const {
    const auto at = index();
    if (!at.isValid()) return {};
    switch (kind) {
    case QAccessible::Name: {
        // AccessibleTextRole wins when it is set; otherwise the displayed text is the name.
        const auto name = at.data(Qt::AccessibleTextRole).toString();
        return name.isEmpty() ? at.data(Qt::DisplayRole).toString() : name;
    }
    case QAccessible::Description: return at.data(Qt::AccessibleDescriptionRole).toString();
    default: return {};
    }
}

QRect CheckRowAccessible::rect() const {
    const auto at = index();
    if (!at.isValid()) return {};
    const QRect shown = list_->visualRect(at);
    // The visual rectangle is in viewport coordinates. Only its corner is mapped, which gives a
    // global rectangle of the same size.
    return {list_->viewport()->mapToGlobal(shown.topLeft()), shown.size()};
}

QAccessible::Role CheckRowAccessible::role() const {
    return checkable() ? QAccessible::CheckBox : QAccessible::ListItem;
}

QAccessible::State CheckRowAccessible::state() const {
    QAccessible::State state;
    const auto at = index();
    if (!at.isValid()) {
        state.invalid = true;
        return state;
    }
    if (!list_->isVisible()) state.invisible = true;
    // A row scrolled out of the viewport is offscreen even while the list itself is visible.
    if (!list_->visualRect(at).intersects(list_->viewport()->rect())) state.offscreen = true;
    state.focusable = true;
    state.focused = list_->hasFocus() && list_->currentIndex() == at;
    if (!at.flags().testFlag(Qt::ItemIsEnabled)) state.disabled = true;
    // Selection state is reported only when the view allows selection.
    if (list_->selectionMode() != QAbstractItemView::NoSelection) {
        state.selectable = true;
        state.selected = list_->selectionModel()->isSelected(at);
    }
    if (checkable()) {
        state.checkable = true;
        // Only a fully checked row counts; a partially checked row reads as not checked.
        state.checked = at.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    }
    return state;
}

void* CheckRowAccessible::interface_cast(QAccessible::InterfaceType type) {
    // Only the action interface is offered; every other type gives nullptr.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList CheckRowAccessible::actionNames() const {
    return checkable() ? QStringList{toggleAction()} : QStringList{};
}

void CheckRowAccessible::doAction(const QString& name) {
    // Any other action name, or a row that is not checkable, does nothing.
    if (name != toggleAction() || !checkable()) return;
    // Ticked as the space bar ticks the current row.
    list_->setCurrentIndex(index());
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(list_.data(), &space);
}

}  // namespace zentrel::ui
