/*
 * Turns category names into categories for the commands and lists the categories each platform
 * offers, taken from the engine's scanners. An unknown name becomes a UsageError that lists the
 * names on offer. While the program starts, a static initializer installs the help's category
 * line, so the help only names categories in programs that link this file.
 */
#include "app/cli/CliCategories.hpp"

#include "app/cli/CliCommand.hpp"
#include "app/cli/TerminalText.hpp"
#include "engine/AllCategoryScanners.hpp"
#include "model/CategoryNames.hpp"
#include "platform/text/Localization.hpp"

namespace zentrel::cli {

model::CategoryType categoryNamed(std::string_view name, const std::vector<model::CategoryType>& offered) {
    // A name found among `offered` is returned; otherwise the error repeats the name, escaped for
    // stderr.
    if (const auto category = model::categoryNamed(name, offered)) return *category;
    throw UsageError(platform::localizedFormat("no category is named \"%@\"; the categories are: %@",
                                               {terminalText(name, Stream::error), categoryNames(offered)}));
}

std::string categoryNames(const std::vector<model::CategoryType>& categories) { return model::categoryNameList(categories); }

std::vector<model::CategoryType> categoriesOf(platform::HostPlatform platform) { return engine::categoriesWithPlaces(platform); }

// layoutPlatform takes `--layout`, or this platform without it, and throws UsageError for an
// unknown layout.
std::vector<model::CategoryType> categoriesOf(const Arguments& arguments) { return categoriesOf(layoutPlatform(arguments)); }

namespace {

// The help names this desktop's categories.
const bool kCategoryLineKnown = [] {
    // The line is built each time the help asks for it, from the current host's categories.
    categoryLineSource() = [] {
        return platform::localizedFormat("Category names, in any case: %@",
                                         {categoryNames(categoriesOf(platform::currentHostPlatform()))});
    };
    // The bool exists only to run the assignment during static initialization.
    return true;
}();

}  // namespace
}  // namespace zentrel::cli
