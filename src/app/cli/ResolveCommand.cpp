// zentrel-cli resolve: which typing rule applies to a described program and
// field, from the stored rule settings, and how typed text is delivered
// there. It only reads: the settings are a scratch copy of the stored suite.

#include "app/cli/CliCommand.hpp"
#include "platform/settings/JsonFileDefaultsStore.hpp"
#include "platform/settings/MemoryDefaultsStore.hpp"
#include "platform/text/Localization.hpp"
#include "typing/integration/DefaultsInjectionRuleStore.hpp"
#include "typing/integration/InjectionRuleCatalog.hpp"
#include "typing/integration/InjectionRuleEngine.hpp"

#include <nlohmann/json.hpp>

#include <iostream>

namespace zentrel::cli {
namespace {

using platform::localized;
using platform::localizedFormat;

// Each option under its name and the name earlier versions took.
struct ContextOption {
    // The option's current spelling, which wins when both are given.
    std::string_view name;
    // Still accepted, and read only when the current name is absent.
    std::string_view earlierName;
};
constexpr ContextOption kApp{"--app", "--bundle"};
constexpr ContextOption kFieldRole{"--field-role", "--ax-role"};
constexpr ContextOption kFieldName{"--field-name", "--ax-description"};
constexpr ContextOption kFieldId{"--field-id", "--ax-identifier"};
constexpr ContextOption kWebClasses{"--web-classes", "--dom-class"};
constexpr ContextOption kPassword{"--password", "--secure"};

// With `--app X --bundle Y` the result is X; with only `--bundle Y` it is Y; with neither it is
// empty.
std::optional<std::string> value(const Arguments& arguments, const ContextOption& option) {
    auto given = arguments.option(option.name);
    return given ? given : arguments.option(option.earlierName);
}

// Every field left unset when neither of its names is given; the window title has no earlier name.
typing::IMEContext contextFrom(const Arguments& arguments) {
    typing::IMEContext context;
    context.program = value(arguments, kApp);
    context.windowTitle = arguments.option("--title");
    // The password flag counts under either name.
    context.isSecureInput = arguments.flag(kPassword.name) || arguments.flag(kPassword.earlierName);
    context.focusedRole = value(arguments, kFieldRole);
    context.focusedDescription = value(arguments, kFieldName);
    context.focusedIdentifier = value(arguments, kFieldId);
    context.focusedDOMClassList = value(arguments, kWebClasses);
    return context;
}

// Returns the untranslated text, marked by N_ for extraction; the caller localizes it.
const char* deliveryText(typing::InjectionDeliveryMode mode) {
    switch (mode) {
    case typing::InjectionDeliveryMode::cgEvent: return N_("typed as key presses");
    case typing::InjectionDeliveryMode::axDirect: return N_("written into the field through the accessibility bus");
    case typing::InjectionDeliveryMode::paste: return N_("pasted through the clipboard");
    case typing::InjectionDeliveryMode::selection: return N_("typed over a selection of the old word");
    }
    // Reached only for a mode value outside the four cases.
    return "";
}

// The profile in the words of this desktop, one line a setting.
void printProfile(const typing::InjectionProfile& profile) {
    // A disabled policy prints this one line and none of the delivery, character or pause lines.
    if (profile.policy == typing::InputPolicy::disable) {
        std::cout << localized("typing: off; keys reach the program as typed") << "\n";
        return;
    }
    std::cout << localized("typing: on") << "\n"
              << localizedFormat("delivery: %@", {localized(deliveryText(profile.deliveryMode))}) << "\n"
              << localizedFormat("characters: %@", {localized(profile.textMode == typing::TextSendingMode::chunked
                                                                   ? N_("the whole word at once")
                                                                   : N_("one at a time"))})
              << "\n";
    const auto& delays = profile.delays;
    // Delays are stored in microseconds and shown as whole milliseconds by integer division: 2500
    // µs prints 2, and anything under 1000 µs prints 0.
    std::cout << localizedFormat("pauses: %@ ms after each erased character, %@ ms before the new text, %@ ms after each character",
                                 {std::to_string(delays.backspaceMicros / 1000), std::to_string(delays.waitMicros / 1000),
                                  std::to_string(delays.characterMicros / 1000)})
              << "\n";
    // This line appears only when the prefix is set.
    if (profile.emptyCharPrefix) std::cout << localized("a narrow no-break space goes before the erasing keys") << "\n";
}

int runResolve(const Arguments& arguments) {
    const auto layout = hostLayout(arguments);
    // The stored settings are copied into memory so that resolving never writes to the suite's
    // file.
    auto defaults = platform::MemoryDefaultsStore::copyOf(
        platform::JsonFileDefaultsStore(layout.defaultsFile(platform::kStandardSuite)));
    const typing::DefaultsInjectionRuleStore store(defaults);
    // The engine takes the effective rules from the store and whether the rule engine is enabled
    // there.
    typing::InjectionRuleEngine engine(typing::InjectionRuleCatalog::effectiveRules(store), store.isRuleEngineEnabled());

    const auto resolution = engine.resolve(contextFrom(arguments));
    // With `--json`, "rule" is null when no rule matched; the ordered JSON keeps "rule" before
    // "profile".
    if (arguments.flag("--json")) {
        // The rule's id and its profile as the settings store them.
        nlohmann::ordered_json json = {{"rule", resolution.matchedRuleID ? nlohmann::ordered_json(*resolution.matchedRuleID)
                                                                         : nlohmann::ordered_json()},
                                       {"profile", typing::encodeProfile(resolution.profile)}};
        std::cout << json.dump(2) << "\n";
        return 0;
    }
    // A matched rule's name is passed through localization; with no match "(none)" is shown.
    std::cout << localizedFormat("rule: %@", {resolution.matchedRuleName ? localized(*resolution.matchedRuleName)
                                                                          : localized("(none)")})
              << "\n";
    // The profile is printed whether or not a rule matched.
    printProfile(resolution.profile);
    return 0;
}

// Both names of every valued option are registered as text options, so either spelling parses.
std::vector<CliOption> resolveOptions() {
    std::vector<CliOption> options{{"--title", ValueKind::text}, {"--json"}};
    for (const auto* option : {&kApp, &kFieldRole, &kFieldName, &kFieldId, &kWebClasses}) {
        options.push_back({option->name, ValueKind::text});
        options.push_back({option->earlierName, ValueKind::text});
    }
    // The password option takes no value under either name.
    options.push_back({kPassword.name});
    options.push_back({kPassword.earlierName});
    // Host options, not host-table options: resolve offers `--home` but not `--system-root`.
    return withHostOptions(std::move(options));
}

// The command registers itself through this namespace-level object's construction.
CliCommandRegistration resolve{
    {.name = "resolve",
     .usage = N_("resolve [--home DIR] [--app NAME] [--title TEXT] [--password] [--field-role ROLE] [--field-name TEXT] "
              "[--field-id ID] [--web-classes CLASSES] [--json]"),
     .summary = N_("Print the typing rule for the described program and field, and how typed text is delivered there "
                   "(reads only)"),
     .options = resolveOptions(),
     .run = runResolve}};

}  // namespace
}  // namespace zentrel::cli
