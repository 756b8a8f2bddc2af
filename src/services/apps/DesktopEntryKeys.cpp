/*
 * Wraps a GLib key file behind a shared pointer, so copies of DesktopEntryKeys share one parsed
 * file that g_key_file_free releases with the last copy. Each getter asks GLib for one value,
 * copies it into a std::string and frees GLib's copy. A missing key becomes an empty string or
 * false.
 */
#include "services/apps/DesktopEntryKeys.hpp"

namespace zentrel::services {

std::optional<DesktopEntryKeys> DesktopEntryKeys::parse(std::string_view text, const char* group) {
    DesktopEntryKeys keys(g_key_file_new());
    // Translations are kept so that translated can pick "Name[xx]" later; a load error and a
    // missing group both give nullopt, and GLib's error is dropped.
    if (!g_key_file_load_from_data(keys.file_.get(), text.data(), text.size(), G_KEY_FILE_KEEP_TRANSLATIONS, nullptr) ||
        !g_key_file_has_group(keys.file_.get(), group))
        return std::nullopt;
    return keys;
}

std::string DesktopEntryKeys::value(const char* key, const char* group) const {
    gchar* value = g_key_file_get_string(file_.get(), group, key, nullptr);
    std::string text = value == nullptr ? std::string() : std::string(value);
    g_free(value);
    return text;
}

std::string DesktopEntryKeys::translated(const char* key, std::string_view language, const char* group) const {
    const std::string locale(language);
    // An empty language passes null, and GLib then chooses from the process's own locale settings.
    gchar* value = g_key_file_get_locale_string(file_.get(), group, key, locale.empty() ? nullptr : locale.c_str(), nullptr);
    std::string text = value == nullptr ? std::string() : std::string(value);
    g_free(value);
    return text;
}

bool DesktopEntryKeys::flag(const char* key, const char* group) const {
    return g_key_file_get_boolean(file_.get(), group, key, nullptr) != FALSE;
}

bool DesktopEntryKeys::has(const char* key, const char* group) const {
    return g_key_file_has_key(file_.get(), group, key, nullptr) != FALSE;
}

std::vector<std::string> DesktopEntryKeys::groups() const {
    gsize count = 0;
    gchar** names = g_key_file_get_groups(file_.get(), &count);
    std::vector<std::string> result(names, names + count);
    g_strfreev(names);
    return result;
}

std::string DesktopEntryKeys::text() const {
    gchar* data = g_key_file_to_data(file_.get(), nullptr, nullptr);
    std::string text = data == nullptr ? std::string() : std::string(data);
    g_free(data);
    return text;
}

}  // namespace zentrel::services
