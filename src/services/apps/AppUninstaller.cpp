#include "services/apps/AppUninstaller.hpp"

namespace zentrel::services {

AppUninstaller::AppUninstaller(platform::FileSystem& fileSystem, const platform::HostLayout& layout)
    : AppUninstaller(fileSystem, platform::HostTable::macos(layout)) {}

AppUninstaller::AppUninstaller(platform::FileSystem& fileSystem, platform::HostTable table)
    : fileSystem_(fileSystem), table_(std::make_unique<const platform::HostTable>(std::move(table))) {
    if (table_->platform == platform::HostPlatform::macos) {
        layout_ = std::make_unique<LibraryUninstaller>(fileSystem_, *table_);
    } else {
        layout_ = std::make_unique<DesktopUninstaller>(fileSystem_, *table_);
    }
}

}  // namespace zentrel::services
