/*
 * Describes each kind of thing the uninstaller removes through one table row holding its stored
 * raw value, the translation key of its display name and its symbol name. The lookups read a row
 * by the kind's enum value, while uninstallItemKindFromRaw searches the rows by raw value.
 * UninstallItem pairs a kind with a path, a size and a selected flag that starts true.
 */
#pragma once
// One thing the uninstaller can remove: the application (its bundle or its
// desktop entry) or one of its leftovers, with its kind's label and symbol.

#include "model/RawValueTable.hpp"
#include "platform/text/Localization.hpp"
#include "platform/text/Uuid.hpp"

#include <cstdint>
#include <string>

namespace zentrel::model {

enum class UninstallItemKind {
    application,
    appSupport,
    caches,
    preferences,
    containers,
    groupContainers,
    savedState,
    logs,
    cookies,
    webData,
    appScripts,
    autostartEntries,
};

struct UninstallItemKindInfo {
    UninstallItemKind kind;
    std::string_view rawValue;
    std::string_view displayName;  // a translation key
    std::string_view icon;
};

// Rows must stay one per kind and in enum order: info() indexes this array by the enum's value, so
// a moved or missing row would give another kind's name and symbol.
inline constexpr std::array<UninstallItemKindInfo, 12> kUninstallItemKinds = {{
    {UninstallItemKind::application, "application", N_("Ứng dụng"), "app.fill"},
    {UninstallItemKind::appSupport, "appSupport", N_("Application Support"), "folder.fill"},
    {UninstallItemKind::caches, "caches", N_("Bộ nhớ đệm"), "internaldrive.fill"},
    {UninstallItemKind::preferences, "preferences", N_("Tuỳ chọn"), "gearshape.fill"},
    {UninstallItemKind::containers, "containers", N_("Container"), "shippingbox.fill"},
    {UninstallItemKind::groupContainers, "groupContainers", N_("Group Container"), "square.stack.3d.up.fill"},
    {UninstallItemKind::savedState, "savedState", N_("Trạng thái đã lưu"), "clock.arrow.circlepath"},
    {UninstallItemKind::logs, "logs", N_("Nhật ký"), "doc.text.fill"},
    {UninstallItemKind::cookies, "cookies", N_("Cookie"), "circle.grid.cross.fill"},
    {UninstallItemKind::webData, "webData", N_("Dữ liệu web"), "globe"},
    {UninstallItemKind::appScripts, "appScripts", N_("App Scripts"), "applescript.fill"},
    {UninstallItemKind::autostartEntries, "launchAgents", N_("Launch Agent"), "bolt.badge.clock.fill"},
}};

[[nodiscard]] constexpr const UninstallItemKindInfo& info(UninstallItemKind kind) {
    return kUninstallItemKinds[static_cast<std::size_t>(kind)];
}
[[nodiscard]] constexpr std::string_view rawValue(UninstallItemKind kind) { return info(kind).rawValue; }
[[nodiscard]] constexpr std::string_view displayName(UninstallItemKind kind) { return info(kind).displayName; }
[[nodiscard]] constexpr std::string_view icon(UninstallItemKind kind) { return info(kind).icon; }
// A linear search over the twelve rows. autostartEntries matches only its stored name
// "launchAgents", not its enum name, and an unknown raw value gives none.
[[nodiscard]] constexpr std::optional<UninstallItemKind> uninstallItemKindFromRaw(std::string_view raw) {
    for (const auto& entry : kUninstallItemKinds)
        if (entry.rawValue == raw) return entry.kind;
    return std::nullopt;
}

struct UninstallItem {
    platform::Uuid id;
    UninstallItemKind kind = UninstallItemKind::application;
    std::string path;
    std::int64_t sizeBytes = 0;
    bool isSelected = true;

    bool operator==(const UninstallItem&) const = default;
};

}  // namespace zentrel::model
