#include "viewmodels/UnsavedCleanNotice.hpp"

#include "platform/files/AtomicFile.hpp"
#include "platform/text/Localization.hpp"
#include "viewmodels/CleanFigureText.hpp"

#include <cerrno>

namespace zentrel::viewmodels {

std::string settingsWriteFailureText(std::error_code failure) {
    const int code = failure.value();
    if (code == EROFS || code == EACCES || code == EPERM) return platform::localized("the settings folder is read-only");
    return platform::fileErrorText(failure);
}

std::string unsavedCleanNotice(std::int64_t freedBytes, std::int64_t trackerCookies, std::error_code failure) {
    // TRANSLATORS: %1$@ is what the clean did ("18.2 MB freed"), %2$@ why it could not be saved ("the disk is full").
    return platform::localizedFormat("%1$@; Zentrel could not save this clean in its history: %2$@",
                                     {cleanResultText(freedBytes, trackerCookies), settingsWriteFailureText(failure)});
}

}  // namespace zentrel::viewmodels
