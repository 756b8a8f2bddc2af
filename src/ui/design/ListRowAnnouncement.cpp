/*
 * Sends accessibility events for a list's rows: a deferred focus event for the current row, and a
 * state-change event that flags the checked state of one row.
 */
#include "ui/design/ListRowAnnouncement.hpp"

#include <QAccessible>
#include <QPointer>
#include <QTimer>

namespace zentrel::ui {

void announceCurrentRowOnFocus(QListView& list) {
    auto* model = list.model();
    if (model == nullptr || model->rowCount() == 0) return;
    if (!list.currentIndex().isValid())
        list.selectionModel()->setCurrentIndex(model->index(0, 0), QItemSelectionModel::NoUpdate);
    // The window tells the list's own focus after this event returns.
    QTimer::singleShot(0, &list, [view = QPointer<QListView>(&list)] {
        // Before the queued call runs, the list may have been destroyed, lost the focus or lost
        // its current row; in any of these cases nothing is told.
        if (view == nullptr || !view->hasFocus() || !view->currentIndex().isValid()) return;
        QAccessibleEvent event(view.data(), QAccessible::Focus);
        event.setChild(view->currentIndex().row());
        QAccessible::updateAccessibility(&event);
    });
}

void announceRowChecked(QListView& list, int row) {
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(&list, changed);
    event.setChild(row);
    QAccessible::updateAccessibility(&event);
}

}  // namespace zentrel::ui
