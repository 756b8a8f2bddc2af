#include "ui/design/Announcer.hpp"

#include "ui/design/AccessibleRole.hpp"

#include <QAccessible>
#include <QPointer>
#include <QTimer>

#include <chrono>

namespace zentrel::ui {
namespace {

constexpr const char* kAnnouncerName = "zentrel-announcer";
// Long enough for a reader to have taken in the events of the change that caused the announcement.
constexpr auto kAfterUpdates = std::chrono::milliseconds(1000);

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

void announceAfterUpdates(QWidget& owner, const QString& message) {
    auto* window = owner.window();
    if (auto* parent = window->parentWidget(); parent != nullptr && window->isWindow()) window = parent->window();
    QTimer::singleShot(kAfterUpdates, window, [window = QPointer<QWidget>(window), message] {
        if (window != nullptr) announce(*window, message);
    });
}

void announceUnlessFocused(QWidget& widget, const QString& message) {
    auto* focused = widget.window()->focusWidget();
    auto* face = focused != nullptr ? QAccessible::queryAccessibleInterface(focused) : nullptr;
    if (face != nullptr && face->text(QAccessible::Name) == message) return;
    announce(widget, message);
}

}  // namespace zentrel::ui
