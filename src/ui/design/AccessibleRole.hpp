#pragma once
// Qt tells assistive technology that a widget of this program's own drawing
// is a plain filler. This gives it the role it plays instead.

#include <QAccessible>
#include <QStackedWidget>
#include <QWidget>

namespace zentrel::ui {

// Call in the widget's constructor, before assistive technology first asks.
void setAccessibleRole(QWidget& widget, QAccessible::Role role);

// A stack of pages that shows one at a time: Qt calls it a layered pane,
// which a reader introduces by that role and no name. As a plain unnamed
// group it is passed over, and the shown page's own words are heard.
void groupPageStack(QStackedWidget& stack);

}  // namespace zentrel::ui
