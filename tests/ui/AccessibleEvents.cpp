/*
 * Records the accessibility events Qt reports while an AccessibleEvents object lives. The
 * constructor empties the records and installs record as Qt's update handler, and the destructor
 * removes it again. Focus events and checked-state changes go into two function-local static
 * vectors shared by every instance. live() waits for the desktop's accessibility bridge before
 * tests rely on those events.
 */
#include "ui/AccessibleEvents.hpp"

#include <QAccessibleInterface>
#include <QApplication>
#include <QDeadlineTimer>

namespace zentrel::testing {
namespace {

std::vector<AccessibleFocus>& recorded() {
    static std::vector<AccessibleFocus> events;
    return events;
}

std::vector<AccessibleCheck>& checked() {
    static std::vector<AccessibleCheck> events;
    return events;
}

// A state change that touches "checked" is recorded with the target's new state and name, then
// ends there. Every other event except focus is dropped.
void record(QAccessibleEvent* event) {
    if (event->type() == QAccessible::StateChanged &&
        static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().checked) {
        auto* target = event->accessibleInterface();
        if (target != nullptr)
            checked().push_back({event->object(), bool(target->state().checked),
                                 target->text(QAccessible::Name).toStdString()});
        return;
    }
    if (event->type() != QAccessible::Focus) return;
    auto* target = event->accessibleInterface();  // the item itself when the event names one
    // A focus event keeps its object, child, target name and class name. A missing target or
    // object gives an empty string in its place.
    recorded().push_back({event->object(), event->child(),
                          target != nullptr ? target->text(QAccessible::Name).toStdString() : std::string(),
                          event->object() != nullptr ? event->object()->metaObject()->className() : ""});
}

}  // namespace

AccessibleEvents::AccessibleEvents() {
    clear();
    QAccessible::installUpdateHandler(record);
}

AccessibleEvents::~AccessibleEvents() { QAccessible::installUpdateHandler(nullptr); }

bool AccessibleEvents::live() {
    // The desktop's bridge turns on once it reaches the accessibility bus.
    const QDeadlineTimer deadline(5000);
    // The wait ends on an active bridge, after five seconds, or at once under the offscreen
    // platform, where no bridge can arrive. The loop processes events in 50 ms slices.
    while (!QAccessible::isActive() && !deadline.hasExpired() && !qgetenv("QT_QPA_PLATFORM").startsWith("offscreen"))
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return QAccessible::isActive();
}

const std::vector<AccessibleFocus>& AccessibleEvents::focus() const { return recorded(); }

const std::vector<AccessibleCheck>& AccessibleEvents::checks() const { return checked(); }

void AccessibleEvents::clear() {
    recorded().clear();
    checked().clear();
}

}  // namespace zentrel::testing
