/*
 * Loads and saves, as JSON in the app's defaults store, the record of what switching typing on
 * added to IBus's lists and the desktop's input sources. load prefers the current key. Failing
 * that, it converts an older key holding the lists themselves, removes that key and writes the
 * result under the current one, so the conversion runs once. save clears both keys when given no
 * record and otherwise always writes the per-list object form.
 */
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

// The record's fields, as stored.
constexpr const char* kAddedField = "added";
constexpr const char* kPreloadEnginesField = "preloadEngines";
constexpr const char* kEnginesOrderField = "enginesOrder";
constexpr const char* kDesktopSourcesField = "desktopSources";
constexpr const char* kPreviousEngineField = "previousEngine";
constexpr const char* kSettlingField = "settling";

// One flag for every list, as an older version kept it, or one for each.
std::optional<InputSourceChoice::ListFlags> addedFromJson(const nlohmann::json& added) {
    // A lone boolean from an older record covers all three lists: true sets every flag, false
    // none.
    if (added.is_boolean()) return added.get<bool>() ? InputSourceChoice::ListFlags::all() : InputSourceChoice::ListFlags{};
    if (!added.is_object()) return std::nullopt;
    // A missing flag reads as false, meaning nothing to take back out of that list.
    return InputSourceChoice::ListFlags{.preloadEngines = added.value(kPreloadEnginesField, false),
                                        .enginesOrder = added.value(kEnginesOrderField, false),
                                        .desktopSources = added.value(kDesktopSourcesField, false)};
}

std::optional<InputMethodSwitchRecord> fromJson(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    const auto found = json.find(kAddedField);
    // Without an added entry the record is rejected and load reports none, although the key
    // exists.
    if (found == json.end()) return std::nullopt;
    const auto added = addedFromJson(*found);
    if (!added) return std::nullopt;
    InputMethodSwitchRecord record{.added = *added};
    const auto previous = json.find(kPreviousEngineField);
    // A previous engine of any other kind is dropped rather than failing the record.
    if (previous != json.end() && previous->is_string()) record.previousEngine = previous->get<std::string>();
    // save writes settling only when true, so its absence means false.
    record.settling = json.value(kSettlingField, false);
    return record;
}

// The older lists tell whether the engine was in them already, and the engine
// IBus used with them: the first of their order.
std::optional<InputMethodSwitchRecord> fromListsBefore(const nlohmann::json& json) {
    const auto lists = InputSourceChoice::fromJson(json);
    if (!lists) return std::nullopt;
    const std::string engine(IBusEngineSettings::kEngineName);
    // settling stays false, since the older form kept no such state.
    return InputMethodSwitchRecord{.added = InputSourceChoice::listsWithout(*lists, engine),
                                   .previousEngine = InputSourceChoice::firstEngine(*lists, engine)};
}

}  // namespace

std::optional<InputMethodSwitchRecord> InputMethodSwitchRecord::load(platform::DefaultsStore& defaults) {
    // A current record that fails to decode still gives none; the older key is not consulted then.
    if (const auto stored = model::storedJson(defaults, kRecordKey)) return fromJson(*stored);
    const auto older = model::storedJson(defaults, kListsBeforeKey);
    if (!older) return std::nullopt;
    auto record = fromListsBefore(*older);
    // Removed even when its lists fail to decode, so a bad entry is not retried on every load.
    defaults.remove(kListsBeforeKey);
    // Saving the converted record makes the next load take the current-key path.
    if (record) save(defaults, record);
    return record;
}

void InputMethodSwitchRecord::save(platform::DefaultsStore& defaults,
                                   const std::optional<InputMethodSwitchRecord>& record) {
    if (!record) {
        defaults.remove(kRecordKey);
        // The older key goes too, so a leftover cannot be converted into a record after switching
        // off.
        defaults.remove(kListsBeforeKey);
        return;
    }
    // Flags are written as an object even when all are true, never as the older single boolean.
    nlohmann::json json{{kAddedField,
                         {{kPreloadEnginesField, record->added.preloadEngines},
                          {kEnginesOrderField, record->added.enginesOrder},
                          {kDesktopSourcesField, record->added.desktopSources}}}};
    if (record->previousEngine) json[kPreviousEngineField] = *record->previousEngine;
    if (record->settling) json[kSettlingField] = true;
    defaults.setData(kRecordKey, platform::bytesOf(json.dump()));
}

}  // namespace zentrel::typing
