/*
 * Pure functions that take a copy of the input-source lists and return changed lists: adding an
 * engine, taking it out, asking which lists hold it, and choosing the engine IBus would start
 * with. Each list is a StoredList whose userSet flag turns true when the list is changed, and also
 * when an append finds the entry already present. The desktop's list is optional, and it is
 * touched only where the lists carry one. fromJson reads lists kept as JSON and fails as a whole
 * when any list it needs is malformed.
 */
#include "typing/integration/InputSourceChoice.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace zentrel::typing::InputSourceChoice {
namespace {

// Every desktop source for an engine pairs this kind with the engine's name, so adding, removing
// and searching all build the same pair.
constexpr const char* kDesktopKind = "ibus";
constexpr const char* kPlainKeyboard = "xkb:us::eng";

template <typename Entry>
bool holds(const platform::StoredList<Entry>& list, const Entry& entry) {
    // A linear search using the entry type's equality.
    return std::find(list.entries.begin(), list.entries.end(), entry) != list.entries.end();
}

template <typename Entry>
void append(platform::StoredList<Entry>& list, const Entry& entry) {
    // An engine already listed keeps its place and is not added twice, yet the list still counts
    // as set by the user.
    if (!holds(list, entry)) list.entries.push_back(entry);
    list.userSet = true;
}

template <typename Entry>
void remove(platform::StoredList<Entry>& list, const Entry& entry) {
    // When the entry is absent nothing changes, and userSet keeps its old value.
    if (!holds(list, entry)) return;
    // std::erase drops every equal entry, so any duplicates go as well.
    std::erase(list.entries, entry);
    list.userSet = true;
}

template <typename Entry>
std::optional<platform::StoredList<Entry>> listFromJson(const nlohmann::json& json, const char* key) {
    const auto found = json.find(key);
    // A missing key or a value that is not an object gives none; the caller decides whether that
    // fails the reading.
    if (found == json.end() || !found->is_object()) return std::nullopt;
    try {
        // Both fields are required: a missing field or a wrong type throws here, and the result is
        // none rather than a partial list.
        return platform::StoredList<Entry>{found->at("entries").get<std::vector<Entry>>(),
                                           found->at("userSet").get<bool>()};
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

}  // namespace

platform::InputSourceLists withEngine(platform::InputSourceLists lists, const std::string& engine) {
    append(lists.preloadEngines, engine);
    // Removing before inserting at the front moves a listed engine to the head instead of listing
    // it twice; e.g. order [a, x, b] with engine x becomes [x, a, b].
    remove(lists.enginesOrder, engine);
    lists.enginesOrder.entries.insert(lists.enginesOrder.entries.begin(), engine);
    // The insert bypasses append, so userSet is set by hand.
    lists.enginesOrder.userSet = true;
    if (lists.desktopSources) append(*lists.desktopSources, platform::DesktopInputSource(kDesktopKind, engine));
    return lists;
}

platform::InputSourceLists withoutEngine(platform::InputSourceLists lists, const std::string& engine,
                                         ListFlags from) {
    if (from.preloadEngines) remove(lists.preloadEngines, engine);
    if (from.enginesOrder) remove(lists.enginesOrder, engine);
    if (lists.desktopSources && from.desktopSources)
        remove(*lists.desktopSources, platform::DesktopInputSource(kDesktopKind, engine));
    return lists;
}

ListFlags listsWithout(const platform::InputSourceLists& lists, const std::string& engine) {
    // A list that lacks the engine gets true; without a desktop list the third flag is false, so
    // passing these flags as `from` never touches one.
    return {!holds(lists.preloadEngines, engine), !holds(lists.enginesOrder, engine),
            lists.desktopSources && !holds(*lists.desktopSources, platform::DesktopInputSource(kDesktopKind, engine))};
}

bool holdsEngine(const platform::InputSourceLists& lists, const std::string& engine) {
    // The engine order is not consulted, so an engine found only there does not count.
    return holds(lists.preloadEngines, engine) ||
           (lists.desktopSources && holds(*lists.desktopSources, platform::DesktopInputSource(kDesktopKind, engine)));
}

std::string firstEngine(const platform::InputSourceLists& lists, const std::string& except) {
    // E.g. order [b, a], preload [a, b], except b: b is skipped, a is a preload engine, so the
    // result is a.
    for (const auto& name : lists.enginesOrder.entries)
        if (name != except && holds(lists.preloadEngines, name)) return name;
    for (const auto& name : lists.preloadEngines.entries)
        if (name != except) return name;
    // Reached when the preload list is empty or holds only `except`.
    return kPlainKeyboard;
}

std::optional<platform::InputSourceLists> fromJson(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    auto preload = listFromJson<std::string>(json, "preloadEngines");
    auto order = listFromJson<std::string>(json, "enginesOrder");
    // Both IBus lists are required.
    if (!preload || !order) return std::nullopt;
    platform::InputSourceLists lists{std::move(*preload), std::move(*order), std::nullopt};
    // The desktop list may be absent, but a present and malformed one fails the whole reading.
    if (json.contains("desktopSources")) {
        lists.desktopSources = listFromJson<platform::DesktopInputSource>(json, "desktopSources");
        if (!lists.desktopSources) return std::nullopt;
    }
    return lists;
}

}  // namespace zentrel::typing::InputSourceChoice
