#pragma once
// A check box that stands for a scan item's selection. Whatever flips the box
// (a click, the space bar, or a screen reader's toggle action, which flips it
// without a click), the item's selection follows it once; the box set to the
// selection it already shows changes nothing.

#include "platform/text/Uuid.hpp"
#include "viewmodels/ScanViewModel.hpp"

#include <QCheckBox>

namespace zentrel::ui {

void followSelection(QCheckBox& box, viewmodels::ScanViewModel& viewModel, const platform::Uuid& id);

}  // namespace zentrel::ui
