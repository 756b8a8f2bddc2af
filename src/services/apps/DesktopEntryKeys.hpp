#pragma once
// The keys of a desktop entry, service file or other key file as GLib's key
// file reader gives them (the reader the desktop itself uses): groups,
// escapes, translated values, lists.

#include <glib.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentrel::services {

class DesktopEntryKeys final {
public:
    static constexpr const char* kEntryGroup = "Desktop Entry";

    // Nullopt when `text` is no key file or has no `group`.
    [[nodiscard]] static std::optional<DesktopEntryKeys> parse(std::string_view text, const char* group = kEntryGroup);

    // The value, unescaped; empty when there is none.
    [[nodiscard]] std::string value(const char* key, const char* group = kEntryGroup) const;
    // The value in `language` where the entry has it, else as written.
    [[nodiscard]] std::string translated(const char* key, std::string_view language, const char* group = kEntryGroup) const;
    [[nodiscard]] bool flag(const char* key, const char* group = kEntryGroup) const;
    [[nodiscard]] bool has(const char* key, const char* group = kEntryGroup) const;
    [[nodiscard]] std::vector<std::string> groups() const;
    // Every group and key, as a key file writes them.
    [[nodiscard]] std::string text() const;

private:
    explicit DesktopEntryKeys(GKeyFile* file) : file_(file, &g_key_file_free) {}
    std::shared_ptr<GKeyFile> file_;
};

}  // namespace zentrel::services
