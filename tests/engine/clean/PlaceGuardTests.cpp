/*
 * Checks which paths a PlaceGuard built from a host table refuses for each use, against a fake
 * file system. A Linux desktop table gets an XDG config folder outside the home and one extra
 * trash folder. A macOS table with an empty system root is checked to reach only the home.
 */
#include "engine/clean/PlaceGuard.hpp"

#include "doubles/FakeFileSystem.hpp"

#include <gtest/gtest.h>

namespace zentrel::engine {
namespace {

using Use = PlaceGuard::Use;

TEST(PlaceGuardTest, ALinuxTableProtectsTheXdgFoldersAndAllowsOnlyItsSystemLocations) {
    testing::FakeFileSystem fs;
    auto layout = platform::HostLayout::forHome("/home/me", "/");
    layout.configHome = "/data/settings";  // XDG_CONFIG_HOME outside the home
    // 1000 is the user ID given to the table; the list adds a removable drive's trash folder.
    const auto table = platform::HostTable::linuxDesktop(layout, fs, 1000, {"/media/usb/.Trash-1000"});
    const PlaceGuard guard(fs, table);
    fs.addDirectory("/home/me/.local/share/Trash/files");
    fs.addDirectory("/data/settings/app");
    // A cache entry that is a symlink to /etc, so the file below it lies in /etc once resolved.
    fs.addSymlink("/home/me/.cache/linked", "/etc");
    fs.addFile("/home/me/.cache/linked/passwd", {.size = 1});

    struct Case {
        const char* path;
        Use use;
        bool refused;
    };
    // The XDG folders themselves are refused for both uses, while entries below a cache or the
    // trash are allowed. The drive's trash may be changed in place but not removed as an entry.
    for (const auto& c : std::vector<Case>{
             {"/home/me/.local/share", Use::changeInPlace, true},
             {"/home/me/.local/state", Use::removeEntry, true},
             {"/home/me/.cache", Use::changeInPlace, true},
             {"/data/settings", Use::removeEntry, true},
             {"/data/settings/app", Use::removeEntry, true},  // outside the home and every system location
             {"/home/me/.local/share/Trash", Use::changeInPlace, false},
             {"/home/me/.cache/pip", Use::removeEntry, false},
             {"/home/me/.cache/linked/passwd", Use::removeEntry, true},
             {"/var/cache/build", Use::removeEntry, false},
             {"/var/cache", Use::changeInPlace, true},
             {"/var/tmp/build", Use::removeEntry, true},  // kept across reboots
             {"/var/lib/dpkg", Use::removeEntry, true},
             {"/etc/xdg/autostart/indexer.desktop", Use::removeEntry, true},
             {"/media/usb/.Trash-1000", Use::changeInPlace, false},
             {"/media/usb/.Trash-1000", Use::removeEntry, true},
             {"/media/usb/photos", Use::removeEntry, true},
         }) {
        // A refusal is a returned value; an empty result means the use is allowed.
        EXPECT_EQ(guard.refusalOfPlace(c.path, c.use).has_value(), c.refused) << c.path;
    }
}

TEST(PlaceGuardTest, WithoutASystemRootOnlyTheHomeIsReachable) {
    testing::FakeFileSystem fs;
    const auto table = platform::HostTable::macos(platform::HostLayout::forHome("/Users/me", ""));
    const PlaceGuard guard(fs, table);
    EXPECT_TRUE(guard.refusalOfPlace("/Library/LaunchAgents/com.vendor.plist", Use::removeEntry));
    EXPECT_TRUE(guard.refusalOfPlace("/usr/local/Homebrew/Library/Homebrew/vendor", Use::removeEntry));
    EXPECT_FALSE(guard.refusalOfPlace("/Users/me/Library/Caches/app", Use::removeEntry));
}

}  // namespace
}  // namespace zentrel::engine
