/*
 * Builds a command's scanning engine with its cleaning services, and runs scans to completion by
 * pumping its own main loop. The constructor wires the sweep journal to a place guard, the clean
 * ledger beside the standard settings file, and the cookie store into the clean services, then
 * registers every category scanner. `fullScan` and `categoryScan` each start an asynchronous scan
 * whose completion callback fills a local optional, then run the loop until that optional holds
 * the items.
 */
#include "app/cli/ScanSetup.hpp"

#include "engine/AllCategoryScanners.hpp"
#include "engine/clean/PlaceGuard.hpp"
#include "platform/settings/JsonFileDefaultsStore.hpp"

#include <iostream>
#include <optional>

namespace zentrel::cli {

// Members are built in their declaration order, not the order written here, so `fileSystem`,
// declared before `journal`, is already bound when the guard below captures it.
ScanSetup::ScanSetup(const platform::HostLayout& layout, const platform::HostTable& table)
    : journal(scanners::SweepJournal::placesFor(table),
              [guard = engine::PlaceGuard(fileSystem, table)](const std::string& path) {
                  // The journal asks this lambda about a path before removing an entry there; the
                  // guard's refusal, if it gives one, is what the journal receives.
                  return guard.refusalOfPlace(path, engine::PlaceGuard::Use::removeEntry);
              }),
      ledger(engine::CleanLedger::fileBeside(layout.defaultsFile(platform::kStandardSuite))),
      cookieStore(fileSystem, table),
      cleanServices{fileSystem, journal, cookieStore, clipboard, icloud, platform::SystemClock::shared(), table} {
    // The clean services are set on the engine before the scanners are registered.
    engine.setCleanServices(cleanServices);
    platform::JsonFileDefaultsStore defaults(layout.defaultsFile(platform::kStandardSuite));
    // Privacy options are read once, here; the lambda below returns this same snapshot for every
    // scan, so settings changed later are not seen by this engine.
    const auto privacy = scanners::PrivacyScanner::ScanOptions::stored(defaults);
    // A terminal has no clipboard of the desktop's to analyse.
    engine::registerAllCategoryScanners(engine, {table, platform::SystemClock::shared(), icloud,
                                                 [privacy] { return privacy; }, [] { return scanners::ClipboardInsight{}; }});
}

engine::CleanerEngine::Items ScanSetup::fullScan(bool quiet) {
    std::optional<engine::CleanerEngine::Items> result;
    // Progress fractions are truncated to whole percents: 0.456 prints "45% message".
    engine.scanCategories(true, true, [quiet](double fraction, const std::string& message) {
        if (!quiet) std::cerr << static_cast<int>(fraction * 100) << "% " << message << "\n";
    }, [&](engine::CleanerEngine::Items items) { result = std::move(items); });
    // Blocks until the completion callback has run; dereferencing `result` below relies on this.
    loop.runUntil([&] { return result.has_value(); });
    return std::move(*result);
}

engine::CleanerEngine::Items ScanSetup::categoryScan(model::CategoryType category) {
    std::optional<engine::CleanerEngine::Items> result;
    // Same pattern as `fullScan`, for one category and with no progress output.
    engine.scanCategory(category, [&](engine::CleanerEngine::Items items) { result = std::move(items); });
    loop.runUntil([&] { return result.has_value(); });
    return std::move(*result);
}

}  // namespace zentrel::cli
