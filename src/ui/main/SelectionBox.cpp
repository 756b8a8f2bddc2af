/*
 * Any toggle of the box, not only a click, finds the item by id and toggles its selection only
 * when the two differ.
 */
#include "ui/main/SelectionBox.hpp"

namespace zentrel::ui {

void followSelection(QCheckBox& box, viewmodels::ScanViewModel& viewModel, const platform::Uuid& id) {
    QObject::connect(&box, &QCheckBox::toggled, &box, [&viewModel, id](bool checked) {
        for (const auto& item : viewModel.result().items) {
            if (item.id != id) continue;
            if (item.isSelected != checked) viewModel.toggleItem(id);
            return;
        }
    });
}

}  // namespace zentrel::ui
