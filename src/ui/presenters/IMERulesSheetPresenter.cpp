/*
 * Feeds the injection-rules sheet from the typing manager. state() takes a snapshot of the user's
 * custom rules, of the toggleable built-in rules with their on flags, and of the program of the
 * last other-app context. observe() watches the three manager values that state() reads and calls
 * back on any change, so the sheet can rebuild from state(). add, remove and setBuiltInRule write
 * back to the manager, and add and remove save the custom rule list after changing it.
 */
#include "ui/presenters/IMERulesSheetPresenter.hpp"

#include "platform/text/Localization.hpp"
#include "typing/integration/InjectionRuleCatalog.hpp"

namespace zentrel::ui {

std::string_view deliveryModeText(typing::InjectionDeliveryMode mode) {
    switch (mode) {
    case typing::InjectionDeliveryMode::cgEvent: return N_("CGEvent");
    case typing::InjectionDeliveryMode::axDirect: return N_("AX Direct");
    case typing::InjectionDeliveryMode::paste: return N_("Clipboard paste");
    case typing::InjectionDeliveryMode::selection: return N_("Selection + type");
    }
    // Reached only for a mode value outside the four listed, which gives an empty label.
    return {};
}

RulesSheetState IMERulesSheetPresenter::state() const {
    RulesSheetState s;
    for (const auto& rule : manager_.customInjectionRules()) {
        s.userRules.push_back(
            {rule.id, rule.name,
             rule.programPatterns.empty() ? std::nullopt : std::optional(rule.programPatterns.front()),
             platform::localized(deliveryModeText(rule.profile.deliveryMode))});
    }
    const auto& disabled = manager_.disabledBuiltInRuleIDs();
    for (const auto& rule : typing::VietIMEManager::toggleableBuiltInRules()) {
        s.builtInRules.push_back({rule.id, platform::localized(rule.name),
                                  platform::localized(deliveryModeText(rule.profile.deliveryMode)),
                                  !disabled.contains(rule.id)});
    }
    if (const auto& context = manager_.lastOtherAppContext()) s.targetApplication = context->program;
    return s;
}

platform::Subscription IMERulesSheetPresenter::observe(std::function<void()> changed) {
    // The subscriptions live in a vector shared with the returned handle; clearing it through the
    // handle ends all three observations together.
    auto subscriptions = std::make_shared<std::vector<platform::Subscription>>();
    // The changed value is dropped, because the caller reads state() again.
    const auto any = [changed](const auto&) { changed(); };
    subscriptions->push_back(manager_.customInjectionRules.observe(any));
    subscriptions->push_back(manager_.disabledBuiltInRuleIDs.observe(any));
    subscriptions->push_back(manager_.lastOtherAppContext.observe(any));
    return platform::Subscription([subscriptions] { subscriptions->clear(); });
}

void IMERulesSheetPresenter::add() {
    const auto name = newRuleName.empty() ? std::nullopt : std::optional(newRuleName);
    // The typed name is cleared before the checks, so it is discarded even when no rule is added.
    newRuleName.clear();
    const auto& context = manager_.lastOtherAppContext();
    // A user rule is built from the last other app seen; with no such app, nothing is added.
    if (!context) return;
    auto rule = typing::InjectionRuleCatalog::makeUserRule(*context, name, newRulePreset);
    // makeUserRule can decline to build a rule, and then the list stays unchanged and nothing is
    // saved.
    if (!rule) return;
    manager_.customInjectionRules.modify([&](std::vector<typing::InjectionRule>& rules) { rules.push_back(*rule); });
    // Saved after the in-memory change so that the stored list matches it.
    manager_.persistInjectionRules();
}

void IMERulesSheetPresenter::remove(const std::string& ruleID) {
    manager_.customInjectionRules.modify(
        [&](std::vector<typing::InjectionRule>& rules) { std::erase_if(rules, [&](const auto& r) { return r.id == ruleID; }); });
    manager_.persistInjectionRules();
}

void IMERulesSheetPresenter::setBuiltInRule(const std::string& ruleID, bool enabled) {
    manager_.setBuiltInRule(ruleID, enabled);
}

}  // namespace zentrel::ui
