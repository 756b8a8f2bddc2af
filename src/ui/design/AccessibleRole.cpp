/*
 * Registers a QAccessibleWidget with a chosen role for a widget, and uses this to present a page
 * stack as a plain group.
 */
#include "ui/design/AccessibleRole.hpp"

#include <QAccessibleWidget>

namespace zentrel::ui {

void setAccessibleRole(QWidget& widget, QAccessible::Role role) {
    QAccessible::registerAccessibleInterface(new QAccessibleWidget(&widget, role));
}

void groupPageStack(QStackedWidget& stack) { setAccessibleRole(stack, QAccessible::Grouping); }

}  // namespace zentrel::ui
