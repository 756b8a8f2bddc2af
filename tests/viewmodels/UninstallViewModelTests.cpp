/*
 * Tests UninstallViewModel against files written into a temporary directory through a
 * PosixFileSystem, with background work held in a ManualExecutor and main-thread callbacks in a
 * ManualMainQueue so each test decides when queued tasks run. The fixture builds fake application
 * bundles, and tests then load apps or select one. They either call settle to run everything, or
 * step the executor one task at a time to force results to arrive out of order. Published
 * properties such as items, apps and the loading flags are then checked to show which results the
 * model kept and which it discarded.
 */
#include "viewmodels/UninstallViewModel.hpp"

#include "platform/files/PosixFileSystem.hpp"
#include "platform/text/ByteCountFormatter.hpp"

#include "doubles/ManualExecutor.hpp"
#include "doubles/ManualMainQueue.hpp"
#include "doubles/TempDir.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace zentrel::viewmodels {
namespace {

class UninstallViewModelTest : public ::testing::Test {
protected:
    testing::TempDir dir;
    platform::PosixFileSystem fileSystem;
    // Both roots sit inside the temporary directory, so bundles go under dir/sys and per-user data
    // under dir/home.
    platform::HostLayout layout = platform::HostLayout::forHome(dir / "home", dir / "sys");
    services::AppUninstaller uninstaller{fileSystem, layout};
    testing::ManualExecutor background;
    testing::ManualMainQueue main;
    // Members initialize in declaration order, so the model must stay below the uninstaller,
    // executor and queue it is given.
    UninstallViewModel model{uninstaller, background, main};

    // Writes an Info.plist carrying the bundle identifier and returns the matching InstalledApp
    // with an empty version.
    model::InstalledApp addApp(const std::string& entry, const std::string& bundleID) {
        dir.write("sys/Applications/" + entry + "/Contents/Info.plist",
                  R"(<?xml version="1.0"?><plist version="1.0"><dict><key>CFBundleIdentifier</key><string>)" +
                      bundleID + "</string></dict></plist>");
        // Drops the last four characters, the ".app" suffix: "Photon.app" becomes "Photon".
        return {.name = entry.substr(0, entry.size() - 4),
                .appID = bundleID,
                .path = (dir / "sys/Applications" / entry).string(),
                .version = ""};
    }
    void settle() {
        // Background tasks post main-queue work that may queue more background work, so this loops
        // until one pass finds nothing to run in either.
        while (background.runAll() + main.drain() > 0) {
        }
    }
    std::vector<std::string> names(const std::vector<model::InstalledApp>& apps) {
        std::vector<std::string> result;
        for (const auto& app : apps) result.push_back(app.name);
        return result;
    }
};

// A query of only spaces and a tab shows every app sorted by name, and " PHOT " still matches
// Photon. "example" matches Calc and Notes through their identifiers, not their names.
TEST_F(UninstallViewModelTest, FilterTrimsSpacesAndIgnoresCaseInNamesAndIdentifiers) {
    addApp("Photon.app", "org.light.photon");
    addApp("Notes.app", "com.example.NOTES");
    addApp("Calc.app", "com.example.calc");
    model.loadApps();
    EXPECT_TRUE(model.isLoadingApps());
    settle();
    EXPECT_FALSE(model.isLoadingApps());

    model.query.set("   \t ");
    EXPECT_EQ(names(model.filteredApps()), (std::vector<std::string>{"Calc", "Notes", "Photon"}));
    model.query.set(" PHOT ");
    EXPECT_EQ(names(model.filteredApps()), std::vector<std::string>{"Photon"});
    model.query.set("notes");
    EXPECT_EQ(names(model.filteredApps()), std::vector<std::string>{"Notes"});
    model.query.set("example");
    EXPECT_EQ(names(model.filteredApps()), (std::vector<std::string>{"Calc", "Notes"}));
}

TEST_F(UninstallViewModelTest, ALaterSelectionWinsOverAnOlderSearch) {
    auto a = addApp("Alpha.app", "com.example.alpha");
    auto b = addApp("Beta.app", "com.example.beta");
    dir.write("home/Library/Caches/com.example.alpha/x", "x");

    // Alpha has a cache file and Beta has none, so a single item that is Beta's bundle proves
    // Alpha's older search result was dropped.
    model.selectApp(a);
    model.selectApp(b);
    EXPECT_TRUE(model.isLoadingItems());
    settle();
    ASSERT_EQ(model.items().size(), 1u);
    EXPECT_EQ(model.items()[0].path, b.path);
    EXPECT_FALSE(model.isLoadingItems());
    EXPECT_EQ(model.selectedApp(), b);
}

TEST_F(UninstallViewModelTest, TogglingAndUninstallingReportsFailuresAndReloads) {
    auto app = addApp("Alpha.app", "com.example.alpha");
    addApp("Other.app", "com.example.other");
    dir.write("home/Library/Caches/com.example.alpha/x", std::string(5000, 'x'));
    dir.write("home/Library/Logs/com.example.alpha/y", std::string(5000, 'y'));
    model.loadApps();
    model.selectApp(app);
    settle();
    // Each cache and log file is 5000 bytes.
    ASSERT_EQ(model.items().size(), 3u);  // bundle, caches, logs

    int itemNotices = 0;
    auto watch = model.items.observe([&](const auto&) { ++itemNotices; });
    // Deselects the bundle so that only the caches and logs are removed. The random id matches no
    // item, and the notice count of 1 shows it publishes nothing.
    model.toggleItem(model.items()[0].id);  // keep the application itself
    model.toggleItem(platform::Uuid::random());
    EXPECT_EQ(itemNotices, 1);
    EXPECT_EQ(model.selectedItems().size(), 2u);
    const auto cachesBytes = model.items()[1].sizeBytes;
    const auto expectedBytes = cachesBytes + model.items()[2].sizeBytes;
    // The size text is the formatted sum of the two still-selected items.
    EXPECT_EQ(model.selectedSizeText(), platform::formatByteCount(expectedBytes));

    // The logs vanish before the removal: one failure, nothing freed for them.
    std::filesystem::remove_all(dir / "home/Library/Logs/com.example.alpha");
    bool finished = false;
    model.uninstallSelected([&] { finished = true; });
    EXPECT_TRUE(model.isUninstalling());
    settle();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(model.isUninstalling());
    // Only the caches' bytes count as freed. The missing logs add one failure, and the kept bundle
    // and the second app remain, so the reload still lists two apps.
    EXPECT_EQ(model.lastFreedBytes(), std::optional<std::int64_t>(cachesBytes));
    EXPECT_EQ(model.failureCount(), 1);
    EXPECT_FALSE(model.selectedApp().has_value());
    EXPECT_TRUE(model.items().empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "home/Library/Caches/com.example.alpha"));
    EXPECT_TRUE(std::filesystem::exists(app.path));
    EXPECT_EQ(model.apps().size(), 2u);
}

TEST_F(UninstallViewModelTest, NothingSelectedChangesNothingAndAClosedSearchClearsItsFlag) {
    auto app = addApp("Alpha.app", "com.example.alpha");
    model.selectApp(app);
    settle();
    // Alpha has no user data here, so deselecting its bundle leaves nothing selected, and
    // uninstallSelected must not queue any background task.
    model.toggleItem(model.items()[0].id);
    model.uninstallSelected();
    EXPECT_FALSE(model.isUninstalling());
    EXPECT_EQ(background.pendingCount(), 0u);
    EXPECT_FALSE(model.lastFreedBytes().has_value());
    EXPECT_EQ(model.selectedSizeText(), platform::formatByteCount(0));

    // The application closes (an uninstall ends) while a search still runs.
    model.selectApp(app);
    // Clearing the selection while a search is pending must end the loading flag and leave items
    // empty once the search result arrives.
    model.selectedApp.set(std::nullopt);
    settle();
    EXPECT_FALSE(model.isLoadingItems());
    EXPECT_TRUE(model.items().empty());
}

TEST_F(UninstallViewModelTest, AnOlderLoadNeverOverwritesANewerOne) {
    addApp("Alpha.app", "com.example.alpha");
    model.loadApps();
    addApp("Beta.app", "com.example.beta");
    model.loadApps();
    // The newer load finishes first; the older one's result arrives last.
    ASSERT_TRUE(background.runNewest());
    main.drain();
    EXPECT_EQ(names(model.apps()), (std::vector<std::string>{"Alpha", "Beta"}));
    std::filesystem::remove_all(dir / "sys/Applications/Beta.app");
    ASSERT_TRUE(background.runOne());
    main.drain();
    EXPECT_EQ(names(model.apps()), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_FALSE(model.isLoadingApps());
}

TEST_F(UninstallViewModelTest, LoadingEndsOnlyWithTheNewestLoad) {
    addApp("Alpha.app", "com.example.alpha");
    model.loadApps();
    model.loadApps();
    // The older load's result is discarded even though the newer one has not finished yet, so apps
    // stays empty and loading stays on.
    ASSERT_TRUE(background.runOne());
    main.drain();
    EXPECT_TRUE(model.isLoadingApps());
    EXPECT_TRUE(model.apps().empty());
    settle();
    EXPECT_FALSE(model.isLoadingApps());
    EXPECT_EQ(model.apps().size(), 1u);
}

TEST_F(UninstallViewModelTest, ARemovalEndingAfterItsSheetClosedLeavesTheNextSheetAlone) {
    auto a = addApp("Alpha.app", "com.example.alpha");
    auto b = addApp("Beta.app", "com.example.beta");
    dir.write("home/Library/Caches/com.example.alpha/x", "x");
    model.selectApp(a);
    settle();
    model.toggleItem(model.items()[0].id);  // only the caches
    model.uninstallSelected();

    // The sheet closes and another opens before the removal ends.
    model.selectedApp.set(std::nullopt);
    // Closing the sheet and opening Beta before the removal finishes must leave Beta's selection
    // and items untouched, while lastFreedBytes is still recorded.
    model.items.set({});
    model.selectApp(b);
    settle();
    EXPECT_FALSE(model.isUninstalling());
    EXPECT_EQ(model.selectedApp(), b);
    ASSERT_EQ(model.items().size(), 1u);
    EXPECT_EQ(model.items()[0].path, b.path);
    EXPECT_TRUE(model.lastFreedBytes().has_value());
    EXPECT_FALSE(std::filesystem::exists(dir / "home/Library/Caches/com.example.alpha"));
}

// The sheet offers what is the application's alone, and names what another entry keeps.
TEST_F(UninstallViewModelTest, TheSheetKeepsWhatAnotherEntryRunsThroughEnv) {
    // The uninstaller uses the Linux desktop host table, so apps are .desktop entries instead of
    // bundles.
    services::AppUninstaller onLinux{fileSystem, platform::HostTable::linuxDesktop(layout, fileSystem, 1000)};
    UninstallViewModel sheet{onLinux, background, main};
    const auto home = (dir / "home").string();
    dir.write("home/.config/sketchbox/settings", "s");
    // keys[5] is the first letter after "Name=", 'S' or 'B', and it picks the file name. Board's
    // Exec runs sketchbox through env, so the sketchbox config directory is kept back with Board
    // named as the reason, and only one item is offered.
    for (const auto* keys : {"Name=Sketchbox\nExec=sketchbox", "Name=Board\nExec=env GDK_SCALE=2 sketchbox --board"})
        dir.write(std::string("home/.local/share/applications/") + (keys[5] == 'S' ? "sketchbox" : "board") + ".desktop",
                  std::string("[Desktop Entry]\nType=Application\n") + keys + "\n");
    sheet.selectApp(
        {.name = "Sketchbox", .appID = "sketchbox", .path = home + "/.local/share/applications/sketchbox.desktop"});
    settle();
    ASSERT_EQ(sheet.keptBack().size(), 1u);
    EXPECT_EQ(model::keptBackReasonText(sheet.keptBack()[0]), "also used by Board");
    EXPECT_EQ(sheet.keptBack()[0].path, home + "/.config/sketchbox");
    ASSERT_EQ(sheet.items().size(), 1u);
}

}  // namespace
}  // namespace zentrel::viewmodels
