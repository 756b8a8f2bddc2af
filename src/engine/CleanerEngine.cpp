/*
 * Drives scanning and hands cleaning off to a clean run. A full scan builds a list of phases,
 * drops those whose category is not selected, runs each phase's registered scanner on the executor
 * and posts progress to the main queue. It then claims paths across all items and adjusts
 * hard-linked files so that each is counted once. Size lookups are memoized in a cache that each
 * full scan clears. The duplicate-walk stop data is shared between threads under one mutex.
 */
#include "engine/CleanerEngine.hpp"

#include "engine/RemovableMeasure.hpp"
#include "model/PathClaims.hpp"
#include "platform/concurrency/Cancellation.hpp"
#include "platform/text/Localization.hpp"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zentrel::engine {

namespace {

using model::CategoryType;

// One step of a full scan: the localized progress text that is shown and the scanner that runs.
struct Phase {
    std::string message;
    ScannerID scanner;
};

// Unlocalized scanning labels, looked up by `scanningLabel`, which localizes them and returns an
// empty string for any category not listed.
constexpr std::pair<CategoryType, const char*> kLabels[] = {
    {CategoryType::xcode, "Scanning Xcode..."},
    {CategoryType::devTools, "Scanning Dev Tools..."},
    {CategoryType::devProjects, "Scanning Projects..."},
    {CategoryType::appCaches, "Scanning App Caches..."},
    {CategoryType::systemCaches, "Scanning System Caches..."},
    {CategoryType::trash, "Scanning Trash..."},
    {CategoryType::largeFiles, "Scanning Large Files..."},
    {CategoryType::iosBackups, "Scanning iOS Backups..."},
    {CategoryType::duplicates, "Scanning duplicates..."},
    {CategoryType::privacy, "Scanning privacy..."},
    {CategoryType::startup, "Scanning startup items..."},
    {CategoryType::icloud, "Scanning iCloud..."},
};

// Inverts `scannerFor` by trying every category. A scanner that no category maps to, such as the
// mail scanner, falls through to app caches.
CategoryType categoryOf(ScannerID id) {
    for (auto category : model::kAllCategories)
        if (CleanerEngine::scannerFor(category) == id) return category;
    return CategoryType::appCaches;  // Mail
}

}  // namespace

CleanerEngine::CleanerEngine(const platform::FileSystem& fileSystem, platform::Executor& pool,
                             platform::MainQueue& main, std::string language)
    : fileSystem_(fileSystem), pool_(pool), executor_(pool), main_(main), scanDateFormatter_(language) {}

std::optional<scanners::CandidateLimitStop> CleanerEngine::duplicateWalkStop() const {
    // The stop, skip counts and capped groups are written together under this one lock, so a
    // reader never sees values from two different walks; each getter returns a copy.
    const std::lock_guard lock(duplicateWalkStopMutex_);
    return duplicateWalkStop_;
}

scanners::MediaSkipCounts CleanerEngine::duplicateMediaSkipped() const {
    const std::lock_guard lock(duplicateWalkStopMutex_);
    return duplicateMediaSkipped_;
}

std::vector<scanners::CappedSizeGroup> CleanerEngine::duplicateCappedSizes() const {
    const std::lock_guard lock(duplicateWalkStopMutex_);
    return duplicateCappedSizes_;
}

void CleanerEngine::setDuplicateWalkStop(std::optional<scanners::CandidateLimitStop> stop, scanners::MediaSkipCounts mediaSkipped,
                                         std::vector<scanners::CappedSizeGroup> cappedSizes) {
    const std::lock_guard lock(duplicateWalkStopMutex_);
    duplicateWalkStop_ = std::move(stop);
    duplicateMediaSkipped_ = mediaSkipped;
    duplicateCappedSizes_ = std::move(cappedSizes);
}

void CleanerEngine::setScanner(ScannerID id, ScannerOperation operation) {
    // The operation slot is indexed by the enum's value, so `id` must lie within the scanner
    // table.
    scanners_[static_cast<std::size_t>(id)] = std::move(operation);
}

void CleanerEngine::setCategories(std::vector<CategoryType> categories) {
    // Sorting and removing duplicates keeps `categories_` ready for the binary search in
    // `hasCategory`. For example, {trash, xcode, trash} is stored as {xcode, trash} in enum order.
    std::ranges::sort(categories);
    categories.erase(std::unique(categories.begin(), categories.end()), categories.end());
    categories_ = std::move(categories);
}

bool CleanerEngine::hasCategory(CategoryType category) const {
    return std::ranges::binary_search(categories_, category);
}

CleanerEngine::Items CleanerEngine::runScanner(ScannerID id) {
    const auto& operation = scanners_[static_cast<std::size_t>(id)];
    // An id with no registered operation scans nothing rather than failing.
    auto items = operation ? operation(*this) : Items{};
    if (placeGuard_) measureAsRemovable(items, *placeGuard_);
    return items;
}

CleanerEngine::Items CleanerEngine::runFullScan(bool includeUserContent, bool includeExtended,
                                                const ProgressHandler& progress) {
    // Cached sizes from an earlier scan would be stale, so every full scan starts empty.
    clearSizeCache();
    std::vector<Phase> phases = {
        {platform::localized("Scanning Xcode..."), ScannerID::xcode},
        {platform::localized("Scanning Dev Tools..."), ScannerID::devTools},
        {platform::localized("Scanning App Caches..."), ScannerID::appCaches},
        {platform::localized("Scanning System Caches..."), ScannerID::systemCaches},
        {platform::localized("Scanning Trash..."), ScannerID::trashAndDownloads},
        {platform::localized("Scanning iOS Backups..."), ScannerID::iosBackups},
    };
    // User-content and extended phases come after the base six, and progress fractions follow this
    // order.
    if (includeUserContent) {
        phases.push_back({platform::localized("Scanning Projects..."), ScannerID::devProjects});
        phases.push_back({platform::localized("Scanning Large Files..."), ScannerID::largeFiles});
        phases.push_back({platform::localized("Scanning Mail..."), ScannerID::mail});
    }
    if (includeExtended) {
        phases.push_back({platform::localized("Scanning duplicates..."), ScannerID::duplicates});
        phases.push_back({platform::localized("Scanning privacy..."), ScannerID::privacy});
        phases.push_back({platform::localized("Scanning startup items..."), ScannerID::startupItems});
        phases.push_back({platform::localized("Scanning iCloud..."), ScannerID::icloud});
    }
    // Mail belongs with the app caches.
    std::erase_if(phases, [this](const Phase& phase) {
        // The mail scanner has no category of its own and is kept only when app caches are
        // selected.
        return !hasCategory(phase.scanner == ScannerID::mail ? CategoryType::appCaches : categoryOf(phase.scanner));
    });

    // Reports go to the main thread in phase order; the scan does not wait for them.
    auto report = [&](double fraction, std::string message) {
        // `progress` is copied into each posted task, so the tasks stay valid after this scan
        // returns.
        if (progress) main_.post([progress, fraction, message = std::move(message)] { progress(fraction, message); });
    };
    // Each phase reports its start fraction `position / total`. With 4 phases the reports are 0,
    // 0.25, 0.5 and 0.75, followed by 1.0 at the end.
    const double total = static_cast<double>(std::max<std::size_t>(phases.size(), 1));
    Items items;
    for (std::size_t position = 0; position < phases.size(); ++position) {
        // A quit leaves the phases not begun; the result is never shown.
        if (platform::cancellationRequested()) return items;
        report(static_cast<double>(position) / total, phases[position].message);
        auto found = runScanner(phases[position].scanner);
        items.insert(items.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    }
    report(1.0, platform::localized("Scan complete"));
    // Claiming comes before the hard-link pass, so that pass sees the final item list.
    return countFilesOnce(model::claimPaths(std::move(items)));
}

void CleanerEngine::scanCategories(bool includeUserContent, bool includeExtended, ProgressHandler progress,
                                   std::function<void(Items)> done) {
    // The scan runs on the executor, and `done` receives its items through `run` with the main
    // queue.
    executor_.run(
        main_,
        [this, includeUserContent, includeExtended, progress = std::move(progress)] {
            return runFullScan(includeUserContent, includeExtended, progress);
        },
        std::move(done));
}

ScannerID CleanerEngine::scannerFor(CategoryType category) {
    switch (category) {
    case CategoryType::xcode: return ScannerID::xcode;
    case CategoryType::devTools: return ScannerID::devTools;
    case CategoryType::devProjects: return ScannerID::devProjects;
    case CategoryType::appCaches: return ScannerID::appCaches;
    case CategoryType::systemCaches: return ScannerID::systemCaches;
    case CategoryType::trash: return ScannerID::trashAndDownloads;
    case CategoryType::largeFiles: return ScannerID::largeFiles;
    case CategoryType::iosBackups: return ScannerID::iosBackups;
    case CategoryType::duplicates: return ScannerID::duplicates;
    case CategoryType::privacy: return ScannerID::privacy;
    case CategoryType::startup: return ScannerID::startupItems;
    case CategoryType::icloud: return ScannerID::icloud;
    }
    // Reached only for a value outside the enum.
    return ScannerID::xcode;
}

void CleanerEngine::scanCategory(CategoryType category, std::function<void(Items)> done) {
    const auto id = scannerFor(category);
    // The category check is made on the calling thread before the work is queued. An unselected
    // category yields no items and runs no scanner.
    const bool scanned = hasCategory(category);
    executor_.run(main_, [this, id, scanned] { return scanned ? countFilesOnce(runScanner(id)) : Items{}; }, std::move(done));
}

void CleanerEngine::cleanItems(Items items, CleaningProgressHandler progress, std::function<void(DeleteResult)> done) {
    // Clean services must be set before any clean is requested.
    if (cleanServices_ == nullptr) throw std::logic_error("The engine cannot clean before its clean services are set.");
    startCleanRun(*this, *cleanServices_, std::move(items), std::move(progress), std::move(done));
}

void CleanerEngine::readLedger(std::function<void(std::optional<LedgerEntry>)> done) {
    executor_.run(
        main_, [this]() -> std::optional<LedgerEntry> { return cleanLedger_ ? cleanLedger_->read() : std::nullopt; },
        std::move(done));
}

void CleanerEngine::forgetLedger(std::optional<platform::Date> startedAt) {
    // Without a ledger this does nothing. Unlike `readLedger`, it runs on the calling thread.
    if (cleanLedger_ != nullptr) cleanLedger_->forget(startedAt);
}

std::string CleanerEngine::scanningLabel(CategoryType category) {
    for (const auto& [candidate, label] : kLabels)
        if (candidate == category) return platform::localized(label);
    return {};
}

std::optional<std::string> CleanerEngine::placeRefusal(const std::string& path, PlaceGuard::Use use) const {
    // Without a place guard no path is refused.
    return placeGuard_ ? placeGuard_->refusalOfPlace(path, use) : std::nullopt;
}

std::int64_t CleanerEngine::cachedSize(const std::string& path) {
    if (auto found = sizeCache_.find(path); found != sizeCache_.end()) return found->second;
    // A refused path is cached as a default `ReclaimedSpace` without being measured. Any size that
    // is not exact is remembered so that items can later be flagged with `sizeIsAtMost`.
    const auto size = placeRefusal(path, PlaceGuard::Use::removeEntry) ? platform::ReclaimedSpace{}
                                                                       : fileSystem_.reclaimedBy({path}, &pool_);
    sizeCache_.emplace(path, size.bytes);
    if (!size.exact) sizesAtMost_.insert(path);
    return size.bytes;
}

CleanerEngine::Items CleanerEngine::countFilesOnce(Items items) const {
    // Each linked file's items, with the names met in them, and what the file holds.
    platform::NamesMet names;
    // Keyed by device and inode. The raw item pointers stay valid because `items` is neither
    // resized nor reordered until the second loop has finished.
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::pair<std::vector<model::CleanItem*>, std::int64_t>> linked;
    for (auto& item : items) {
        if (sizesAtMost_.contains(item.path)) item.sizeIsAtMost = true;
        if (item.path.empty() || item.isDuplicateKeeper) continue;
        const auto attributes = fileSystem_.attributes(item.path);
        // Only regular files with two or more links are grouped. Keepers of duplicate groups and
        // items without a path are never grouped.
        if (!attributes || !attributes->isRegularFile() || attributes->linkCount < 2) continue;
        const auto& identity = attributes->identity;
        auto& [named, held] = linked[{identity.device, identity.inode}];
        named.push_back(&item);
        // `held` stays 0 unless `names.allMet` accepts the attributes.
        if (names.allMet(*attributes)) held = fileBytes(*attributes);
    }
    // Removing them all frees the file only when they are all its names: it counts on its first item.
    for (auto& [identity, file] : linked) {
        auto& [named, held] = file;
        // A file with two names listed as two items gets its allocated size on the first item and
        // 0 on the second. If `held` stayed 0, every item gets 0.
        for (std::size_t i = 0; i < named.size(); ++i) named[i]->sizeBytes = i == 0 ? held : 0;
    }
    return items;
}

// Uses the allocated size rather than the logical length, so a sparse or compressed file counts
// what it actually occupies on disk.
std::int64_t CleanerEngine::fileBytes(const platform::FileAttributes& attributes) { return attributes.allocatedSize; }

std::int64_t CleanerEngine::allocatedSizeOfPath(const std::string& path) const {
    // The measurement can use the shared pool.
    return fileSystem_.allocatedSize(path, &pool_);
}

}  // namespace zentrel::engine
