#include "ui/design/Announcer.hpp"

#include "ui/design/AccessibleRole.hpp"

#include <QAccessible>

namespace zentrel::ui {
namespace {

constexpr const char* kAnnouncerName = "zentrel-announcer";

// One per window, drawn as nothing: it exists for assistive technology.
QWidget& announcerOf(QWidget& window) {
    if (auto* found = window.findChild<QWidget*>(kAnnouncerName, Qt::FindDirectChildrenOnly)) return *found;
    auto* announcer = new QWidget(&window);
    announcer->setObjectName(kAnnouncerName);
    announcer->setAttribute(Qt::WA_TransparentForMouseEvents);
    announcer->setFocusPolicy(Qt::NoFocus);
    announcer->setGeometry(0, 0, 1, 1);
    setAccessibleRole(*announcer, QAccessible::Notification);
    return *announcer;
}

}  // namespace

void announce(QWidget& widget, const QString& message) {
    if (message.isEmpty()) return;
    auto& announcer = announcerOf(*widget.window());
    // Shown anew each time, so that the same words twice are said twice.
    announcer.hide();
    announcer.setAccessibleName(message);
    announcer.show();
    announcer.lower();
}

void announceUnlessFocused(QWidget& widget, const QString& message) {
    auto* focused = widget.window()->focusWidget();
    auto* face = focused != nullptr ? QAccessible::queryAccessibleInterface(focused) : nullptr;
    if (face != nullptr && face->text(QAccessible::Name) == message) return;
    announce(widget, message);
}

}  // namespace zentrel::ui
