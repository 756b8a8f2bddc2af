/*
 * Reads the text of a Firefox profiles.ini line by line and collects Path, Name and IsRelative
 * from each section whose header begins "[Profile". A profile is completed when the next section
 * header appears or the text ends, and it is kept only if it has a non-empty Path.
 */
#include "scanners/privacy/FirefoxProfilesIni.hpp"

namespace zentrel::scanners {

namespace {

// Strips a trailing carriage return, so files with CRLF line endings parse the same.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return text;
}

}  // namespace

std::vector<FirefoxProfileEntry> firefoxProfilesOfIni(std::string_view text) {
    std::vector<FirefoxProfileEntry> profiles;
    FirefoxProfileEntry current;
    bool inProfile = false;
    // Keeps the profile being collected only if it is still in a profile section and has a path,
    // then resets for the next section.
    auto finish = [&] {
        if (inProfile && !current.path.empty()) profiles.push_back(std::move(current));
        current = FirefoxProfileEntry{};
        inProfile = false;
    };
    while (!text.empty()) {
        const auto end = text.find('\n');
        const auto line = trimmed(text.substr(0, end));
        // A last line without a newline takes the rest of the text, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.starts_with('[')) {
            finish();
            // "[Profile0]" opens a profile, while "[General]" or "[Install…]" ends one and ignores
            // its keys.
            inProfile = line.starts_with("[Profile");
        } else if (inProfile && line.starts_with("Path=")) {
            current.path = std::string(trimmed(line.substr(5)));
        } else if (inProfile && line.starts_with("Name=")) {
            current.name = std::string(trimmed(line.substr(5)));
        } else if (inProfile && line.starts_with("IsRelative=")) {
            // Any value other than exactly "0" marks the path as relative.
            current.isRelative = trimmed(line.substr(11)) != "0";
        }
    }
    finish();
    return profiles;
}

}  // namespace zentrel::scanners
