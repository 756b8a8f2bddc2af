/*
 * Reads a session D-Bus service file through the shared key-file reader and splits its Exec with
 * the shell rules of CommandForms, so a bus name maps to the words it starts.
 */
#include "services/apps/DBusServiceFile.hpp"

#include "services/apps/CommandForms.hpp"
#include "services/apps/DesktopEntryKeys.hpp"

namespace zentrel::services {

std::optional<DBusServiceFile> DBusServiceFile::parse(std::string_view text) {
    constexpr const char* kGroup = "D-BUS Service";
    const auto keys = DesktopEntryKeys::parse(text, kGroup);
    if (!keys) return std::nullopt;
    const auto exec = keys->value("Exec", kGroup);
    // A missing Exec and an empty one both end in nullopt here.
    auto words = exec.empty() ? std::nullopt : shellWords(exec);
    if (!words) return std::nullopt;
    return DBusServiceFile{.name = keys->value("Name", kGroup), .command = std::move(*words)};
}

}  // namespace zentrel::services
