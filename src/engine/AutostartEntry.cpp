/*
 * Reads a desktop entry line by line and keeps only the keys inside the "[Desktop Entry]" group.
 * Any other bracketed header stops the reading until that group appears again, and lines without
 * '=' are skipped.
 */
#include "engine/AutostartEntry.hpp"

namespace zentrel::engine {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    // Trims spaces, tabs and carriage returns at both ends, e.g. " Name=x\r" becomes "Name=x"; an
    // all-blank line becomes empty.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

AutostartEntry AutostartEntry::parse(std::string_view text) {
    AutostartEntry entry;
    bool inEntry = false;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = std::min(text.find('\n', start), text.size());
        const auto line = trimmed(text.substr(start, end - start));
        start = end + 1;
        if (line.starts_with('[')) {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        const auto equals = line.find('=');
        if (!inEntry || equals == std::string_view::npos) continue;
        const auto key = trimmed(line.substr(0, equals));
        const auto value = trimmed(line.substr(equals + 1));
        // The first non-empty Name wins, even over one in a repeated group.
        if (key == "Name" && !value.empty() && !entry.name) entry.name = std::string(value);
        // Each switch only sets the flag, so a later "Hidden=false" does not undo an earlier
        // "true".
        if (key == "Hidden" && value == "true") entry.switchedOff = true;
        if (key == "X-GNOME-Autostart-enabled" && value == "false") entry.switchedOff = true;
    }
    return entry;
}

}  // namespace zentrel::engine
