#include "services/apps/UserProgram.hpp"

#include "platform/text/AsciiCase.hpp"

#include "services/apps/LeftoverOffer.hpp"
#include "services/apps/SharedDesktopPlaces.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>

namespace zentrel::services {

namespace {

// `text` as a plain absolute path: no "." or ".." on the way, no empty step.
std::optional<std::string> plainAbsolute(std::string path) {
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos) return std::nullopt;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    for (std::size_t start = 1; start <= path.size();) {
        const auto end = std::min(path.find('/', start), path.size());
        const auto step = std::string_view(path).substr(start, end - start);
        if (step.empty() || step == "." || step == "..") return std::nullopt;
        start = end + 1;
    }
    return path;
}

bool holds(const std::string& folder, const std::string& path) {
    return !path.empty() && (path == folder || path.starts_with(folder + "/"));
}

// Strictly inside the home, neither a main folder nor a shared place, nor
// inside one (a folder on the way that holds the XDG folders or is a main
// folder is no shared place of its own).
bool isOwnablePlace(const std::string& path, const platform::HostTable& table) {
    if (table.home.empty() || !path.starts_with(table.home + "/")) return false;
    const auto& main = table.protectedFolders;
    if (std::find(main.begin(), main.end(), path) != main.end()) return false;
    for (auto at = path; at.size() > table.home.size(); at = at.substr(0, at.rfind('/'))) {
        const bool holdsXdgFolder = holds(at, table.configHome) || holds(at, table.dataHome) ||
                                    holds(at, table.cacheHome) || holds(at, table.stateHome);
        const bool isMain = std::find(main.begin(), main.end(), at) != main.end();
        if (!holdsXdgFolder && !isMain && isSharedDesktopPlace(table, at)) return false;
    }
    return true;
}

// "inkpad", "Inkpad-2.1" or "inkpad_x64" for the name "inkpad".
bool isNamedAfter(const std::string& folderName, const std::string& name) {
    const auto folder = platform::asciiLowercased(folderName);
    const auto wanted = platform::asciiLowercased(name);
    if (wanted.size() < 3 || !folder.starts_with(wanted)) return false;
    return folder.size() == wanted.size() || !std::isalnum(static_cast<unsigned char>(folder[wanted.size()]));
}

}  // namespace

std::optional<std::string> userProgramOf(const AppClaims& claims, const platform::FileSystem& fileSystem,
                                         const platform::HostTable& table) {
    for (const auto& candidate : claims.programs) {
        const auto path = plainAbsolute(candidate);
        if (!path || !isOwnablePlace(*path, table)) continue;
        // A link there is the user's too, and goes as a link.
        const auto attributes = fileSystem.attributes(*path);
        if (attributes && !attributes->isDirectory()) return path;
    }
    return std::nullopt;
}

namespace {

// A dotfile, or a file of the home's settings and keys.
bool isSettingsFile(const std::string& path, const platform::HostTable& table) {
    if (path.substr(path.rfind('/') + 1).starts_with('.')) return true;
    for (const auto& folder : {table.configHome, table.home + "/.ssh", table.home + "/.gnupg", table.home + "/.pki"}) {
        if (!table.home.empty() && holds(folder, path)) return true;
    }
    return false;
}

}  // namespace

ProgramOffer offerUserProgram(const std::string& program, const std::vector<std::string>& names,
                              const OtherClaimants& others, const platform::HostTable& table,
                              const platform::FileSystem& fileSystem) {
    ProgramOffer offer;
    const auto keep = [&](const std::string& path, model::KeptBackReason reason, std::string detail = {}) {
        offer.keptBack.push_back({.path = path, .reason = reason, .detail = std::move(detail)});
    };
    using Reason = model::KeptBackReason;
    if (isSettingsFile(program, table)) {
        keep(program, Reason::settingsFile);
        return offer;
    }
    // A link, or a path through one, goes as the link alone, and only when
    // it leads to a program of the home.
    const auto slash = program.rfind('/');
    const auto folder = program.substr(0, slash);
    if (const auto reached = resolvedInHome(folder, table, fileSystem); reached && *reached != folder) {
        keep(program, Reason::throughLinkedFolder);
        return offer;
    }
    const auto target = resolvedInHome(program, table, fileSystem);
    const bool throughLink = target && *target != program;
    if (throughLink && (!isOwnablePlace(*target, table) || isSettingsFile(*target, table))) {
        keep(program, Reason::linkOutsideHome);
        return offer;
    }
    const auto attributes = target ? fileSystem.attributes(*target) : std::nullopt;
    if (!attributes || !attributes->isRegularFile() || (attributes->permissions & 0111) == 0) {
        keep(program, Reason::notAProgram);
        return offer;
    }
    // Another entry runs this file when it claims its path, or where it really leads; a program of the
    // same name elsewhere is another file.
    for (const auto& path : {program, *target}) {
        if (auto kept = keptBackFrom(path, LeftoverMatch::path, others)) {
            kept->path = program;
            offer.keptBack.push_back(std::move(*kept));
            return offer;
        }
    }
    offer.item = program;
    if (throughLink) return offer;

    if (!isOwnablePlace(folder, table)) return offer;
    const auto folderName = folder.substr(folder.rfind('/') + 1);
    auto programName = program.substr(slash + 1);
    if (const auto dot = programName.find('.'); dot != std::string::npos && dot > 0) programName.resize(dot);
    const bool named = isNamedAfter(folderName, programName) || std::any_of(names.begin(), names.end(), [&](const auto& name) {
                           return isNamedAfter(folderName, name);
                       });
    if (!named) return offer;
    const auto& userFolders = table.userFolders;
    if (const auto mine = std::find_if(userFolders.begin(), userFolders.end(),
                                       [&](const std::string& user) { return holds(user, folder); });
        mine != userFolders.end()) {
        keep(folder, Reason::insideUserFolder, *mine);
        return offer;
    }
    if (auto kept = keptBackFrom(folder, LeftoverMatch::path, others)) {
        offer.keptBack.push_back(std::move(*kept));
        return offer;
    }
    offer.item = folder;
    return offer;
}

}  // namespace zentrel::services
