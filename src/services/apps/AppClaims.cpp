#include "services/apps/AppClaims.hpp"

#include "services/apps/EntryCommandClaimer.hpp"

#include <glib.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string_view>

namespace zentrel::services {

namespace {

using KeyFile = std::unique_ptr<GKeyFile, decltype(&g_key_file_free)>;

std::string stringOf(GKeyFile* file, const char* group, const char* key) {
    gchar* value = g_key_file_get_string(file, group, key, nullptr);
    std::string text = value == nullptr ? std::string() : std::string(value);
    g_free(value);
    return text;
}

}  // namespace

std::optional<std::string> resolvedInHome(const std::string& path, const platform::HostTable& table,
                                          const platform::FileSystem& fileSystem) {
    const auto resolved = fileSystem.realPath(path);
    const auto home = fileSystem.realPath(table.home);
    if (!resolved || !home) return resolved;
    if (*resolved == *home) return table.home;
    if (resolved->starts_with(*home + "/")) return table.home + resolved->substr(home->size());
    return resolved;
}

std::vector<DesktopEntryFile> desktopEntryFiles(const std::vector<std::string>& folders,
                                                const platform::FileSystem& fileSystem, bool recursive) {
    std::vector<DesktopEntryFile> files;
    std::set<std::string> seenIDs;
    const std::function<void(const std::string&, const std::string&, int)> visit = [&](const std::string& folder,
                                                                                     const std::string& prefix, int depth) {
        for (const auto& entry : fileSystem.contentsOfDirectory(folder).value_or(std::vector<std::string>{})) {
            const auto path = folder + "/" + entry;
            if (entry.size() > 8 && entry.ends_with(".desktop")) {
                auto id = prefix + entry.substr(0, entry.size() - 8);
                const bool shadowed = !seenIDs.insert(id).second;
                files.push_back({path, std::move(id), shadowed});
            } else if (recursive && depth < 8 && entry != "." && entry != "..") {
                if (const auto attributes = fileSystem.resolvedAttributes(path); attributes && attributes->isDirectory())
                    visit(path, prefix + entry + "-", depth + 1);
            }
        }
    };
    for (const auto& folder : folders) visit(folder, "", 0);
    return files;
}

std::optional<AppClaims> claimsOfEntry(const DesktopEntryFile& file, const platform::HostTable& table,
                                       const platform::FileSystem& fileSystem) {
    AppClaims claims{.entryPath = file.path, .id = file.id, .name = file.id};
    EntryCommandClaimer claimer(claims, table, fileSystem);
    claimer.addName(file.id);
    // A link that leads nowhere, or a folder, is no entry the desktop runs.
    const auto attributes = fileSystem.resolvedAttributes(file.path);
    if (!attributes || !attributes->isRegularFile()) return std::nullopt;
    const auto text = fileSystem.readFile(file.path);
    if (!text) {
        claimer.unknownAnything();
        return claims;
    }
    KeyFile keys(g_key_file_new(), &g_key_file_free);
    constexpr const char* kGroup = "Desktop Entry";
    if (!g_key_file_load_from_data(keys.get(), text->data(), text->size(), G_KEY_FILE_NONE, nullptr) ||
        !g_key_file_has_group(keys.get(), kGroup)) {
        claimer.unknown(*text);
        return claims;
    }
    const auto type = stringOf(keys.get(), kGroup, "Type");
    if (!type.empty() && type != "Application") return std::nullopt;
    if (g_key_file_get_boolean(keys.get(), kGroup, "Hidden", nullptr)) return std::nullopt;
    if (gchar* name = g_key_file_get_locale_string(keys.get(), kGroup, "Name", nullptr, nullptr)) {
        if (*name != '\0') claims.name = name;
        g_free(name);
    }
    if (type.empty()) claimer.unknown(*text);  // no type: whatever a launcher makes of it
    claimer.setWorkingFolder(stringOf(keys.get(), kGroup, "Path"));
    claimer.addName(stringOf(keys.get(), kGroup, "StartupWMClass"));
    claimer.addName(stringOf(keys.get(), kGroup, "X-Flatpak"));

    const auto run = [&](const char* group) {
        const auto exec = stringOf(keys.get(), group, "Exec");
        if (exec.empty()) return;
        if (auto words = shellWords(exec)) {
            claimer.command(std::move(*words), group == kGroup);
        } else {
            claimer.unknown(exec);
        }
        if (const auto icon = stringOf(keys.get(), group, "Icon"); icon.starts_with('/')) claimer.claimPath(icon);
    };
    // The main command's programs first, then TryExec's, then the actions'.
    run(kGroup);
    claimer.tryExec(stringOf(keys.get(), kGroup, "TryExec"));
    gsize count = 0;
    gchar** groups = g_key_file_get_groups(keys.get(), &count);
    for (gsize i = 0; i < count; ++i) {
        if (std::string_view(groups[i]).starts_with("Desktop Action ")) run(groups[i]);
    }
    g_strfreev(groups);
    return claims;
}

std::vector<AppClaims> claimsOfAllEntries(const platform::HostTable& table, const platform::FileSystem& fileSystem) {
    std::vector<AppClaims> all;
    std::vector<std::string> autostart;
    if (!table.autostartFolder.empty()) autostart.push_back(table.autostartFolder);
    for (const auto& folder : table.startupFolders) {
        if (!folder.entriesAreLinks && folder.path != table.autostartFolder) autostart.push_back(folder.path);
    }
    const std::pair<const std::vector<std::string>*, bool> sets[] = {{&table.applicationFolders, true}, {&autostart, false}};
    for (const auto& [folders, recursive] : sets) {
        for (const auto& file : desktopEntryFiles(*folders, fileSystem, recursive)) {
            if (auto claims = claimsOfEntry(file, table, fileSystem)) all.push_back(std::move(*claims));
        }
    }
    return all;
}

}  // namespace zentrel::services
