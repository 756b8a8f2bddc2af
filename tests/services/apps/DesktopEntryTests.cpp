/*
 * Checks how desktop entry files become applications. DesktopEntry::parse reads one file's main
 * group into an id, a display name, an icon and lowercase program names, or refuses the file.
 * DesktopEntryIndex searches an ordered list of folders, and an earlier folder's entry shadows a
 * later one with the same id. desktopEntryFiles walks folders through links without looping. The
 * parse tests feed text directly; the index and walk tests write real files under a temporary
 * folder.
 */
#include "services/apps/DesktopEntry.hpp"
#include "services/apps/DesktopEntryIndex.hpp"
#include "services/apps/DesktopEntryWalk.hpp"

#include "platform/files/PosixFileSystem.hpp"

#include "doubles/TempDir.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zentrel::services {
namespace {

using ::testing::ElementsAre;

TEST(DesktopEntryTest, ReadsNameIconAndProgramNames) {
    const auto entry = DesktopEntry::parse(R"([Desktop Entry]
# A comment
Type=Application
Name=Text Editor
Name[vi]=Trình soạn thảo
Icon=org.example.Editor
Exec=env GTK_THEME=dark "/opt/Example Apps/editor-bin" --new-window %U
TryExec=/usr/bin/editor
StartupWMClass=EditorWindow

[Desktop Action new]
Name=Should not replace
Exec=other
)",
                                           "org.example.Editor");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->id, "org.example.Editor");
    EXPECT_EQ(entry->name, "Text Editor");
    EXPECT_EQ(entry->icon, "org.example.Editor");
    // Program names come from Exec past env and its assignment, then TryExec's base name, then
    // StartupWMClass lowercased; the Desktop Action group's Exec=other adds nothing and its Name
    // does not replace the main one.
    EXPECT_THAT(entry->programNames, ElementsAre("editor-bin", "editor", "editorwindow"));
}

TEST(DesktopEntryTest, PicksTheTranslatedNameAndUnescapesValues) {
    // The third argument asks for the vi translation; in the file text \s is a backslash followed
    // by s, which the entry's unescaping turns into a space.
    const auto entry = DesktopEntry::parse("[Desktop Entry]\nType=Application\nName=Files\nName[vi]=T\\sệp\nExec=nautilus\n",
                                           "org.gnome.Nautilus", "vi");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "T ệp");
    EXPECT_THAT(entry->programNames, ElementsAre("nautilus"));
}

TEST(DesktopEntryTest, SkipsLaunchersAndKeepsTheIdsLastPart) {
    const auto entry =
        DesktopEntry::parse("[Desktop Entry]\nType=Application\nName=Maps\nExec=flatpak run org.gnome.Maps\n",
                            "org.gnome.Maps");
    ASSERT_TRUE(entry);
    // flatpak run is a launcher rather than the program, so the only name left is the id's last
    // dot-separated part, Maps, lowercased.
    EXPECT_THAT(entry->programNames, ElementsAre("maps"));
}

TEST(DesktopEntryTest, RefusesWhatIsNotAShownWindowedApplication) {
    // Each text breaks one rule: a Link type, NoDisplay, Hidden, Terminal, a missing Name, the
    // wrong group, or no text at all.
    const char* refused[] = {
        "[Desktop Entry]\nType=Link\nName=Site\nURL=https://example.org\n",
        "[Desktop Entry]\nType=Application\nName=Shell\nExec=gnome-shell\nNoDisplay=true\n",
        "[Desktop Entry]\nType=Application\nName=Gone\nExec=gone\nHidden=true\n",
        "[Desktop Entry]\nType=Application\nName=Top\nExec=htop\nTerminal=true\n",
        "[Desktop Entry]\nType=Application\nExec=nameless\n",
        "[Other Group]\nType=Application\nName=Wrong group\nExec=x\n",
        "",
    };
    for (const char* text : refused) EXPECT_EQ(DesktopEntry::parse(text, "x"), std::nullopt) << text;
}

TEST(DesktopEntryIndexTest, EarlierFoldersWinAndHiddenOverridesHide) {
    testing::TempDir temp;
    temp.write("user/apps/editor.desktop", "[Desktop Entry]\nType=Application\nName=My Editor\nExec=editor\n");
    temp.write("user/apps/player.desktop", "[Desktop Entry]\nType=Application\nName=Player\nHidden=true\n");
    temp.write("system/apps/editor.desktop", "[Desktop Entry]\nType=Application\nName=Editor\nExec=editor\n");
    temp.write("system/apps/player.desktop", "[Desktop Entry]\nType=Application\nName=Player\nExec=player\n");
    temp.write("system/apps/kde4/viewer.desktop", "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer\n");
    temp.write("system/apps/readme.txt", "not an entry");

    // Folders are searched in the order given, and one that does not exist is passed over without
    // failing the refresh.
    DesktopEntryIndex index({temp / "user/apps", temp / "missing", temp / "system/apps"});
    index.refresh();
    // Two entries result: the user's editor shadows the system's, the user's Hidden player hides
    // the system player, and readme.txt is no entry.
    EXPECT_EQ(index.size(), 2u);
    ASSERT_NE(index.entryForProgram("editor"), nullptr);
    EXPECT_EQ(index.entryForProgram("editor")->name, "My Editor");
    EXPECT_EQ(index.entryForProgram("player"), nullptr);
    ASSERT_NE(index.entryForProgram("viewer"), nullptr);
    // An entry in the kde4 subfolder takes that folder as an id prefix joined by a dash; lookup by
    // file yields the very same object.
    EXPECT_EQ(index.entryForProgram("viewer")->id, "kde4-viewer");
    EXPECT_EQ(index.entryForFile(temp / "system/apps/kde4/viewer.desktop"), index.entryForProgram("viewer"));
}

// Links back up the tree and a second name for one entry: each folder is
// entered once and each entry read once.
TEST(DesktopEntryWalkTest, LinkLoopsEndAndEachEntryIsFoundOnce) {
    testing::TempDir temp;
    temp.write("apps/editor.desktop", "e");
    temp.write("apps/kde4/viewer.desktop", "v");
    // loop points at its own folder and kde4/up at its parent, so following links blindly would
    // never end.
    std::filesystem::create_symlink(".", temp / "apps/loop");
    std::filesystem::create_symlink("..", temp / "apps/kde4/up");
    std::filesystem::create_symlink("editor.desktop", temp / "apps/again.desktop");
    std::vector<std::string> ids;
    for (const auto& file : desktopEntryFiles({(temp / "apps").string()}, platform::PosixFileSystem::shared(), true))
        ids.push_back(file.id);
    std::sort(ids.begin(), ids.end());
    // again.desktop is a second name for editor.desktop and adds no third id.
    EXPECT_THAT(ids, ElementsAre("editor", "kde4-viewer"));
}

}  // namespace
}  // namespace zentrel::services
