/*
 * The ring is drawn by an event filter that is a child of the widget, so it is deleted with it. A
 * focus change triggers a repaint, and each paint while the widget has focus draws the ring before
 * the widget's own painting.
 */
#include "ui/design/FocusRing.hpp"

#include "ui/design/Appearance.hpp"
#include "ui/design/DesignTokens.hpp"

#include <QEvent>
#include <QPainter>

namespace zentrel::ui {
namespace {

class FocusRingPainter final : public QObject {
public:
    explicit FocusRingPainter(QWidget& widget) : QObject(&widget), widget_(widget) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &widget_) return false;
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) widget_.update();
        if (event->type() == QEvent::Paint && widget_.hasFocus()) {
            QPainter painter(&widget_);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(DesignTokens::accent().resolve(appPalette()), 2));
            painter.setBrush(Qt::NoBrush);
            // The rectangle is inset by one pixel so that the 2-pixel pen lies wholly inside the
            // widget rather than being clipped at its edges.
            painter.drawRoundedRect(QRectF(widget_.rect()).adjusted(1, 1, -1, -1), 8, 8);
        }
        return false;
    }

private:
    QWidget& widget_;
};

}  // namespace

void showFocusRing(QWidget& widget) { widget.installEventFilter(new FocusRingPainter(widget)); }

}  // namespace zentrel::ui
