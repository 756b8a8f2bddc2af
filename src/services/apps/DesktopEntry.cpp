/*
 * Turns a desktop file's keys into a DesktopEntry and refuses any entry that is not a shown,
 * windowed application. It also gathers the lower-case names a running process may be matched by.
 * These come, in this order and each kept once, from the Exec command past its launchers, TryExec,
 * StartupWMClass and the last dot-separated part of the id.
 */
#include "services/apps/DesktopEntry.hpp"

#include "platform/text/AsciiCase.hpp"
#include "services/apps/CommandForms.hpp"
#include "services/apps/DesktopEntryKeys.hpp"

#include <algorithm>

namespace zentrel::services {

std::optional<DesktopEntry> DesktopEntry::parse(std::string_view text, std::string id, std::string_view language) {
    const auto keys = DesktopEntryKeys::parse(text);
    if (!keys || keys->value("Type") != "Application") return std::nullopt;
    if (keys->flag("Hidden") || keys->flag("NoDisplay") || keys->flag("Terminal")) return std::nullopt;

    DesktopEntry entry;
    entry.untranslatedName = keys->value("Name");
    entry.name = keys->translated("Name", language);
    if (entry.name.empty()) return std::nullopt;
    if (auto icon = keys->value("Icon"); !icon.empty()) entry.icon = std::move(icon);

    // An Exec a shell cannot split counts as no words instead of rejecting the entry.
    const auto words = shellWords(keys->value("Exec")).value_or(std::vector<std::string>{});
    const auto program = mainProgramName(withoutFieldCodes(words));
    const auto tryExec = keys->value("TryExec");
    const auto tryExecName = mainProgramName({tryExec});
    const auto windowClass = keys->value("StartupWMClass");
    const auto dot = id.rfind('.');
    // For the id "org.example.Inkpad" this gives "Inkpad"; an id with no dot is taken whole.
    const auto lastIdComponent = id.substr(dot == std::string::npos ? 0 : dot + 1);
    // An unset TryExec adds an empty candidate, which the loop then skips.
    for (const auto& candidate : {program, tryExec.empty() ? std::string() : tryExecName, windowClass, lastIdComponent}) {
        auto name = platform::asciiLowercased(candidate);
        // A launcher's name ("env", "flatpak"...) says nothing about the application.
        if (name.empty() || mainProgramName({name}).empty()) continue;
        if (std::find(entry.programNames.begin(), entry.programNames.end(), name) == entry.programNames.end())
            entry.programNames.push_back(std::move(name));
    }
    entry.id = std::move(id);
    return entry;
}

}  // namespace zentrel::services
