#include "ui/design/DarkAppStyle.hpp"

#include "ui/design/DesignTokens.hpp"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>

namespace zentrel::ui {
namespace {

// How strongly the text colour edges a box: well clear of a dark card, softer than the text.
constexpr double kEdgeOpacity = 0.6;

}  // namespace

DarkAppStyle::DarkAppStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

void DarkAppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element != PE_IndicatorCheckBox && element != PE_IndicatorItemViewItemCheck) return;
    // Back to a light palette (the desktop turned light), Fusion's own box shows plainly.
    if (appearanceOf(option->palette) != Appearance::dark) return;
    QColor edge = option->palette.color(QPalette::Text);
    edge.setAlphaF(static_cast<float>((option->state & State_Enabled) ? kEdgeOpacity : kEdgeOpacity / 2));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(edge, 1.0));
    painter->setBrush(Qt::NoBrush);
    // Fusion's box is a square centred in the option's rectangle, a pixel in from its edge.
    const int side = std::min(option->rect.width(), option->rect.height()) - 1;
    QRectF box(0, 0, side, side);
    box.moveCenter(QRectF(option->rect).center());
    painter->drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 2.0, 2.0);
    painter->restore();
}

}  // namespace zentrel::ui
