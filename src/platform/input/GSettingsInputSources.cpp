/*
 * Reads and writes IBus's preload-engines and engines-order lists through GSettings, and the
 * desktop's input sources on GNOME. Each list carries whether the user set it, so a write either
 * stores its entries or resets the key to its schema default. A missing IBus schema makes read
 * answer none and write answer false. GNOME's list is read only when XDG_CURRENT_DESKTOP names
 * GNOME, and written only when the lists carry it.
 */
#include "platform/input/InputSourceSettings.hpp"

#include <gio/gio.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace zentrel::platform {
namespace {

constexpr const char* kIBusSchema = "org.freedesktop.ibus.general";
constexpr const char* kPreloadKey = "preload-engines";
constexpr const char* kOrderKey = "engines-order";
constexpr const char* kGnomeSchema = "org.gnome.desktop.input-sources";
constexpr const char* kGnomeSourcesKey = "sources";

using SettingsHandle = std::unique_ptr<GSettings, decltype(&g_object_unref)>;

// None where the schema is not installed.
SettingsHandle openSchema(const char* id) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    // The schema is looked up first because g_settings_new aborts on an unknown one; TRUE searches
    // the parent sources too.
    GSettingsSchema* schema = source == nullptr ? nullptr : g_settings_schema_source_lookup(source, id, TRUE);
    if (schema == nullptr) return {nullptr, g_object_unref};
    g_settings_schema_unref(schema);
    return {g_settings_new(id), g_object_unref};
}

bool gnomeIsThePanel() {
    const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
    // A substring test, so a list such as "ubuntu:GNOME" matches as well.
    return desktops != nullptr && std::strstr(desktops, "GNOME") != nullptr;
}

bool userSet(GSettings* settings, const char* key) {
    // A key that holds only its default gives null here, which tells a list the user set from the
    // default one.
    GVariant* value = g_settings_get_user_value(settings, key);
    if (value != nullptr) g_variant_unref(value);
    return value != nullptr;
}

StoredList<std::string> readNames(GSettings* settings, const char* key) {
    StoredList<std::string> list{{}, userSet(settings, key)};
    gchar** stored = g_settings_get_strv(settings, key);
    for (gchar** entry = stored; entry != nullptr && *entry != nullptr; ++entry) list.entries.emplace_back(*entry);
    g_strfreev(stored);
    return list;
}

StoredList<DesktopInputSource> readSources(GSettings* settings) {
    StoredList<DesktopInputSource> list{{}, userSet(settings, kGnomeSourcesKey)};
    GVariant* stored = g_settings_get_value(settings, kGnomeSourcesKey);
    GVariantIter iter;
    g_variant_iter_init(&iter, stored);
    const gchar* kind = nullptr;
    const gchar* name = nullptr;
    while (g_variant_iter_next(&iter, "(&s&s)", &kind, &name)) list.entries.emplace_back(kind, name);
    g_variant_unref(stored);
    return list;
}

bool writeNames(GSettings* settings, const char* key, const StoredList<std::string>& list) {
    // A list the user never set is reset rather than written, so the key keeps following its
    // schema default.
    if (!list.userSet) {
        g_settings_reset(settings, key);
        return true;
    }
    std::vector<const gchar*> values;
    for (const auto& name : list.entries) values.push_back(name.c_str());
    // g_settings_set_strv takes a null-terminated array.
    values.push_back(nullptr);
    return g_settings_set_strv(settings, key, values.data());
}

bool writeSources(GSettings* settings, const StoredList<DesktopInputSource>& list) {
    if (!list.userSet) {
        g_settings_reset(settings, kGnomeSourcesKey);
        return true;
    }
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a(ss)"));
    for (const auto& [kind, name] : list.entries) g_variant_builder_add(&builder, "(ss)", kind.c_str(), name.c_str());
    // The floating variant from the builder is consumed by g_settings_set_value.
    return g_settings_set_value(settings, kGnomeSourcesKey, g_variant_builder_end(&builder));
}

}  // namespace

std::optional<InputSourceLists> GSettingsInputSources::read() const {
    const auto ibus = openSchema(kIBusSchema);
    if (!ibus) return std::nullopt;
    InputSourceLists lists{readNames(ibus.get(), kPreloadKey), readNames(ibus.get(), kOrderKey), std::nullopt};
    if (gnomeIsThePanel()) {
        if (const auto gnome = openSchema(kGnomeSchema)) lists.desktopSources = readSources(gnome.get());
    }
    return lists;
}

bool GSettingsInputSources::write(const InputSourceLists& lists) {
    const auto ibus = openSchema(kIBusSchema);
    if (!ibus) return false;
    // The order first: IBus's panel reorders its engines when the preload list changes.
    bool written = writeNames(ibus.get(), kOrderKey, lists.enginesOrder);
    // The write comes before `&& written`, so the preload list is written even when the order
    // failed.
    written = writeNames(ibus.get(), kPreloadKey, lists.preloadEngines) && written;
    if (lists.desktopSources) {
        const auto gnome = openSchema(kGnomeSchema);
        // A missing GNOME schema makes the result false, yet the IBus lists are already written.
        written = gnome && writeSources(gnome.get(), *lists.desktopSources) && written;
    }
    // Flushes pending writes to the backend before the result is returned.
    g_settings_sync();
    return written;
}

}  // namespace zentrel::platform
