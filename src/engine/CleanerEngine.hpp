#pragma once
// The one engine of the junk scan and clean: the full scan that runs the
// category scanners in a fixed order of phases and reports progress, the
// per-category entry for on-demand scans, and the per-scan size cache every
// scanner sizes its paths through. Its operations run one at a time on its
// own serial executor; progress and results come back on the main queue.
//
// Category scanners are registered by the code that builds them; a scanner
// not registered finds nothing.

#include "engine/ScanDateFormatter.hpp"
#include "engine/clean/CleanLedger.hpp"
#include "engine/clean/CleanRun.hpp"
#include "model/CleanItem.hpp"
#include "model/DuplicateGroup.hpp"
#include "model/PrivacyGroup.hpp"
#include "platform/concurrency/Executor.hpp"
#include "platform/concurrency/SerialExecutor.hpp"
#include "platform/files/FileSystem.hpp"
#include "scanners/duplicates/DuplicateScanner.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zentrel::engine {

// Every scanner of a phase; Mail has no category of its own.
enum class ScannerID {
    xcode,
    devTools,
    devProjects,
    appCaches,
    systemCaches,
    trashAndDownloads,
    iosBackups,
    largeFiles,
    mail,
    duplicates,
    privacy,
    startupItems,
    icloud,
};

class CleanerEngine final {
public:
    using Items = std::vector<model::CleanItem>;
    // Runs on the engine's executor.
    using ScannerOperation = std::function<Items(CleanerEngine&)>;
    // Called on the main thread with a fraction (0 to 1) and a message.
    using ProgressHandler = std::function<void(double, const std::string&)>;

    CleanerEngine(const platform::FileSystem& fileSystem, platform::Executor& pool, platform::MainQueue& main,
                  std::string language = "en");
    CleanerEngine(const CleanerEngine&) = delete;
    CleanerEngine& operator=(const CleanerEngine&) = delete;

    void setScanner(ScannerID id, ScannerOperation operation);
    // The categories this desktop has a place for, in category order (all
    // twelve unless set): the others are never scanned or reported.
    void setCategories(std::vector<model::CategoryType> categories);
    [[nodiscard]] const std::vector<model::CategoryType>& categories() const { return categories_; }
    [[nodiscard]] bool hasCategory(model::CategoryType category) const;

    // Runs the phases on the engine and hands their items, in phase order, to
    // `done` on the main thread.
    void scanCategories(bool includeUserContent, bool includeExtended, ProgressHandler progress,
                        std::function<void(Items)> done);
    // The same, run where the caller is (the engine's executor, or a test).
    [[nodiscard]] Items runFullScan(bool includeUserContent, bool includeExtended, const ProgressHandler& progress);

    // The category's scanner, run on the engine, without clearing the size cache.
    void scanCategory(model::CategoryType category, std::function<void(Items)> done);
    [[nodiscard]] static ScannerID scannerFor(model::CategoryType category);
    [[nodiscard]] Items runScanner(ScannerID id);

    using DeleteResult = engine::DeleteResult;
    // What clean runs change besides plain files; set before the first run.
    // It must outlive the engine's runs.
    void setCleanServices(CleanServices& services) { cleanServices_ = &services; }
    // Deletes the items one after another on the engine. Each item's start
    // and end reach `progress` on the main thread, in order, then the result
    // reaches `done` there. A failed item never ends the run.
    void cleanItems(Items items, CleaningProgressHandler progress, std::function<void(DeleteResult)> done);
    // Where clean runs note what they freed as they go; none keeps no ledger.
    // It must outlive the engine's runs.
    void setCleanLedger(CleanLedger& ledger) { cleanLedger_ = &ledger; }
    [[nodiscard]] CleanLedger* cleanLedger() { return cleanLedger_; }
    // The ledger an earlier run of the program left, of a clean the history
    // does not hold yet, read on the engine and handed to `done` on the main
    // thread (none when there is none). It stays until the history holds it.
    void readLedger(std::function<void(std::optional<LedgerEntry>)> done);
    // The history holds the clean that started at `startedAt` (the run just
    // finished, when none is given): its ledger goes at once, in the same step.
    void forgetLedger(std::optional<platform::Date> startedAt = std::nullopt);

    // "Scanning Xcode...", localized.
    [[nodiscard]] static std::string scanningLabel(model::CategoryType category);

    // The clean's place guard over `table`: from then on a path the clean
    // would refuse measures nothing and its item is left unticked.
    void setPlaceGuard(const platform::HostTable& table) { placeGuard_.emplace(fileSystem_, table); }
    // Why the clean would refuse to change the path; none when it may, or
    // when no guard is set.
    [[nodiscard]] std::optional<std::string> placeRefusal(const std::string& path, PlaceGuard::Use use) const;

    // Sizes through the per-scan cache; on the engine only. A path the clean
    // would refuse to remove is not measured: it frees nothing.
    [[nodiscard]] std::int64_t cachedSize(const std::string& path);
    // What a file or a folder takes on disk (`du -s`), which is what removing
    // it frees (FileSystem::allocatedSize).
    [[nodiscard]] std::int64_t allocatedSizeOfPath(const std::string& path) const;
    // What removing one file frees: its allocated blocks, so a sparse file
    // counts the little it holds and a file of a few bytes a whole block.
    [[nodiscard]] static std::int64_t fileBytes(const platform::FileAttributes& attributes);
    // What removing the entries together frees (FileSystem::reclaimedBy).
    [[nodiscard]] platform::ReclaimedSpace reclaimedBy(const std::vector<std::string>& paths) const {
        return fileSystem_.reclaimedBy(paths, &pool_);
    }
    // A file with several names (hard links) counts once, on its first item,
    // and only when the items list all its names (ReclaimedSpace). Its other
    // items list 0.
    [[nodiscard]] Items countFilesOnce(Items items) const;
    [[nodiscard]] std::size_t cachedSizeCount() const { return sizeCache_.size(); }
    // Before a category is scanned again, so its folders are measured anew.
    void clearSizeCache() {
        sizeCache_.clear();
        sizesAtMost_.clear();
    }

    [[nodiscard]] const platform::FileSystem& fileSystem() const { return fileSystem_; }
    // Whether the entry is a symbolic link: scanners never offer one, since
    // what it points to may lie anywhere.
    [[nodiscard]] bool isSymbolicLink(const std::string& path) const {
        auto attributes = fileSystem_.attributes(path);
        return attributes && attributes->type == platform::FileType::symbolicLink;
    }
    [[nodiscard]] platform::SerialExecutor& executor() { return executor_; }
    // The task pool under the engine's executor: scanners spread file work over it.
    [[nodiscard]] platform::Executor& pool() { return pool_; }
    [[nodiscard]] platform::MainQueue& mainQueue() { return main_; }
    [[nodiscard]] const ScanDateFormatter& scanDateFormatter() const { return scanDateFormatter_; }

    // The groups of the last duplicates and privacy phases.
    std::vector<model::DuplicateGroup> cachedDuplicateGroups;
    std::vector<model::PrivacyGroup> cachedPrivacyGroups;
    // Where the last duplicates phase stopped at its candidate limit, if it
    // did; read from any thread.
    [[nodiscard]] std::optional<scanners::CandidateLimitStop> duplicateWalkStop() const;
    // The pictures and videos the last duplicates phase skipped, by reason.
    [[nodiscard]] scanners::MediaSkipCounts duplicateMediaSkipped() const;
    // The sizes whose files the last duplicates phase did not all compare.
    [[nodiscard]] std::vector<scanners::CappedSizeGroup> duplicateCappedSizes() const;
    void setDuplicateWalkStop(std::optional<scanners::CandidateLimitStop> stop, scanners::MediaSkipCounts mediaSkipped = {},
                              std::vector<scanners::CappedSizeGroup> cappedSizes = {});

private:
    mutable std::mutex duplicateWalkStopMutex_;
    std::optional<scanners::CandidateLimitStop> duplicateWalkStop_;
    scanners::MediaSkipCounts duplicateMediaSkipped_;
    std::vector<scanners::CappedSizeGroup> duplicateCappedSizes_;
    const platform::FileSystem& fileSystem_;
    platform::Executor& pool_;
    platform::SerialExecutor executor_;
    platform::MainQueue& main_;
    std::map<std::string, std::int64_t> sizeCache_;
    // The cached sizes that are the most their paths free (ReclaimedSpace::exact).
    std::set<std::string> sizesAtMost_;
    ScanDateFormatter scanDateFormatter_;
    std::array<ScannerOperation, 13> scanners_;
    std::vector<model::CategoryType> categories_{model::kAllCategories.begin(), model::kAllCategories.end()};
    CleanServices* cleanServices_ = nullptr;
    CleanLedger* cleanLedger_ = nullptr;
    std::optional<PlaceGuard> placeGuard_;
};

}  // namespace zentrel::engine
