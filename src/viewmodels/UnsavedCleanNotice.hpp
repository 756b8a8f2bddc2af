#pragma once
// What the window and the terminal say after a clean whose record the
// history could not take: what the clean did, and why it is not saved,
// instead of "All clean".

#include <cstdint>
#include <string>
#include <system_error>

namespace zentrel::viewmodels {

// Why the settings could not be written, as the user may act on it:
// "the settings folder is read-only", "the disk is full", or the system's words.
[[nodiscard]] std::string settingsWriteFailureText(std::error_code failure);

// "18.2 MB freed; Zentrel could not save this clean in its history: the
// settings folder is read-only".
[[nodiscard]] std::string unsavedCleanNotice(std::int64_t freedBytes, std::int64_t trackerCookies,
                                             std::error_code failure);

}  // namespace zentrel::viewmodels
