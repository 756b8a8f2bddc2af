/*
 * Drives the dot backdrop. An application-wide event filter turns input in this window into a
 * wake, which starts a timer whose ticks advance the field's own time. The timer stops when the
 * window is hidden, inactive or minimised, when motion is reduced, or once kRestAfterSeconds pass
 * without input. updateTimer is the only place the timer starts or stops, and every event that can
 * change those conditions calls it. Painting asks the dot field for the picture at pictureTime. It
 * then drops every dot that comes within its radius plus a margin of a shown text area.
 */
#include "ui/design/AppCanvas.hpp"

#include "ui/design/CapsuleLabel.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace zentrel::ui {
namespace {

// Caps the rate at 12 frames a second: 1000 / 12 is 83 ms in integer division.
constexpr int kFastestFrameMs = 1000 / 12;
// Room left free around a text, beyond the largest dot.
constexpr double kTextMargin = 4.0;
// The dynamic property name that keepDotsClear sets and textAreas reads.
constexpr const char* kKeepsDotsClear = "zentrelKeepsDotsClear";

// Only these events count as activity. Releases, hover enter and hover leave do not wake the
// field.
bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::HoverMove:
    case QEvent::KeyPress:
    case QEvent::Wheel: return true;
    default: return false;
    }
}

}  // namespace

void keepDotsClear(QWidget& widget) { widget.setProperty(kKeepsDotsClear, true); }

AppCanvas::AppCanvas(QWidget* content, const platform::Clock& clock, QWidget* parent)
    : QWidget(parent),
      clock_(clock),
      // A window that opens, or comes to the front, is no change of its own: it rests until input.
      lastInput_(clock.now().addingTimeInterval(-kRestAfterSeconds)),
      lastFrame_(clock.now()),
      fieldTime_(lastFrame_.timeIntervalSinceReferenceDate()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The content fills the canvas edge to edge. A null content leaves an empty canvas that still
    // paints the field.
    if (content != nullptr) layout->addWidget(content);
    // The timer has no interval yet. updateTimer sets one before every start.
    QObject::connect(&frames_, &QTimer::timeout, this, [this] { nextFrame(); });
    // Input in any widget of this window is seen, not only input in the canvas. The destructor
    // removes the filter again.
    qApp->installEventFilter(this);
}

AppCanvas::~AppCanvas() { qApp->removeEventFilter(this); }

// Takes effect at once. The timer is re-evaluated, and the repaint uses time 0 when motion is
// reduced.
void AppCanvas::setReduceMotion(bool reduce) {
    reduceMotion_ = reduce;
    updateTimer();
    update();
}

bool AppCanvas::mayMove() const {
    return !reduceMotion_ && isVisible() && isActiveWindow() && !window()->isMinimized();
}

bool AppCanvas::isAnimating() const {
    // Input at t = 10 s keeps the field animating until t = 13 s.
    return mayMove() && clock_.now().timeIntervalSince(lastInput_) < kRestAfterSeconds;
}

// When movement is blocked, time 0 is drawn and fieldTime_ is left as it is, so the field resumes
// where it stopped.
double AppCanvas::pictureTime() const { return mayMove() ? fieldTime_ : 0.0; }

int AppCanvas::frameIntervalMs() const {
    const auto* display = screen();
    const double rate = display != nullptr ? display->refreshRate() : 0.0;
    // A 60 Hz display gives ceil(16.67) = 17 ms, so the 83 ms floor wins. A 10 Hz display gives
    // 100 ms. An unknown rate gives 0, which also ends at 83.
    const int displayFrame = rate > 1.0 ? static_cast<int>(std::ceil(1000.0 / rate)) : 0;
    return std::max(kFastestFrameMs, displayFrame);
}

void AppCanvas::nextFrame() {
    const auto now = clock_.now();
    if (isAnimating()) {
        // A late frame moves the picture on by at most two frames: no jumps.
        const double elapsed = std::clamp(now.timeIntervalSince(lastFrame_), 0.0, 2.0 * frameIntervalMs() / 1000.0);
        fieldTime_ += elapsed;
        update();
    }
    // Updated on every tick, moving or not, so the elapsed time is always measured from the
    // previous tick.
    lastFrame_ = now;
    updateTimer();
}

void AppCanvas::wake() {
    lastInput_ = clock_.now();
    // While the timer runs, only the input time moves. When the timer was stopped, lastFrame_ is
    // reset so the first step does not count the time spent at rest.
    if (!frames_.isActive()) {
        lastFrame_ = lastInput_;
        updateTimer();
    }
}

void AppCanvas::changeEvent(QEvent* event) {
    // Activation and minimising change mayMove. Resetting lastFrame_ keeps the inactive time out
    // of the next step, and the repaint switches between time 0 and the field's own time.
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowStateChange) {
        lastFrame_ = clock_.now();
        updateTimer();
        update();
    }
    QWidget::changeEvent(event);
}

void AppCanvas::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Visibility feeds mayMove, so the timer is re-evaluated after the base handling.
    updateTimer();
}

void AppCanvas::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    updateTimer();
}

bool AppCanvas::eventFilter(QObject* watched, QEvent* event) {
    // Only input in a widget of this canvas's own window wakes it. The base filter's answer is
    // returned, so the event is not taken here.
    if (isInput(event->type()) && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == window())
        wake();
    return QWidget::eventFilter(watched, event);
}

void AppCanvas::updateTimer() {
    if (isAnimating()) {
        // The interval is set again on each pass, so a move to a screen with another refresh rate
        // takes effect from the next tick.
        frames_.setInterval(frameIntervalMs());
        if (!frames_.isActive()) frames_.start();
    } else {
        frames_.stop();
    }
}

// Collects canvas-coordinate rectangles of the visible children that carry text or a symbol.
// Hidden widgets add nothing.
std::vector<QRectF> AppCanvas::textAreas() const {
    std::vector<QRectF> areas;
    const auto add = [&](const QWidget* widget) {
        if (!widget->isVisible()) return;
        areas.emplace_back(QRectF(widget->mapTo(this, QPoint(0, 0)), widget->size()));
    };
    // A symbol at the head of a line of text counts as part of it.
    for (const auto* label : findChildren<QLabel*>())
        if (!label->text().isEmpty() || !label->pixmap().isNull()) add(label);
    for (const auto* button : findChildren<QAbstractButton*>())
        if (!button->text().isEmpty() || !button->icon().isNull()) add(button);
    // Line edits count even when empty.
    for (const auto* field : findChildren<QLineEdit*>()) add(field);
    // Painted texts: pills and badges (no meta-object of their own, so no qobject_cast).
    for (const auto* widget : findChildren<QWidget*>())
        if (dynamic_cast<const CapsuleLabel*>(widget) != nullptr || widget->property(kKeepsDotsClear).toBool())
            add(widget);
    return areas;
}

std::vector<Dot> AppCanvas::shownDots() const {
    // When no frame is made, no dot is shown.
    auto frame = dotFieldFrame(width(), height(), pictureTime(), palette());
    if (!frame) return {};
    const auto areas = textAreas();
    // A dot goes if its centre lies within its radius plus kTextMargin of any area. For example, a
    // 3-pixel dot must lie more than 7 pixels outside a label's rectangle.
    std::erase_if(frame->dots, [&](const Dot& dot) {
        const double room = dot.radius + kTextMargin;
        return std::any_of(areas.begin(), areas.end(),
                           [&](const QRectF& area) { return area.adjusted(-room, -room, room, room).contains(dot.center); });
    });
    return std::move(frame->dots);
}

void AppCanvas::paintEvent(QPaintEvent* event) {
    // A canvas 1 pixel or less in either dimension paints nothing, not even its background.
    if (width() <= 1 || height() <= 1) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the dirty rectangle is filled, yet all dots are worked out for every paint.
    painter.fillRect(event->rect(), DesignTokens::canvas().resolve(palette()));
    painter.setPen(Qt::NoPen);
    const QRectF dirty = event->rect();
    for (const auto& dot : shownDots()) {
        // A dot is skipped unless its centre lies within the dirty rectangle grown by the dot's
        // radius.
        if (!dirty.adjusted(-dot.radius, -dot.radius, dot.radius, dot.radius).contains(dot.center)) continue;
        painter.setBrush(dot.color);
        painter.drawEllipse(dot.center, dot.radius, dot.radius);
    }
}

}  // namespace zentrel::ui
