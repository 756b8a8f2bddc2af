#pragma once
// The style the app takes with its own dark palette: Fusion, whose unticked
// check box is drawn in the base colour with an outline darker than the
// window, a black square on a dark card. Here the box is edged in the text
// colour, so that an unticked box stands out as plainly as a ticked one.

#include <QProxyStyle>

namespace zentrel::ui {

class DarkAppStyle final : public QProxyStyle {
public:
    DarkAppStyle();
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace zentrel::ui
