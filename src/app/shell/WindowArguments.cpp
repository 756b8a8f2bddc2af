/*
 * Turns the window program's command-line arguments into a parsed request or a localized problem
 * message, and writes its usage text. Arguments are read from left to right, and each option takes
 * the next argument as its value. The request is then checked as a whole against the known intents
 * and against the categories the chosen layout offers. A valid category is stored as its case
 * name, so the running instance understands it whatever its language.
 */
#include "app/shell/WindowArguments.hpp"

#include "engine/AllCategoryScanners.hpp"
#include "model/CategoryNames.hpp"
#include "platform/text/Localization.hpp"
#include "viewmodels/AppIntents.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace zentrel::app {

namespace {

using platform::localized;
using platform::localizedFormat;

// Options the toolkit reads for itself; each is accepted here with its value and then ignored.
constexpr std::array<std::string_view, 3> kToolkitOptions = {"-platform", "-display", "-style"};

}  // namespace

std::variant<WindowArguments, WindowArgumentsProblem> parseWindowArguments(std::span<const std::string> arguments) {
    WindowArguments parsed;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Help and version return as soon as they are met, but the arguments before them have
        // already been checked, so `--bogus --help` is a problem while `--intent X --help` prints
        // help.
        if (argument == "--help" || argument == "-h") return WindowArguments{.action = WindowArguments::Action::help};
        if (argument == "--version") return WindowArguments{.action = WindowArguments::Action::version};
        const bool takesValue = argument == "--intent" || argument == "--category" || argument == "--layout" ||
                                std::ranges::find(kToolkitOptions, argument) != kToolkitOptions.end();
        if (!takesValue) return WindowArgumentsProblem{localizedFormat("unknown argument \"%@\"", {argument})};
        // An option given as the last argument has no value: `zentrel --intent` fails here.
        if (i + 1 == arguments.size()) return WindowArgumentsProblem{localizedFormat("%@ needs a value", {argument})};
        // The value is taken even if it looks like an option, so `--intent --help` makes "--help"
        // the intent name.
        const std::string& value = arguments[++i];
        if (argument == "--intent" || argument == "--category") {
            if (value.empty()) return WindowArgumentsProblem{localizedFormat("empty value for %@", {argument})};
            auto& slot = argument == "--intent" ? parsed.request.intent : parsed.request.category;
            // A repeated --intent or --category is refused; --layout and the toolkit options may
            // repeat, and the last layout given wins.
            if (slot) return WindowArgumentsProblem{localizedFormat("%@ is given twice", {argument})};
            slot = value;
        } else if (argument == "--layout") {
            const auto named = platform::hostPlatformNamed(value);
            if (!named) return WindowArgumentsProblem{localized("--layout is linux or macos")};
            parsed.layout = *named;
        }
    }
    auto& request = parsed.request;
    // A category needs the Scan Category intent. This is checked before the intent itself, so
    // `--intent Foo --category X` reports the category rule.
    if (request.category && request.intent != viewmodels::ScanCategoryIntent::title)
        return WindowArgumentsProblem{localized("--category goes with --intent \"Scan Category\"")};
    constexpr std::array<std::string_view, 3> kIntents = {viewmodels::SmartCleanupIntent::title,
                                                          viewmodels::FreeUpSpaceIntent::title,
                                                          viewmodels::ScanCategoryIntent::title};
    if (request.intent && std::ranges::find(kIntents, *request.intent) == kIntents.end())
        return WindowArgumentsProblem{localizedFormat("unknown intent \"%@\"", {*request.intent})};
    if (request.category) {
        // Categories are looked up among those with places in the chosen layout; the check runs
        // after the loop, so --layout may come before or after --category.
        const auto offered = engine::categoriesWithPlaces(parsed.layout);
        const auto choice = viewmodels::scanCategoryChoiceNamed(*request.category, offered);
        if (!choice)
            return WindowArgumentsProblem{localizedFormat("no category is named \"%@\"; the categories are: %@",
                                                          {*request.category, model::categoryNameList(offered)})};
        // The running window reads the case name, whatever its language.
        request.category = std::string(viewmodels::scanCategoryChoices()[static_cast<std::size_t>(*choice)].rawValue);
    }
    return parsed;
}

std::string windowUsage(bool withOptions) {
    std::string text = localized("usage: zentrel [--layout linux|macos] [--intent NAME [--category NAME]]");
    text += "\n       zentrel --help | --version\n";
    // Without options, the text ends after the two usage lines.
    if (!withOptions) return text;
    text += "\n" + localized("Opens the Zentrel window, or brings the running one forward.") + "\n\n";
    // N_ only marks the meanings for translation; each is translated as it is appended below.
    const std::array<std::pair<const char*, const char*>, 5> options{{
        {"--layout linux|macos", N_("which layout of folders holds the user's files; linux is the default")},
        {"--intent NAME", N_("hands an action to the window: \"Smart Cleanup\", \"Free Up Space\" or \"Scan Category\"")},
        {"--category NAME", N_("the category that \"Scan Category\" scans")},
        {"-h, --help", N_("prints this help")},
        {"--version", N_("prints the version")},
    }};
    for (const auto& [option, meaning] : options) text += "  " + std::string(option) + "\n      " + localized(meaning) + "\n";
    // The list shows the categories of the current host's layout, not those of a layout named with
    // --layout.
    const auto categories = engine::categoriesWithPlaces(platform::currentHostPlatform());
    text += localizedFormat("Category names, in any case: %@", {model::categoryNameList(categories)}) + "\n";
    return text;
}

}  // namespace zentrel::app
