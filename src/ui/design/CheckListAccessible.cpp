/*
 * Gives a marked QListView an accessible interface whose children are row interfaces, one per
 * model row. readRowsAsCheckBoxes installs a factory on its first call and tags the list with a
 * property. The factory then answers only for tagged list views. child() registers row interfaces
 * lazily and keeps their ids in rows_ by row number; indexOfChild searches those ids and the
 * destructor deletes them.
 */
#include "ui/design/CheckListAccessible.hpp"

#include "ui/design/CheckRowAccessible.hpp"

#include <QVariant>

namespace zentrel::ui {
namespace {

constexpr const char* kCheckRows = "zentrelCheckRows";

QAccessibleInterface* checkListFactory(const QString&, QObject* object) {
    auto* list = qobject_cast<QListView*>(object);
    if (list == nullptr || !list->property(kCheckRows).toBool()) return nullptr;
    return new CheckListAccessible(*list);
}

}  // namespace

void readRowsAsCheckBoxes(QListView& list) {
    // The static's initialiser runs once, so the factory is installed once however many lists are
    // marked.
    static const bool installed = [] {
        QAccessible::installFactory(checkListFactory);
        return true;
    }();
    (void)installed;
    list.setProperty(kCheckRows, true);
}

void tellRowsChanged(QListView& list) {
    // Nothing is sent while no assistive client is active.
    if (!QAccessible::isActive()) return;
    QAccessibleEvent reordered(&list, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reordered);
}

CheckListAccessible::CheckListAccessible(QListView& list) : QAccessibleWidget(&list, QAccessible::List) {}

CheckListAccessible::~CheckListAccessible() {
    for (const auto id : rows_)
        if (id != 0) QAccessible::deleteAccessibleInterface(id);
}

QListView& CheckListAccessible::list() const { return *static_cast<QListView*>(widget()); }

// One child per model row; a list without a model has none.
int CheckListAccessible::childCount() const { return list().model() != nullptr ? list().model()->rowCount() : 0; }

QAccessibleInterface* CheckListAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    // rows_ is padded with 0, which marks a row not yet registered. Asking for row 5 first gives
    // six entries, with only entry 5 set.
    if (rows_.size() <= static_cast<std::size_t>(index)) rows_.resize(static_cast<std::size_t>(index) + 1, 0);
    auto& id = rows_[static_cast<std::size_t>(index)];
    if (id == 0) id = QAccessible::registerAccessibleInterface(new CheckRowAccessible(list(), index));
    return QAccessible::accessibleInterface(id);
}

int CheckListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (std::size_t row = 0; row < rows_.size(); ++row)
        if (rows_[row] != 0 && QAccessible::accessibleInterface(rows_[row]) == child) return static_cast<int>(row);
    return -1;
}

QAccessibleInterface* CheckListAccessible::childAt(int x, int y) const {
    // Screen coordinates are mapped into the viewport before the hit test. A point over no row
    // gives nullptr.
    const auto at = list().indexAt(list().viewport()->mapFromGlobal(QPoint(x, y)));
    return at.isValid() ? child(at.row()) : nullptr;
}

QAccessibleInterface* CheckListAccessible::focusChild() const {
    // There is a focus child only while the list itself has the focus and a valid current row.
    if (!list().hasFocus() || !list().currentIndex().isValid()) return nullptr;
    return child(list().currentIndex().row());
}

}  // namespace zentrel::ui
