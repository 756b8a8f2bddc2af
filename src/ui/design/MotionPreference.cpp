/*
 * The preference is held in an atomic flag that any thread may read. Setting it also pushes the
 * new value to each existing AppCanvas.
 */
#include "ui/design/MotionPreference.hpp"

#include "ui/design/AppCanvas.hpp"

#include <QApplication>

#include <atomic>

namespace zentrel::ui {
namespace {

std::atomic<bool> reduced{false};

}  // namespace

bool reducedMotion() { return reduced.load(); }

void setReducedMotion(bool reduce) {
    reduced.store(reduce);
    // Before a QApplication exists, only the flag is stored.
    if (qApp == nullptr) return;
    for (auto* widget : QApplication::allWidgets())
        if (auto* canvas = dynamic_cast<AppCanvas*>(widget)) canvas->setReduceMotion(reduce);
}

}  // namespace zentrel::ui
