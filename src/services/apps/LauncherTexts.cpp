/*
 * Gathers the files that can start programs outside the menus and pairs each path with its text.
 * It looks in fixed places under the home and the XDG data and config homes. launcherTexts decides
 * where to look and feeds Reader, whose file and folder calls append to one list in call order;
 * the list is moved out at the end. Missing paths, non-regular entries and unreadable folders add
 * nothing.
 */
#include "services/apps/LauncherTexts.hpp"

#include <string_view>

namespace zentrel::services {

namespace {

// Larger launcher files are programs of their own, read no further.
constexpr std::size_t kTextLimit = 256 * 1024;
// Scripts in subfolders of subfolders: deeper is not read.
constexpr int kFolderDepth = 4;

// A window manager's configuration starts programs only on its "exec" lines.
std::string execLines(const std::string& text) {
    // Keeps every line that holds "exec" anywhere, each ended by a newline: "bindsym $mod+Return
    // exec foot\nfont x" gives "bindsym $mod+Return exec foot\n". A last line with no newline is
    // still read.
    std::string lines;
    for (std::size_t start = 0; start < text.size();) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const auto line = std::string_view(text).substr(start, end - start);
        if (line.find("exec") != std::string_view::npos) lines.append(line).append("\n");
        start = end + 1;
    }
    return lines;
}

class Reader {
public:
    explicit Reader(const platform::FileSystem& fileSystem) : fileSystem_(fileSystem) {}

    // A missing entry or one that is not a regular file is dropped. An oversized file is kept with
    // its own path as its text, and an unreadable one with no text.
    void file(const std::string& path, bool onlyExecLines = false) {
        const auto attributes = fileSystem_.resolvedAttributes(path);
        if (!attributes || !attributes->isRegularFile()) return;
        // A larger one is a program of its own: what it may start is told by its name alone.
        auto text = attributes->size > static_cast<std::int64_t>(kTextLimit) ? std::optional<std::string>(path)
                                                                              : fileSystem_.readFile(path, kTextLimit);
        if (text && onlyExecLines) text = execLines(*text);
        found.push_back({path, std::move(text)});
    }

    // Depth starts at 0 and grows by one per subfolder, so folders down to depth 4 are read, five
    // levels counting the start. Every non-folder entry goes through file(), which drops what is
    // not a regular file.
    void folder(const std::string& path, int depth = 0) {
        if (depth > kFolderDepth) return;
        for (const auto& entry : fileSystem_.contentsOfDirectory(path).value_or(std::vector<std::string>{})) {
            const auto child = path + "/" + entry;
            const auto attributes = fileSystem_.resolvedAttributes(child);
            if (attributes && attributes->isDirectory()) folder(child, depth + 1);
            else file(child);
        }
    }

    std::vector<LauncherText> found;

private:
    const platform::FileSystem& fileSystem_;
};

}  // namespace

std::vector<LauncherText> launcherTexts(const platform::HostTable& table, const platform::FileSystem& fileSystem) {
    Reader reader(fileSystem);
    if (table.home.empty()) return {};
    const auto& home = table.home;
    const auto& config = table.configHome;
    const auto& data = table.dataHome;
    if (!data.empty()) {
        for (const auto* folder : {"/kio/servicemenus", "/nautilus/scripts", "/nemo/actions"}) reader.folder(data + folder);
    }
    for (const auto& path : {home + "/.xprofile", home + "/.xinitrc", home + "/.xsessionrc"}) reader.file(path);
    reader.folder(home + "/.mozilla/native-messaging-hosts");
    if (!config.empty()) {
        reader.file(config + "/Thunar/uca.xml");
        reader.file(config + "/openbox/autostart");
        reader.file(config + "/openbox/autostart.sh");
        // Of these window-manager configs only the exec lines are kept. Below, every entry of the
        // config home is probed for a NativeMessagingHosts folder; where there is none, nothing is
        // added.
        for (const auto& path : {config + "/i3/config", config + "/sway/config", home + "/.i3/config"})
            reader.file(path, true);
        // Each Chromium-based browser keeps its own manifests.
        for (const auto& entry : fileSystem.contentsOfDirectory(config).value_or(std::vector<std::string>{}))
            reader.folder(config + "/" + entry + "/NativeMessagingHosts");
    }
    return std::move(reader.found);
}

}  // namespace zentrel::services
