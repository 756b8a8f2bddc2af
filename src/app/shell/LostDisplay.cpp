/*
 * Installs a Qt message handler that runs the given stop function on the X11 connection-broke
 * warning. It then ends the process with _Exit(0), which skips static destructors.
 */
#include "app/shell/LostDisplay.hpp"

#include <QString>
#include <QtGlobal>

#include <cstdlib>
#include <utility>

namespace zentrel::app {
namespace {

std::function<void()> stopWorkOnLoss;
QtMessageHandler previousHandler = nullptr;

void watchMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (previousHandler != nullptr) previousHandler(type, context, message);
    static bool leaving = false;
    // Other messages only reach the previous handler; the flag keeps a repeated warning from
    // running stopWork twice.
    if (leaving || !message.startsWith(QLatin1String("The X11 connection broke"))) return;
    leaving = true;
    if (stopWorkOnLoss) stopWorkOnLoss();
    std::_Exit(0);
}

}  // namespace

void leaveWhenDisplayIsLost(std::function<void()> stopWork) {
    stopWorkOnLoss = std::move(stopWork);
    previousHandler = qInstallMessageHandler(watchMessages);
}

}  // namespace zentrel::app
