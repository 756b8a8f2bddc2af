#include "ui/design/ScrollAreaFocus.hpp"

#include <QApplication>
#include <QPointer>
#include <QScrollArea>

namespace zentrel::ui {

void keepOutOfTabOrder(QAbstractScrollArea& area) {
    area.setFocusPolicy(Qt::NoFocus);
    area.viewport()->setFocusPolicy(Qt::NoFocus);
    auto* scroll = qobject_cast<QScrollArea*>(&area);
    if (scroll == nullptr) return;
    // Also when the focus is given rather than tabbed to (a step's way
    // forward on a short screen); once its page is laid out.
    QObject::connect(qApp, &QApplication::focusChanged, scroll, [scroll](QWidget*, QWidget* now) {
        if (now == nullptr || !scroll->isAncestorOf(now)) return;
        QMetaObject::invokeMethod(
            scroll, [scroll, focused = QPointer<QWidget>(now)] {
                if (focused && focused->hasFocus()) scroll->ensureWidgetVisible(focused);
            },
            Qt::QueuedConnection);
    });
}

}  // namespace zentrel::ui
