/*
 * Builds the category list from what a host table holds and puts all scanner families on one
 * engine. The categories come from model::kAllCategories in its order: Xcode is dropped only when
 * all four of its locations are empty, device backups and iCloud when their one location is empty,
 * and every other category is kept. registerAllCategoryScanners takes the categories and the place
 * guard from the same table it gives to the scanners.
 */
#include "engine/AllCategoryScanners.hpp"

#include "engine/BackupLargeFileAndMailScanners.hpp"
#include "engine/CacheAndTrashScanners.hpp"
#include "engine/DeveloperToolScanners.hpp"
#include "engine/DuplicateAndPrivacyCategories.hpp"
#include "engine/StartupAndICloudScanners.hpp"
#include "platform/files/PosixFileSystem.hpp"

namespace zentrel::engine {

std::vector<model::CategoryType> categoriesWithPlaces(const platform::HostTable& table) {
    using model::CategoryType;
    const auto hasPlace = [&table](CategoryType category) {
        switch (category) {
        case CategoryType::xcode:
            // Kept when any one of the four Xcode locations is set, e.g. derived data alone.
            return !(table.xcodeDerivedData.empty() && table.xcodeDeviceSupport.empty() &&
                     table.xcodeSimulators.empty() && table.xcodeArchives.empty());
        case CategoryType::iosBackups: return !table.deviceBackups.empty();
        case CategoryType::icloud: return !table.icloudDocuments.empty();
        default: return true;  // the home folder, or places of several kinds
        }
    };
    std::vector<CategoryType> categories;
    for (auto category : model::kAllCategories)
        if (hasPlace(category)) categories.push_back(category);
    return categories;
}

std::vector<model::CategoryType> categoriesWithPlaces(platform::HostPlatform platform) {
    // Which categories have places depends on the layout alone, not on the home.
    const auto layout = platform::HostLayout::forHome("/", {});
    return categoriesWithPlaces(platform::HostTable::ofUser(platform, layout, platform::PosixFileSystem::shared()));
}

void registerAllCategoryScanners(CleanerEngine& engine, const ScannerSources& sources) {
    // Limits the engine to the categories that have a place, so a category such as iCloud is never
    // offered when its location is empty.
    engine.setCategories(categoriesWithPlaces(sources.table));
    engine.setPlaceGuard(sources.table);
    registerDeveloperToolScanners(engine, sources.table, sources.clock);
    registerCacheAndTrashScanners(engine, sources.table, sources.clock);
    registerBackupLargeFileAndMailScanners(engine, sources.table);
    registerStartupAndICloudScanners(engine, sources.table, sources.icloud, sources.clock);
    registerDuplicateAndPrivacyScanners(engine, {sources.table, sources.privacySettings, sources.clipboardCheck});
}

}  // namespace zentrel::engine
