#include "typing/integration/InputMethodSwitchRecord.hpp"

#include "model/UserPreferences.hpp"
#include "typing/integration/IBusEngineSettings.hpp"
#include "typing/integration/InputSourceChoice.hpp"

#include <nlohmann/json.hpp>

namespace zentrel::typing {
namespace {

constexpr std::string_view kRecordKey = "vietIMEInputMethodSwitch";
// An older version's copy of IBus's lists as they were before the switch-on.
constexpr std::string_view kListsBeforeKey = "vietIMEInputSourcesBefore";

// One flag for every list, as an older version kept it, or one for each.
std::optional<InputSourceChoice::ListFlags> addedFromJson(const nlohmann::json& added) {
    if (added.is_boolean()) return added.get<bool>() ? InputSourceChoice::ListFlags::all() : InputSourceChoice::ListFlags{};
    if (!added.is_object()) return std::nullopt;
    return InputSourceChoice::ListFlags{added.value("preloadEngines", false), added.value("enginesOrder", false),
                                        added.value("desktopSources", false)};
}

std::optional<InputMethodSwitchRecord> fromJson(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    const auto found = json.find("added");
    if (found == json.end()) return std::nullopt;
    const auto added = addedFromJson(*found);
    if (!added) return std::nullopt;
    InputMethodSwitchRecord record{*added, std::nullopt};
    const auto previous = json.find("previousEngine");
    if (previous != json.end() && previous->is_string()) record.previousEngine = previous->get<std::string>();
    record.settling = json.value("settling", false);
    return record;
}

// The older lists tell whether the engine was in them already, and the engine
// IBus used with them: the first of their order.
std::optional<InputMethodSwitchRecord> fromListsBefore(const nlohmann::json& json) {
    const auto lists = InputSourceChoice::fromJson(json);
    if (!lists) return std::nullopt;
    const std::string engine(IBusEngineSettings::kEngineName);
    return InputMethodSwitchRecord{InputSourceChoice::listsWithout(*lists, engine),
                                   InputSourceChoice::firstEngine(*lists, engine)};
}

}  // namespace

std::optional<InputMethodSwitchRecord> InputMethodSwitchRecord::load(platform::DefaultsStore& defaults) {
    if (const auto stored = model::storedJson(defaults, kRecordKey)) return fromJson(*stored);
    const auto older = model::storedJson(defaults, kListsBeforeKey);
    if (!older) return std::nullopt;
    auto record = fromListsBefore(*older);
    defaults.remove(kListsBeforeKey);
    if (record) record->store(defaults);
    return record;
}

void InputMethodSwitchRecord::store(platform::DefaultsStore& defaults) const {
    nlohmann::json json{{"added",
                         {{"preloadEngines", added.preloadEngines},
                          {"enginesOrder", added.enginesOrder},
                          {"desktopSources", added.desktopSources}}}};
    if (previousEngine) json["previousEngine"] = *previousEngine;
    if (settling) json["settling"] = true;
    defaults.setData(kRecordKey, platform::bytesOf(json.dump()));
}

void InputMethodSwitchRecord::clear(platform::DefaultsStore& defaults) {
    defaults.remove(kRecordKey);
    defaults.remove(kListsBeforeKey);
}

}  // namespace zentrel::typing
