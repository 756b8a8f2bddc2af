/*
 * Converts injection rules to and from JSON, maps match modes to their stored names and back, and
 * orders rules by priority. The file-local decoders each read one key and give no value when it is
 * missing or of the wrong kind. decodeRule runs all of them first, then rejects the whole rule if
 * any one failed. encodeRule writes the same keys decodeRule reads and leaves out absent patterns,
 * which decodePattern reads back as absent, so an encoded rule decodes to an equal one when its
 * profile does.
 */
#include "typing/integration/InjectionRule.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace zentrel::typing {

namespace {

using Json = nlohmann::ordered_json;

// A pattern key: missing or null is absent, a string is the pattern, anything
// else fails the rule (the outer optional).
std::optional<std::optional<std::string>> decodePattern(const Json& object, const char* key) {
    auto found = object.find(key);
    // Missing and null both give an engaged outer optional holding no pattern, so the rule still
    // decodes with that pattern absent.
    if (found == object.end() || found->is_null()) return std::optional<std::string>{};
    // A number, boolean, array or object here gives the outer nullopt, which decodeRule treats as
    // failure of the whole rule.
    if (!found->is_string()) return std::nullopt;
    return std::optional<std::string>{found->get<std::string>()};
}

std::optional<std::string> decodeString(const Json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

std::optional<RuleMatchMode> decodeMode(const Json& object, const char* key) {
    auto text = decodeString(object, key);
    // A missing or non-string key and a string naming no mode both give no value; names are
    // compared exactly, so "Regex" fails.
    return text ? ruleMatchModeFromRaw(*text) : std::nullopt;
}

std::optional<std::vector<std::string>> decodeStringList(const Json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_array()) return std::nullopt;
    std::vector<std::string> list;
    for (const auto& element : *found) {
        // One non-string element rejects the whole list rather than being skipped; an empty array
        // gives an empty list, which matches every application.
        if (!element.is_string()) return std::nullopt;
        list.push_back(element.get<std::string>());
    }
    return list;
}

std::optional<std::int64_t> decodeInteger(const Json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end()) return std::nullopt;
    // Values stored signed are read directly; nlohmann parses non-negative literals as unsigned,
    // so those take the next branch.
    if (found->is_number_integer() && !found->is_number_unsigned()) return found->get<std::int64_t>();
    if (found->is_number_unsigned()) {
        auto value = found->get<std::uint64_t>();
        // Unsigned values above INT64_MAX, e.g. 9223372036854775808, fail instead of wrapping to a
        // negative priority; floats such as 5.0 fall through to no value.
        if (value > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<std::int64_t>(value);
    }
    return std::nullopt;
}

void encodePattern(Json& object, const char* key, const std::optional<std::string>& pattern) {
    // An absent pattern leaves the key out rather than writing null; decodePattern reads both the
    // same way.
    if (pattern) object[key] = *pattern;
}

}  // namespace

std::string_view rawValue(RuleMatchMode mode) {
    switch (mode) {
    case RuleMatchMode::contains: return "contains";
    case RuleMatchMode::prefix: return "prefix";
    case RuleMatchMode::suffix: return "suffix";
    case RuleMatchMode::exact: return "exact";
    case RuleMatchMode::regex: return "regex";
    }
    // Reached only for a value outside the five enumerators, such as one cast from an integer.
    return "contains";
}

std::optional<RuleMatchMode> ruleMatchModeFromRaw(std::string_view raw) {
    // Linear search through rawValue, so each mode's name is spelled in one place only.
    for (auto mode : kAllRuleMatchModes)
        if (rawValue(mode) == raw) return mode;
    return std::nullopt;
}

std::vector<InjectionRule> orderedByPriority(std::vector<InjectionRule> rules) {
    // stable_sort with a strict greater-than keeps equal priorities in input order: A 5, B 10, C 5
    // become B, A, C.
    std::stable_sort(rules.begin(), rules.end(),
                     [](const InjectionRule& a, const InjectionRule& b) { return a.priority > b.priority; });
    return rules;
}

nlohmann::ordered_json encodeRule(const InjectionRule& rule) {
    Json object = Json::object();
    object["id"] = rule.id;
    object["name"] = rule.name;
    object["bundleIdPatterns"] = rule.programPatterns;  // the key keeps its earlier name
    encodePattern(object, "titlePattern", rule.titlePattern);
    object["titleMatchMode"] = rawValue(rule.titleMatchMode);
    encodePattern(object, "axRolePattern", rule.axRolePattern);
    encodePattern(object, "axDescriptionPattern", rule.axDescriptionPattern);
    encodePattern(object, "axIdentifierPattern", rule.axIdentifierPattern);
    encodePattern(object, "axDOMClassPattern", rule.axDOMClassPattern);
    object["axMatchMode"] = rawValue(rule.axMatchMode);
    object["priority"] = rule.priority;
    object["profile"] = encodeProfile(rule.profile);
    object["enabled"] = rule.enabled;
    return object;
}

std::optional<InjectionRule> decodeRule(const nlohmann::ordered_json& object) {
    if (!object.is_object()) return std::nullopt;
    auto id = decodeString(object, "id");
    auto name = decodeString(object, "name");
    auto programs = decodeStringList(object, "bundleIdPatterns");
    auto title = decodePattern(object, "titlePattern");
    auto titleMode = decodeMode(object, "titleMatchMode");
    auto role = decodePattern(object, "axRolePattern");
    auto description = decodePattern(object, "axDescriptionPattern");
    auto identifier = decodePattern(object, "axIdentifierPattern");
    auto domClass = decodePattern(object, "axDOMClassPattern");
    auto axMode = decodeMode(object, "axMatchMode");
    auto priority = decodeInteger(object, "priority");
    // contains is checked first because at() throws on a missing key; a present profile that
    // decodeProfile gives no value for also fails the rule.
    auto profile = object.contains("profile") ? decodeProfile(object.at("profile")) : std::nullopt;
    // Kept as an iterator so presence and kind can both be checked in the combined test below.
    auto enabled = object.find("enabled");
    // Each pattern result is an outer optional, so !title fails only for a wrong kind, never for
    // an absent pattern.
    if (!id || !name || !programs || !title || !titleMode || !role || !description || !identifier || !domClass ||
        !axMode || !priority || !profile || enabled == object.end() || !enabled->is_boolean())
        return std::nullopt;
    // Aggregate initialisation follows InjectionRule's member order; reordering its fields would
    // misplace values of the same type, such as the five optional string patterns, without any
    // compile error.
    return InjectionRule{*id,       *name,        std::move(*programs), *title,    *titleMode,
                         *role,     *description, *identifier,          *domClass, *axMode,
                         *priority, *profile,     enabled->get<bool>()};
}

}  // namespace zentrel::typing
