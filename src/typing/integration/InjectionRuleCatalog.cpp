/*
 * Builds the one list of rules in force from the user's rules and the built-in table, and creates
 * a new user rule for the application in front. effectiveRules filters each source, puts built-ins
 * after user rules and relies on the stable priority sort so that ties favour user rules.
 * makeUserRule only builds the rule; storing it is left to the caller.
 */
#include "typing/integration/InjectionRuleCatalog.hpp"

#include "platform/text/Uuid.hpp"
#include "typing/integration/BuiltInInjectionRules.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace zentrel::typing {

namespace {

// The text without white space and line breaks at either end.
std::string trimmed(std::string_view text) {
    // ICU's UTF-8 macros work on unsigned bytes with 32-bit offsets.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());

    std::int32_t begin = 0;
    while (begin < length) {
        std::int32_t next = begin;
        UChar32 c = 0;
        U8_NEXT(bytes, next, length, c);
        // A malformed sequence gives a negative code point and stops the scan, so invalid bytes at
        // an edge are kept.
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        begin = next;
    }
    std::int32_t end = length;
    while (end > begin) {
        std::int32_t previous = end;
        UChar32 c = 0;
        // U8_PREV steps back one code point without going below begin, so the two scans never
        // cross; "  ab " gives begin 2 and end 4.
        U8_PREV(bytes, begin, previous, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        end = previous;
    }
    return std::string(text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)));
}

}  // namespace

std::vector<InjectionRule> InjectionRuleCatalog::effectiveRules(const std::vector<InjectionRule>& custom,
                                                                const std::set<std::string>& disabledBuiltInIDs) {
    std::vector<InjectionRule> joined;
    for (const auto& rule : custom)
        if (rule.enabled) joined.push_back(rule);
    for (const auto& rule : BuiltInInjectionRules::all())
        if (!disabledBuiltInIDs.contains(rule.id)) joined.push_back(rule);
    // Built-ins are appended after user rules so the stable sort puts a user rule ahead of a
    // built-in of equal priority.
    return orderedByPriority(std::move(joined));
}

std::vector<InjectionRule> InjectionRuleCatalog::effectiveRules(const InjectionRuleStore& store) {
    return effectiveRules(store.customRules(), store.disabledBuiltInRuleIDs());
}

std::optional<InjectionRule> InjectionRuleCatalog::makeUserRule(const IMEContext& context,
                                                                const std::optional<std::string>& name,
                                                                InjectionProfilePreset preset) {
    // No rule without a program, since the rule's only pattern is the program identifier itself.
    if (!context.program || context.program->empty()) return std::nullopt;

    InjectionRule rule;
    // Trimming comes first, so a name of only white space falls through to the window title.
    if (auto given = name ? trimmed(*name) : std::string(); !given.empty()) {
        rule.name = std::move(given);
    } else if (context.windowTitle && !context.windowTitle->empty()) {
        rule.name = *context.windowTitle;
    } else {
        rule.name = *context.program;
    }
    rule.id = std::string(userRuleIDPrefix) + platform::Uuid::random().string();
    // Stored as given; matchesProgram compares it exactly unless it is "*" or ends in ".*".
    rule.programPatterns = {*context.program};
    rule.titleMatchMode = RuleMatchMode::contains;
    rule.axMatchMode = RuleMatchMode::regex;
    // Every rule made here gets the same priority, so among them order comes from the stored list.
    rule.priority = kUserRulePriority;
    rule.profile = profile(preset);
    rule.enabled = true;
    return rule;
}

}  // namespace zentrel::typing
