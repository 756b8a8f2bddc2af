#pragma once
// A ring in the accent colour around a widget of this program's own making
// while it has the keyboard focus (a page's landing heading), which the
// style draws for its own controls only. It is painted under the widget's
// children: their layout leaves room for it at the edges.

#include <QWidget>

namespace zentrel::ui {

// The room the ring takes at each edge of `widget`.
inline constexpr int kFocusRingRoom = 8;

void showFocusRing(QWidget& widget);

}  // namespace zentrel::ui
