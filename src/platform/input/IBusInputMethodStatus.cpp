#include "platform/input/InputMethodStatus.hpp"

#include "platform/input/IBusAddress.hpp"
#include "platform/input/IBusEngineChangeWatch.hpp"

#include <ibus.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace zentrel::platform {
namespace {

constexpr const char* kEngineName = "com.torvane.zentrel.ime";

// A call to the daemon over a connection of its own: the library's shared
// connection stays closed after the daemon restarts until a main loop lets
// it reconnect. None when it does not answer within two seconds.
GVariant* callDaemon(const char* interface, const char* method, GVariant* parameters, const GVariantType* replyType) {
    const auto address = ibusAddress();
    if (!address) {
        g_variant_unref(g_variant_ref_sink(parameters));
        return nullptr;
    }
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
        address->c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    if (connection == nullptr) {
        g_variant_unref(g_variant_ref_sink(parameters));
        return nullptr;
    }
    GVariant* reply = g_dbus_connection_call_sync(connection, IBUS_SERVICE_IBUS, IBUS_PATH_IBUS, interface, method,
                                                  parameters, replyType, G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
    g_dbus_connection_close_sync(connection, nullptr, nullptr);
    g_object_unref(connection);
    return reply;
}

// One of the daemon's properties.
GVariant* daemonProperty(const char* name) {
    GVariant* reply = callDaemon("org.freedesktop.DBus.Properties", "Get",
                                 g_variant_new("(ss)", IBUS_INTERFACE_IBUS, name), G_VARIANT_TYPE("(v)"));
    if (reply == nullptr) return nullptr;
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    g_variant_unref(reply);
    return value;
}

// A serialized engine description as an object; none for other data.
IBusEngineDesc* engineDescription(GVariant* serialized) {
    // Deserializing finds the class by its name: it must be known first.
    g_type_ensure(IBUS_TYPE_ENGINE_DESC);
    IBusSerializable* object = ibus_serializable_deserialize_object(serialized);
    if (object != nullptr && IBUS_IS_ENGINE_DESC(object)) return IBUS_ENGINE_DESC(object);
    if (object != nullptr) g_object_unref(object);
    return nullptr;
}

// The engine's description where the daemon resolves its name, as the panel
// does for the names of IBus's settings.
IBusEngineDesc* resolvedEngine(const char* name) {
    const gchar* names[] = {name, nullptr};
    GVariant* reply = callDaemon(IBUS_INTERFACE_IBUS, "GetEnginesByNames", g_variant_new("(^as)", names),
                                 G_VARIANT_TYPE("(av)"));
    if (reply == nullptr) return nullptr;
    GVariant* engines = g_variant_get_child_value(reply, 0);
    IBusEngineDesc* found = nullptr;
    if (g_variant_n_children(engines) > 0) {
        GVariant* entry = g_variant_get_child_value(engines, 0);
        GVariant* serialized = g_variant_get_variant(entry);
        found = engineDescription(serialized);
        g_variant_unref(serialized);
        g_variant_unref(entry);
    }
    g_variant_unref(engines);
    g_variant_unref(reply);
    return found;
}

// The name of a serialized engine description.
std::optional<std::string> engineName(GVariant* serialized) {
    IBusEngineDesc* engine = engineDescription(serialized);
    if (engine == nullptr) return std::nullopt;
    std::string name = ibus_engine_desc_get_name(engine);
    g_object_unref(engine);
    return name;
}

}  // namespace

bool IBusInputMethodStatus::isInstalled() const {
    IBusEngineDesc* engine = resolvedEngine(kEngineName);
    if (engine != nullptr) g_object_unref(engine);
    return engine != nullptr;
}

bool IBusInputMethodStatus::isSelected() const { return currentEngine() == kEngineName; }

bool IBusInputMethodStatus::isRunning() const {
    GVariant* engines = daemonProperty("Engines");
    if (engines != nullptr) g_variant_unref(engines);
    return engines != nullptr;
}

bool IBusInputMethodStatus::selectEngine(const std::string& name) const {
    // As `ibus engine NAME` asks, but answered before the next step runs.
    GVariant* reply = callDaemon(IBUS_INTERFACE_IBUS, "SetGlobalEngine", g_variant_new("(s)", name.c_str()), nullptr);
    if (reply != nullptr) g_variant_unref(reply);
    return reply != nullptr;
}

bool IBusInputMethodStatus::desktopKeepsInputSources() const {
    const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
    return desktops != nullptr && std::strstr(desktops, "GNOME") != nullptr;
}

std::optional<std::string> IBusInputMethodStatus::currentEngine() const {
    GVariant* global = daemonProperty("GlobalEngine");
    if (global == nullptr) return std::nullopt;
    auto name = engineName(global);
    g_variant_unref(global);
    return name;
}

std::optional<std::string> IBusInputMethodStatus::currentEngineTitle() const {
    GVariant* global = daemonProperty("GlobalEngine");
    if (global == nullptr) return std::nullopt;
    IBusEngineDesc* engine = engineDescription(global);
    g_variant_unref(global);
    if (engine == nullptr) return std::nullopt;
    const gchar* longName = ibus_engine_desc_get_longname(engine);
    std::string title = longName != nullptr && *longName != '\0' ? longName : ibus_engine_desc_get_name(engine);
    g_object_unref(engine);
    return title;
}

Subscription IBusInputMethodStatus::observeEngineChanges(std::function<void()> changed,
                                                         std::function<void()> listening) const {
    auto watch = std::make_shared<IBusEngineChangeWatch>(std::move(changed), std::move(listening));
    return Subscription([watch] { watch->stop(); });
}

}  // namespace zentrel::platform
