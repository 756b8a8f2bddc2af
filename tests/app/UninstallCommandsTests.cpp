// zentrel-cli apps and leftovers over a fixture home and system root.

#include "CliRunner.hpp"

#include "doubles/TempDir.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace zentrel::testing {
namespace {

// Each test starts with one macOS-style bundle, Pad.app, whose Info.plist gives the id
// com.example.pad and version 3.0, plus a cache folder and a preference file under the home named
// by that id.
class UninstallCommandsTest : public ::testing::Test {
protected:
    TempDir dir;
    // These initialize after dir, being declared after it, so they are the home and system root
    // inside the temporary folder.
    std::string home = (dir / "home").string();
    std::string sys = (dir / "sys").string();

    void SetUp() override {
        dir.write("sys/Applications/Pad.app/Contents/Info.plist",
                  R"(<?xml version="1.0"?><plist version="1.0"><dict><key>CFBundleIdentifier</key>)"
                  R"(<string>com.example.pad</string><key>CFBundleShortVersionString</key><string>3.0</string></dict></plist>)");
        dir.write("home/Library/Caches/com.example.pad/blob", std::string(3000, 'b'));
        dir.write("home/Library/Preferences/com.example.pad.plist", "p");
    }
};

TEST_F(UninstallCommandsTest, ListsApplicationsAndLeftoversWithoutRemovingAnything) {
    // apps prints tab-separated name, id, version, package and path; a bundle has no package,
    // shown as "-".
    auto apps = runCli({"apps", "--home", home, "--system-root", sys, "--layout", "macos"});
    EXPECT_EQ(apps.status, 0);
    EXPECT_NE(apps.out.find("Pad\tcom.example.pad\t3.0\t-\t" + sys + "/Applications/Pad.app"), std::string::npos) << apps.out;
    // On this desktop an application a package manager installed names its package.
    const auto entry = sys + "/usr/share/applications/inkpad.desktop";
    // entry is absolute under sys, and write wants a path inside the temporary folder, hence
    // relative.
    dir.write(std::filesystem::relative(entry, dir.path()), "[Desktop Entry]\nType=Application\nName=Inkpad\nExec=inkpad\n");
    // The dpkg list names the entry by its path from the system root,
    // "/usr/share/applications/inkpad.desktop"; the Linux listing then shows the id from the file
    // name, no version, and "apt: inkpad" from the list's name before the colon.
    dir.write("sys/var/lib/dpkg/info/inkpad:amd64.list", entry.substr(sys.size()) + "\n");
    const auto onLinux = runCli({"apps", "--home", home, "--system-root", sys, "--layout", "linux"});
    EXPECT_NE(onLinux.out.find("Inkpad\tinkpad\t-\tapt: inkpad\t" + entry + "\n"), std::string::npos) << onLinux.out;

    // Without --delete leftovers only lists: both paths appear and the cache file is still on
    // disk.
    auto listed = runCli({"leftovers", "com.example.pad", "--home", home, "--system-root", sys, "--layout", "macos"});
    EXPECT_EQ(listed.status, 0);
    EXPECT_NE(listed.out.find(home + "/Library/Caches/com.example.pad"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find(home + "/Library/Preferences/com.example.pad.plist"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir / "home/Library/Caches/com.example.pad/blob"));

    // An id of nothing installed exits 2, and so does --delete given without --home, --system-root
    // or --layout.
    EXPECT_EQ(runCli({"leftovers", "com.example.none", "--home", home, "--system-root", sys, "--layout", "macos"}).status, 2)
        << "a name of nothing installed is a usage error";
    EXPECT_EQ(runCli({"leftovers", "com.example.pad", "--delete"}).status, 2);
}

TEST_F(UninstallCommandsTest, DeleteRemovesTheApplicationAndItsLeftovers) {
    // With --delete the bundle, the cache folder and the preference file go, while the Caches
    // folder that held the cache stays.
    auto removed = runCli({"leftovers", "com.example.pad", "--home", home, "--system-root", sys, "--layout", "macos", "--delete"});
    EXPECT_EQ(removed.status, 0) << removed.out;
    EXPECT_FALSE(std::filesystem::exists(dir / "sys/Applications/Pad.app"));
    EXPECT_FALSE(std::filesystem::exists(dir / "home/Library/Caches/com.example.pad"));
    EXPECT_FALSE(std::filesystem::exists(dir / "home/Library/Preferences/com.example.pad.plist"));
    EXPECT_TRUE(std::filesystem::exists(dir / "home/Library/Caches"));
}

// A program two entries run goes with neither, and the listing says why.
TEST_F(UninstallCommandsTest, DeleteLeavesAProgramAnotherEntryRunsAndSaysWhy) {
    // write returns the path it wrote; the program is made executable for its owner, with a file
    // of the user's beside it.
    const auto program = dir.write("home/.local/opt/inkpad/inkpad", "elf");
    std::filesystem::permissions(program, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    dir.write("home/.local/opt/inkpad/notes.txt", "the user's");
    // Both desktop entries run the same program by its absolute path.
    for (const auto& [id, name] : {std::pair{"inkpad", "Inkpad"}, std::pair{"inkpad-viewer", "Inkpad Viewer"}})
        dir.write(std::string("home/.local/share/applications/") + id + ".desktop",
                  std::string("[Desktop Entry]\nType=Application\nName=") + name + "\nExec=" + program.string() + "\n");
    // Deleting inkpad-viewer removes only its own desktop entry; the program and the file beside
    // it remain, and the output names Inkpad as the other user.
    auto removed = runCli({"leftovers", "inkpad-viewer", "--home", home, "--system-root", sys, "--layout", "linux", "--delete"});
    EXPECT_EQ(removed.status, 0) << removed.err;
    EXPECT_NE(removed.out.find("Not offered: " + program.string() + " (also used by Inkpad)"), std::string::npos)
        << removed.out;
    EXPECT_FALSE(std::filesystem::exists(dir / "home/.local/share/applications/inkpad-viewer.desktop"));
    EXPECT_TRUE(std::filesystem::exists(program));
    EXPECT_TRUE(std::filesystem::exists(dir / "home/.local/opt/inkpad/notes.txt"));
}

// Another entry that runs the program through a shell keeps its settings too.
TEST_F(UninstallCommandsTest, DeleteKeepsTheFoldersOfAProgramAnotherEntryRunsThroughAShell) {
    dir.write("home/.config/sketchbox/settings", "s");
    dir.write("home/.local/share/applications/sketchbox.desktop", "[Desktop Entry]\nType=Application\nName=Sketchbox\nExec=sketchbox\n");
    // Board starts sketchbox through sh -c with exec, and that still counts as running it, so the
    // settings folder under .config is kept.
    dir.write("home/.local/share/applications/kde/board.desktop",
              "[Desktop Entry]\nType=Application\nName=Board\nExec=sh -c \"exec sketchbox --board\"\n");
    auto removed = runCli({"leftovers", "sketchbox", "--home", home, "--system-root", sys, "--layout", "linux", "--delete"});
    EXPECT_EQ(removed.status, 0) << removed.err;
    EXPECT_NE(removed.out.find("Not offered: " + home + "/.config/sketchbox (also used by Board)"), std::string::npos) << removed.out;
    EXPECT_TRUE(std::filesystem::exists(dir / "home/.config/sketchbox/settings"));
}

// The session's data folders count inside the given home as for the window,
// beside empty, relative and missing ones.
TEST_F(UninstallCommandsTest, DeleteReadsTheSessionsDataFoldersInsideTheGivenHome) {
    dir.write("home/.config/sketchbox/settings", "s");
    dir.write("home/.local/share/applications/sketchbox.desktop", "[Desktop Entry]\nType=Application\nName=Sketchbox\nExec=sketchbox\n");
    // Board's entry sits in a .nix-profile data folder inside the given home, not in its usual
    // applications folder.
    dir.write("home/.nix-profile/share/applications/board.desktop", "[Desktop Entry]\nType=Application\nName=Board\nExec=sketchbox -b\n");
    const auto realHome = (dir / "real").string();
    // HOME names a folder that holds no files, and XDG_DATA_DIRS lists that folder's
    // .nix-profile/share beside an empty, a relative and a missing entry; no --system-root is
    // given. The Board entry must still be found, and the other entries must not make the command
    // fail.
    auto removed = runCli({"leftovers", "sketchbox", "--home", home, "--layout", "linux", "--delete"},
                          {.environment = "HOME=" + realHome + " XDG_DATA_DIRS=" + realHome + "/.nix-profile/share::relative:/missing"});
    EXPECT_EQ(removed.status, 0) << removed.err;
    EXPECT_NE(removed.out.find("Not offered: " + home + "/.config/sketchbox (also used by Board)"), std::string::npos) << removed.out;
    EXPECT_TRUE(std::filesystem::exists(dir / "home/.config/sketchbox/settings"));
}

TEST_F(UninstallCommandsTest, DesktopEntryNamesReachTheTerminalWithTheirControlCharactersEscaped) {
    // The Name holds a raw escape sequence ending in BEL, a literal backslash followed by n, and a
    // UTF-8 C1 pair; the literal is split so the hex escape stops before "2J".
    dir.write("home/.local/share/applications/evil.desktop",
              "[Desktop Entry]\nType=Application\nName=Evil\x1b]0;owned\x07\\nLine\xc2\x9b" "2J\nExec=evil\n");
    auto apps = runCli({"apps", "--home", home, "--system-root", sys, "--layout", "linux"});
    EXPECT_EQ(apps.status, 0);
    // The control bytes reach the listing as hex escapes, while the literal backslash and n pass
    // through as they are.
    EXPECT_NE(apps.out.find("Evil\\x1b]0;owned\\x07\\nLine\\xc2\\x9b2J\tevil\t"), std::string::npos) << apps.out;
    EXPECT_EQ(apps.out.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace zentrel::testing
