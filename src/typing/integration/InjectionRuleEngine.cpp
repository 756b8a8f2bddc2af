/*
 * Picks the injection profile for a typing context by walking priority-ordered rules under one
 * mutex, keeping the answer for the most recent context. updateRules and setEnabled replace state
 * and drop the kept context, so the next resolve evaluates again; resolve evaluates only when the
 * context differs. A rule matches when its program, title and all four accessibility patterns each
 * match, checked in that order.
 */
#include "typing/integration/InjectionRuleEngine.hpp"

#include "typing/integration/BuiltInInjectionRules.hpp"
#include "typing/integration/CaseInsensitiveText.hpp"
#include "typing/integration/RegexPatternCache.hpp"

namespace zentrel::typing {

namespace {

ResolvedInjection answer(const InjectionProfile& profile, std::string_view id, std::string_view name) {
    return {profile, std::string(id), std::string(name)};
}

ResolvedInjection answer(const InjectionRule& rule) { return answer(rule.profile, rule.id, rule.name); }

bool programPatternMatches(std::string_view pattern, std::string_view identifier) {
    if (pattern == "*") return true;
    // A trailing ".*" is a plain prefix test, not a regex: "org.gnome.*" matches
    // "org.gnome.Terminal" and "org.gnome." but not "org.gnome".
    if (pattern.size() >= 2 && pattern.ends_with(".*"))
        return identifier.starts_with(pattern.substr(0, pattern.size() - 2));
    return pattern == identifier;
}

}  // namespace

InjectionRuleEngine::InjectionRuleEngine(std::vector<InjectionRule> rules, bool isEnabled)
    : rules_(orderedByPriority(std::move(rules))), isEnabled_(isEnabled) {}

void InjectionRuleEngine::updateRules(std::vector<InjectionRule> rules) {
    // Sorting happens before taking the lock so other threads are not held up by it.
    auto ordered = orderedByPriority(std::move(rules));
    std::lock_guard lock(lock_);
    rules_ = std::move(ordered);
    // The kept answer came from the old rules; clearing the context forces the next resolve to
    // evaluate, though currentResolution returns the old answer until then.
    cachedContext_.reset();
}

void InjectionRuleEngine::setEnabled(bool enabled) {
    std::lock_guard lock(lock_);
    isEnabled_ = enabled;
    cachedContext_.reset();
}

ResolvedInjection InjectionRuleEngine::resolve(const IMEContext& context) {
    std::lock_guard lock(lock_);
    // IMEContext equality decides reuse, so any changed field, such as the title or focused role,
    // evaluates again.
    if (cachedContext_ && *cachedContext_ == context) return cachedResolution_;
    cachedResolution_ = evaluate(context);
    cachedContext_ = context;
    return cachedResolution_;
}

// resolve already stores the answer that currentResolution returns, so this only forwards to it.
ResolvedInjection InjectionRuleEngine::syncContext(const IMEContext& context) { return resolve(context); }

ResolvedInjection InjectionRuleEngine::currentResolution() const {
    std::lock_guard lock(lock_);
    return cachedResolution_;
}

std::vector<InjectionRule> InjectionRuleEngine::rules() const {
    std::lock_guard lock(lock_);
    return rules_;
}

bool InjectionRuleEngine::isEnabled() const {
    std::lock_guard lock(lock_);
    return isEnabled_;
}

ResolvedInjection InjectionRuleEngine::evaluate(const IMEContext& context) const {
    // Checked before the on/off switch: typing into a password field must
    // never rewrite keys, whatever the user did with the rules.
    if (context.isSecureInput) return answer(BuiltInInjectionRules::secureInput());
    // The switched-off answer uses the default profile under its own id, so callers can tell it
    // apart from no match.
    if (!isEnabled_) return answer(InjectionProfile::defaultProfile, disabledRuleID, disabledRuleName);
    for (const auto& rule : rules_) {
        // The secure-input rule takes effect only through the isSecureInput check above, never by
        // matching its patterns.
        if (!rule.enabled || rule.id == BuiltInInjectionRules::secureInputID) continue;
        if (matches(rule, context)) return answer(rule);
    }
    return answer(InjectionProfile::defaultProfile, fallbackRuleID, fallbackRuleName);
}

bool InjectionRuleEngine::matchesProgram(const std::optional<std::string>& program,
                                         const std::vector<std::string>& patterns) {
    // An empty list matches even when the context has no program.
    if (patterns.empty()) return true;
    if (!program || program->empty()) return false;
    for (const auto& pattern : patterns)
        if (programPatternMatches(pattern, *program)) return true;
    return false;
}

bool InjectionRuleEngine::matchesField(const std::optional<std::string>& value,
                                       const std::optional<std::string>& pattern, RuleMatchMode mode) {
    if (!pattern || pattern->empty()) return true;
    // A missing value fails only once a real pattern is set: title pattern "Mail" against no title
    // fails.
    if (!value || value->empty()) return false;
    switch (mode) {
    case RuleMatchMode::contains: return containsIgnoringCase(*value, *pattern);
    case RuleMatchMode::prefix: return hasPrefixIgnoringCase(*value, *pattern);
    case RuleMatchMode::suffix: return hasSuffixIgnoringCase(*value, *pattern);
    case RuleMatchMode::exact: return equalsIgnoringCase(*value, *pattern);
    case RuleMatchMode::regex: return RegexPatternCache::shared().matchesAnywhere(*pattern, *value);
    }
    // Reached only for a mode value outside the enumerators.
    return false;
}

bool InjectionRuleEngine::matchesTitle(const std::optional<std::string>& windowTitle,
                                       const std::optional<std::string>& pattern, RuleMatchMode mode) {
    return matchesField(windowTitle, pattern, mode);
}

bool InjectionRuleEngine::matchesAX(const InjectionRule& rule, const IMEContext& context) {
    // All four fields share axMatchMode; && stops at the first failing field, so later patterns
    // are not tried.
    return matchesField(context.focusedRole, rule.axRolePattern, rule.axMatchMode) &&
           matchesField(context.focusedDescription, rule.axDescriptionPattern, rule.axMatchMode) &&
           matchesField(context.focusedIdentifier, rule.axIdentifierPattern, rule.axMatchMode) &&
           matchesField(context.focusedDOMClassList, rule.axDOMClassPattern, rule.axMatchMode);
}

bool InjectionRuleEngine::matches(const InjectionRule& rule, const IMEContext& context) {
    return matchesProgram(context.program, rule.programPatterns) &&
           matchesTitle(context.windowTitle, rule.titlePattern, rule.titleMatchMode) && matchesAX(rule, context);
}

}  // namespace zentrel::typing
