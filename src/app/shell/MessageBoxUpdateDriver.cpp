/*
 * Reports the outcome of an update check in a plain information box over the main window: an
 * update found, with its download address as the detail, being up to date with the running
 * version, or an error message. Every report goes through show.
 */
#include "app/shell/MessageBoxUpdateDriver.hpp"

#include "ui/design/DesignLabels.hpp"
#include "ui/design/PlainMessageBox.hpp"

namespace zentrel::app {

void MessageBoxUpdateDriver::showUpdateFound(const services::AppcastItem& item) {
    show(ui::localizedText("Zentrel %@ is available.", {QString::fromStdString(item.displayVersionString)}),
         QString::fromStdString(item.downloadURL));
}

void MessageBoxUpdateDriver::showUpToDate() {
    show(ui::localizedText("You’re up to date!"),
         ui::localizedText("Zentrel %@ is currently the newest version available.", {ZENTREL_DISPLAY_VERSION}));
}

void MessageBoxUpdateDriver::showUpdateError(const std::string& message) {
    show(ui::localizedText("Update Error!"), QString::fromStdString(message));
}

void MessageBoxUpdateDriver::show(const QString& text, const QString& detail) {
    auto* box =
        ui::plainMessageBox(window_, QMessageBox::Information, ui::localizedText("Software Update"), text, detail);
    box->addButton(QMessageBox::Ok);
    // open() shows the box modal to the window and returns at once, so the caller is not held up.
    box->open();
}

}  // namespace zentrel::app
