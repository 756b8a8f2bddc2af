/*
 * Builds the scan view model a command drives, with settings either backed by the home's files or
 * held in a memory copy of them that is never written back. The constructor makes both settings
 * stores first, then either attaches the clean ledger with a journal restorer or uses a read-only
 * restorer, then creates the shared state, preferences, notifications and view model in turn, each
 * taking the ones before it. `TappedEngine` passes every clean through and lets the setup's
 * optional hooks see each progress event and the final result. `waitUntilIdle` pumps the scan's
 * loop until neither a scan nor a clean is running.
 */
#include "app/cli/ScanViewModelSetup.hpp"

#include "platform/settings/JsonFileDefaultsStore.hpp"
#include "platform/settings/MemoryDefaultsStore.hpp"
#include "platform/text/Localization.hpp"

#include <iostream>
#include <sstream>

namespace zentrel::cli {
namespace {

// Writable gives a store on the file itself; otherwise the file's current contents are copied into
// memory, so any changes the view model makes vanish when the command exits.
std::unique_ptr<platform::DefaultsStore> settingsStore(const std::filesystem::path& file, bool writable) {
    if (writable) return std::make_unique<platform::JsonFileDefaultsStore>(file);
    return std::make_unique<platform::MemoryDefaultsStore>(
        platform::MemoryDefaultsStore::copyOf(platform::JsonFileDefaultsStore(file)));
}

}  // namespace

ScanViewModelSetup::ScanViewModelSetup(ScanSetup& scan, const platform::HostLayout& layout, bool writeSettings)
    : scan_(scan),
      standard_(settingsStore(layout.defaultsFile(platform::kStandardSuite), writeSettings)),
      suite_(settingsStore(layout.defaultsFile(platform::kAppGroupSuite), writeSettings)),
      engine_(scan.engine, *this) {
    // Only a command that may write settings gets the ledger and a restorer working on the sweep
    // journal; otherwise nothing is restored.
    if (writeSettings) {
        // A clean here keeps a ledger as the window's does, so that one cut short reaches the history at the next
        // start.
        scan.engine.setCleanLedger(scan.ledger);
        restorer_ = std::make_unique<viewmodels::JournalSweepRestorer>(scan.journal, scan.clipboard, scan.pool, scan.loop);
    } else {
        restorer_ = std::make_unique<ReadOnlyRestorer>();
    }
    // Standard output is pointed at a discarded buffer only while the shared state is constructed,
    // then restored, so none of its output mixes with the command's.
    std::ostringstream silenced;  // the shared state may report on standard output
    auto* previous = std::cout.rdbuf(silenced.rdbuf());
    shared_ = std::make_unique<model::SharedEcosystemState>(suite_.get(), *standard_);
    std::cout.rdbuf(previous);
    // Dates and summaries in the language of the texts, as the window writes them.
    const auto language = platform::Localization::shared().language();
    // Created after `shared_` because it takes the shared state.
    prefs_ = std::make_unique<model::UserPreferences>(*standard_, platform::SystemClock::shared(), *shared_, language);
    notifications_ = std::make_unique<services::NotificationManager>(*standard_, silent_, scan.loop);
    viewModel_ = std::make_unique<viewmodels::ScanViewModel>(viewmodels::ScanViewModelServices{
        engine_, *restorer_, *prefs_, *shared_, *notifications_, widgets_, platform::SystemClock::shared(), language});
}

// Each progress event reaches the setup's `cleanProgress` hook first, then the caller's handler;
// the result goes to `cleanResult` first, then to `done`. Either side may be empty and is then
// skipped.
void ScanViewModelSetup::TappedEngine::cleanItems(Items items, engine::CleaningProgressHandler progress,
                                                  std::function<void(engine::DeleteResult)> done) {
    CleanerEngineScanEngine::cleanItems(
        std::move(items),
        [this, progress = std::move(progress)](const model::CleaningProgressEvent& event) {
            if (setup_.cleanProgress) setup_.cleanProgress(event);
            if (progress) progress(event);
        },
        [this, done = std::move(done)](engine::DeleteResult result) {
            if (setup_.cleanResult) setup_.cleanResult(result);
            if (done) done(std::move(result));
        });
}

void ScanViewModelSetup::waitUntilIdle() {
    // Both conditions are needed: returning when only the scan had stopped would leave a running
    // clean unfinished.
    scan_.loop.runUntil([this] { return !viewModel_->isScanRunning() && !viewModel_->isCleaning(); });
}

}  // namespace zentrel::cli
