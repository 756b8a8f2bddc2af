/*
 * Builds the host table on the heap, then picks the layout by the table's platform: a Mac table
 * gets LibraryUninstaller, any other DesktopUninstaller; the HostLayout constructor makes a Mac
 * table.
 */
#include "services/apps/AppUninstaller.hpp"

#include "services/apps/DesktopUninstaller.hpp"
#include "services/apps/LibraryUninstaller.hpp"

namespace zentrel::services {

AppUninstaller::AppUninstaller(platform::FileSystem& fileSystem, const platform::HostLayout& layout)
    : AppUninstaller(fileSystem, platform::HostTable::macos(layout)) {}

AppUninstaller::AppUninstaller(platform::FileSystem& fileSystem, platform::HostTable table)
    : table_(std::make_unique<const platform::HostTable>(std::move(table))) {
    if (table_->platform == platform::HostPlatform::macos) {
        // The layout keeps *table_, which outlives it because table_ is declared before layout_.
        layout_ = std::make_unique<LibraryUninstaller>(fileSystem, *table_);
    } else {
        layout_ = std::make_unique<DesktopUninstaller>(fileSystem, *table_);
    }
}

}  // namespace zentrel::services
