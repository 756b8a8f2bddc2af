/*
 * Exercises the application uninstaller on scratch folders. On the bundle host layout it lists
 * application bundles, surveys Library leftovers and removes selected items. On the Linux desktop
 * host table it does the same with desktop entries, XDG folders and package owners. Each test
 * builds files with TempDir and constructs an AppUninstaller over a real PosixFileSystem, with a
 * home root and a system root side by side under one scratch folder, then checks
 * listInstalledApps, surveyLeftovers and uninstallItems. surveyLeftovers returns offered items
 * plus kept-back items with reasons, and uninstallItems refuses hand-made items that a survey
 * would withhold. Free helpers such as groupContainerMatches, leftoverNames, measuredSize and
 * LibraryUninstaller::leftoverCandidates are tested directly.
 */
#include "services/apps/AppUninstaller.hpp"

#include "engine/clean/StoredDuplicateGroups.hpp"
#include "platform/files/PosixFileSystem.hpp"
#include "services/apps/DesktopUninstaller.hpp"
#include "services/apps/LibraryUninstaller.hpp"

#include "doubles/PrivateMounts.hpp"
#include "doubles/ScopedDesktopTexts.hpp"
#include "doubles/TempDir.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

namespace zentrel::services {
namespace {

using model::UninstallItemKind;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds a minimal property list whose dict holds each pair as a string value. std::map iterates
// in key order, so the body is the same on every run. Keys and values are pasted in unescaped, so
// tests pass only plain text.
std::string infoPlist(const std::map<std::string, std::string>& values) {
    std::string body;
    for (const auto& [key, value] : values) body += "<key>" + key + "</key><string>" + value + "</string>";
    return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)" + body + "</dict></plist>";
}

// Fixture for the bundle layout. Members initialise in declaration order, so dir exists before
// layout is built from it, and fileSystem and layout both exist before the uninstaller that takes
// them.
class AppUninstallerTest : public ::testing::Test {
protected:
    testing::TempDir dir;
    platform::PosixFileSystem fileSystem;
    // forHome puts the home and the system root side by side. Tests then place bundles under
    // sys/Applications, its Utilities folder and home/Applications.
    platform::HostLayout layout = platform::HostLayout::forHome(dir / "home", dir / "sys");
    AppUninstaller uninstaller{fileSystem, layout};

    std::string home() const { return (dir / "home").string(); }
    // Gives an absolute path under home/Library in the same form surveyLeftovers reports, so
    // expected values compare as plain strings.
    std::string library(const std::string& relative) const { return home() + "/Library/" + relative; }

    // Creates a bundle at dir/folder/entry. With info it writes Contents/Info.plist, which also
    // creates the folders. With none it makes an empty bundle, so listing must fall back on the
    // folder name and leave the other fields empty.
    std::string addApp(const std::string& folder, const std::string& entry,
                       const std::map<std::string, std::string>& info) {
        auto path = dir / folder / entry;
        if (!info.empty()) dir.write(path / "Contents/Info.plist", infoPlist(info));
        else dir.makeDirectory(path);
        return path.string();
    }
    // Writes a file somewhere under home/Library and returns its full path. Leftovers are mostly
    // reported as folders, so callers usually expect the parent rather than this path.
    std::string addLeftover(const std::string& relative, std::string_view contents = "data") {
        return dir.write(std::filesystem::path("home/Library") / relative, contents).string();
    }
    // Surveys an app and flattens its offered items to kind and path in returned order. It also
    // checks that every offered item starts out selected.
    std::vector<std::pair<UninstallItemKind, std::string>> kindsAndPaths(const model::InstalledApp& app) const {
        std::vector<std::pair<UninstallItemKind, std::string>> found;
        for (const auto& item : uninstaller.surveyLeftovers(app).items) {
            EXPECT_TRUE(item.isSelected);
            found.emplace_back(item.kind, item.path);
        }
        return found;
    }
};

// The name is CFBundleName when present, else the folder name without .app. The version prefers
// CFBundleShortVersionString (2.1 rather than 210) and falls back to CFBundleVersion (77 for Disk
// Tool).
TEST_F(AppUninstallerTest, ListsBundlesOfTheSearchRootsByNameWithTheirInfo) {
    auto mail = addApp("sys/Applications", "Mail.app",
                       {{"CFBundleIdentifier", "com.example.mail"}, {"CFBundleName", "mailbox"},
                        {"CFBundleShortVersionString", "2.1"}, {"CFBundleVersion", "210"}});
    auto util = addApp("sys/Applications/Utilities", "Disk Tool.app",
                       {{"CFBundleIdentifier", "com.example.disk"}, {"CFBundleVersion", "77"}});
    auto bare = addApp("home/Applications", "Zeta.app", {});
    auto systemTwin = addApp("sys/Applications", "Twin.app", {{"CFBundleIdentifier", "a.twin"}});
    auto homeTwin = addApp("home/Applications", "Twin.app", {{"CFBundleIdentifier", "b.twin"}});
    // A bundle nested below a non-root folder and one with an upper-case .APP suffix are not
    // listed, and neither is the plain text file.
    dir.makeDirectory("sys/Applications/Nested/Deep.app");
    dir.makeDirectory("sys/Applications/Shout.APP");
    dir.write("sys/Applications/notes.txt", "x");

    // The list is not in byte order: lowercase mailbox comes before Twin. Two bundles with one
    // name from different roots are both kept, each with its own identifier and path and an empty
    // version.
    std::vector<std::tuple<std::string, std::string, std::string, std::string>> listed;
    for (const auto& app : uninstaller.listInstalledApps())
        listed.emplace_back(app.name, app.appID, app.path, app.version);
    EXPECT_THAT(listed, ElementsAre(std::tuple{"Disk Tool", "com.example.disk", util, "77"},
                                    std::tuple{"mailbox", "com.example.mail", mail, "2.1"},
                                    std::tuple{"Twin", "a.twin", systemTwin, ""},
                                    std::tuple{"Twin", "b.twin", homeTwin, ""},
                                    std::tuple{"Zeta", "", bare, ""}));
}

// The identifier drives most candidate paths. The name Editor adds three name-based folders.
TEST_F(AppUninstallerTest, FindsTheBundleAndEveryLeftoverKindInTableOrder) {
    const std::string b = "com.example.Editor";
    auto bundle = addApp("sys/Applications", "Editor.app", {{"CFBundleIdentifier", b}});
    // Created out of order: the result follows the table, not the disk.
    auto launch = addLeftover("LaunchAgents/" + b + ".plist");
    auto support = addLeftover("Application Support/" + b + "/state.db");
    addLeftover("Caches/" + b + "/blob");
    addLeftover("Containers/" + b + "/Data/x");
    addLeftover("Saved Application State/" + b + ".savedState/window");
    addLeftover("Logs/" + b + "/today.log");
    addLeftover("Application Scripts/" + b + "/s");
    addLeftover("WebKit/" + b + "/db");
    addLeftover("HTTPStorages/" + b + "/db");
    addLeftover("Preferences/" + b + ".plist");
    addLeftover("Cookies/" + b + ".binarycookies");
    addLeftover("HTTPStorages/" + b + ".binarycookies");
    addLeftover("Application Support/Editor/prefs");
    addLeftover("Caches/Editor/c");
    addLeftover("Logs/Editor/l");
    // Only group containers holding the identifier between dots count. TEAM1...shared and the bare
    // identifier match. The EditorPro and Edit ones break at a label boundary and are left out.
    addLeftover("Group Containers/TEAM1.com.example.Editor.shared/g");
    addLeftover("Group Containers/com.example.Editor/g");
    addLeftover("Group Containers/TEAM2.com.example.EditorPro/g");
    addLeftover("Group Containers/com.example.Edit/g");

    const auto L = [&](const std::string& r) { return library(r); };
    // Expected order: the bundle, then the identifier-based Library folders, then the cookie
    // files, then the LaunchAgents entry, then the three name folders, then the group containers.
    // WebKit and HTTPStorages both report webData, and both cookie files report cookies, so a kind
    // alone does not identify a location.
    EXPECT_THAT(kindsAndPaths({.name = "Editor", .appID = b, .path = bundle, .version = "1"}),
                ElementsAre(std::pair{UninstallItemKind::application, bundle},
                            std::pair{UninstallItemKind::appSupport, L("Application Support/" + b)},
                            std::pair{UninstallItemKind::caches, L("Caches/" + b)},
                            std::pair{UninstallItemKind::containers, L("Containers/" + b)},
                            std::pair{UninstallItemKind::savedState, L("Saved Application State/" + b + ".savedState")},
                            std::pair{UninstallItemKind::logs, L("Logs/" + b)},
                            std::pair{UninstallItemKind::appScripts, L("Application Scripts/" + b)},
                            std::pair{UninstallItemKind::webData, L("WebKit/" + b)},
                            std::pair{UninstallItemKind::webData, L("HTTPStorages/" + b)},
                            std::pair{UninstallItemKind::preferences, L("Preferences/" + b + ".plist")},
                            std::pair{UninstallItemKind::cookies, L("Cookies/" + b + ".binarycookies")},
                            std::pair{UninstallItemKind::cookies, L("HTTPStorages/" + b + ".binarycookies")},
                            std::pair{UninstallItemKind::autostartEntries, launch},
                            std::pair{UninstallItemKind::appSupport, L("Application Support/Editor")},
                            std::pair{UninstallItemKind::caches, L("Caches/Editor")},
                            std::pair{UninstallItemKind::logs, L("Logs/Editor")},
                            std::pair{UninstallItemKind::groupContainers,
                                      L("Group Containers/TEAM1.com.example.Editor.shared")},
                            std::pair{UninstallItemKind::groupContainers, L("Group Containers/com.example.Editor")}));
    (void)support;
}

// Each hostile string contains a slash, a dot-dot, a lone dot or nothing at all, and yields no
// candidate. So no joined path can climb out of a Library folder.
TEST_F(AppUninstallerTest, NamesAndIdentifiersThatCouldLeaveTheirFolderBuildNoPath) {
    addLeftover("Application Support/only-by-name/x");
    for (const std::string hostile : {"", "..", ".", "a/b", "../../etc", "com.x/..", "x..y"}) {
        EXPECT_THAT(LibraryUninstaller::leftoverCandidates(hostile, hostile, home()), IsEmpty()) << hostile;
    }
    // Without an identifier only the three name folders are looked at; a name
    // equal to the identifier adds nothing twice.
    auto byName = LibraryUninstaller::leftoverCandidates("", "only-by-name", home());
    // A name alone yields three candidates, and byName[0] shows Application Support comes first.
    ASSERT_EQ(byName.size(), 3u);
    EXPECT_EQ(byName[0].path, library("Application Support/only-by-name"));
    // An identifier whose name repeats it yields 12 candidates. This count pins down the table's
    // size.
    EXPECT_EQ(LibraryUninstaller::leftoverCandidates("same", "same", home()).size(), 12u);

    // A bundle path that is not an application of a search root is never offered.
    auto elsewhere = dir.makeDirectory("home/Documents/Fake.app").string();
    // Only candidates that exist on disk are offered. Of the three name folders, only Application
    // Support was created, so it is the single item.
    EXPECT_THAT(kindsAndPaths({.name = "only-by-name", .appID = "", .path = elsewhere, .version = ""}),
                ElementsAre(std::pair{UninstallItemKind::appSupport, library("Application Support/only-by-name")}));
}

// measuredSize must equal the file system's disk usage for a folder, including dot files and a
// .git tree. For a single file it must equal allocatedSize. So the figure shown is what deleting
// frees, not the bytes written.
TEST_F(AppUninstallerTest, SizesCountWhatRemovingGivesBack) {
    auto folder = dir / "measure";
    dir.write("measure/a", std::string(10000, 'a'));
    dir.write("measure/.hidden", std::string(50000, 'h'));
    dir.write("measure/.git/objects/big", std::string(50000, 'g'));
    auto single = dir.write("single", std::string(1234, 's'));

    EXPECT_EQ(measuredSize(fileSystem, folder.string()), fileSystem.diskUsage(folder.string())) << "hidden ones go too";
    EXPECT_EQ(measuredSize(fileSystem, single.string()), fileSystem.attributes(single.string())->allocatedSize);
    // A missing path measures 0 instead of failing.
    EXPECT_EQ(measuredSize(fileSystem, (dir / "missing").string()), 0);
}

TEST_F(AppUninstallerTest, RemovesOnlySelectedItemsInsideTheLibraryAndLinksAsLinks) {
    auto keep = addLeftover("Caches/keep/file");
    auto gone = addLeftover("Caches/gone/file");
    auto outside = dir.write("home/Documents/precious", "x");
    auto target = dir.write("home/Documents/linked-target", "x");
    std::filesystem::create_directories(dir / "home/Library/Preferences");
    std::filesystem::create_symlink(target, dir / "home/Library/Preferences/link.plist");
    // Builds a caches item with a fresh id. Its size is taken as given rather than measured, and
    // the freed total below depends on that.
    auto item = [](std::string path, std::int64_t size, bool selected) {
        return model::UninstallItem{.id = platform::Uuid::random(), .kind = UninstallItemKind::caches,
                                    .path = std::move(path), .sizeBytes = size, .isSelected = selected};
    };

    // Six items: one unselected, one removable folder, a file outside Library, the Caches category
    // folder itself, a symlink, and a path that does not exist.
    auto result = uninstaller.uninstallItems({item(library("Caches/keep"), 100, false), item(library("Caches/gone"), 200, true),
                                              item(outside.string(), 300, true), item(library("Caches"), 400, true),
                                              item(library("Preferences/link.plist"), 5, true),
                                              item(library("Caches/never-there"), 600, true)});
    // 205 is 200 for Caches/gone plus 5 for the link. The unselected 100 and the three failures
    // add nothing, so freedBytes sums the stated sizes of the items actually removed.
    EXPECT_EQ(result.freedBytes, 205);
    // Failures list the refused and the missing paths in input order. An unselected item is
    // neither freed nor a failure.
    EXPECT_THAT(result.failures,
                ElementsAre(outside.string(), library("Caches"), library("Caches/never-there")));
    EXPECT_TRUE(std::filesystem::exists(keep));
    // The whole gone folder is removed, not only the file inside it.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(gone).parent_path()));
    EXPECT_TRUE(std::filesystem::exists(outside));
    EXPECT_TRUE(std::filesystem::exists(target));
    // The link itself is removed, while its target in Documents remains.
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "home/Library/Preferences/link.plist"));

    // A call with nothing selected returns zero freed bytes and no failures.
    auto none = uninstaller.uninstallItems({item(library("Caches/keep"), 100, false)});
    EXPECT_EQ(none.freedBytes, 0);
    EXPECT_THAT(none.failures, IsEmpty());
}

// A container name matches when the identifier has the start or a dot before it, and a dot or the
// end after it. com.a.bc and xcom.a.b fail a boundary, and com.a is too short. The last case shows
// that a failed first occurrence (com.a.bb) does not stop a later exact occurrence from matching.
TEST(GroupContainerMatchTest, MatchesTheIdentifierBetweenDotsOnly) {
    for (const auto& [name, matches] : std::vector<std::pair<std::string, bool>>{
             {"com.a.b", true}, {"TEAM.com.a.b", true}, {"TEAM.com.a.b.shared", true}, {"com.a.b.x", true},
             {"com.a.bc", false}, {"xcom.a.b", false}, {"com.a", false}, {"TEAM.com.a.bb.com.a.b", true}}) {
        EXPECT_EQ(groupContainerMatches(name, "com.a.b"), matches) << name;
    }
    // An empty identifier matches nothing.
    EXPECT_FALSE(groupContainerMatches("anything", ""));
}

// Identifiers with no inner dot, such as com or group, would match every container carrying that
// label, so they match none. a. with its trailing dot also fails against a..b.
TEST(GroupContainerMatchTest, AnIdentifierOfOneLabelClaimsNoContainer) {
    for (const auto& [name, id] : std::vector<std::pair<std::string, std::string>>{
             {"TEAM.com.other.app", "com"}, {"group.com.other", "group"}, {"com", "com"}, {"a..b", "a."}}) {
        EXPECT_FALSE(groupContainerMatches(name, id)) << id;
    }
    // Two labels are enough, and a prefix label such as group before them is allowed.
    EXPECT_TRUE(groupContainerMatches("group.vendor.app", "vendor.app"));
}

// home/Library is itself a symlink to a folder outside the home. Removing through it is refused
// and reported, and the file behind the link stays.
TEST_F(AppUninstallerTest, NothingIsRemovedThroughALinkedLibrary) {
    const auto outside = dir.write("outside/Caches/com.example.x/data", "precious");
    std::filesystem::create_directories(dir / "home");
    std::filesystem::create_symlink(dir / "outside", dir / "home/Library");
    const auto result = uninstaller.uninstallItems({model::UninstallItem{.id = platform::Uuid::random(),
                                                                         .kind = UninstallItemKind::caches,
                                                                         .path = library("Caches/com.example.x"),
                                                                         .sizeBytes = 8,
                                                                         .isSelected = true}});
    EXPECT_THAT(result.failures, ElementsAre(library("Caches/com.example.x")));
    EXPECT_TRUE(std::filesystem::exists(outside));
}

TEST_F(AppUninstallerTest, ABindMountInsideALeftoverStaysWithWhatItShowsAndTheLeftoverIsKept) {
    const auto outside = dir.write("outside/precious", "not the home's");
    addLeftover("Caches/com.example.x/blob");
    const auto mountPoint = dir.makeDirectory("home/Library/Caches/com.example.x/mnt").string();
    // Runs the lambda in a private mount namespace so the bind mount can be made. The lambda
    // returns text that is empty on success. run.entered tells whether the namespace could be
    // created.
    const auto run = testing::inPrivateMounts([&] {
        if (auto failure = testing::bindMount((dir / "outside").string(), mountPoint); !failure.empty()) return failure;
        // The item carries only kind, path and selection, which is enough for removal.
        const auto result = uninstaller.uninstallItems(
            {{.kind = UninstallItemKind::caches, .path = library("Caches/com.example.x"), .isSelected = true}});
        // Expected: no failure, and exactly one kept-back item with the mountPointInside reason.
        const bool kept = result.failures.empty() && result.keptBack.size() == 1 &&
                          result.keptBack[0].reason == model::KeptBackReason::mountPointInside;
        // The mounted folder's content must survive while the leftover's own blob is gone. So
        // removal empties the leftover but stops at the mount point.
        const bool wentInside = std::filesystem::exists(outside) && !std::filesystem::exists(library("Caches/com.example.x/blob"));
        // Each failed check adds its own phrase, so an empty text means both held.
        return std::string(kept ? "" : "not kept for its mount point; ") + (wentInside ? "" : "what went; ");
    });
    // Where no namespace can be entered, the test is skipped rather than failed.
    if (!run.entered) GTEST_SKIP() << "no private mount namespace: " << run.text;
    EXPECT_EQ(run.text, "");
}

TEST(AppUninstallerLinuxTest, ListsDesktopEntriesAndFindsLeftoversInTheXdgFoldersByIdAndName) {
    testing::TempDir dir;
    platform::PosixFileSystem fileSystem;
    const auto home = (dir / "home").string();
    const auto table = platform::HostTable::linuxDesktop(platform::HostLayout::forHome(dir / "home", dir / "sys"),
                                                         fileSystem, 1000);
    AppUninstaller uninstaller{fileSystem, table};
    const auto entry = [](const std::string& name) {
        return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + name + "\n";
    };
    // The user's entry and a system entry share the id org.example.Notes, and only the user's is
    // listed. The NoDisplay entry and the non-.desktop file are not listed at all.
    const auto mine = dir.write("home/.local/share/applications/org.example.Notes.desktop", entry("Notes")).string();
    dir.write("sys/usr/share/applications/org.example.Notes.desktop", entry("Shadowed"));
    const auto shared = dir.write("sys/usr/share/applications/viewer.desktop", entry("Viewer")).string();
    dir.write("sys/usr/share/applications/hidden.desktop", "[Desktop Entry]\nType=Application\nName=H\nNoDisplay=true\n");
    dir.write("sys/usr/share/applications/readme.txt", "x");

    std::vector<std::pair<std::string, std::string>> listed;
    for (const auto& app : uninstaller.listInstalledApps()) listed.emplace_back(app.appID, app.path);
    // Ids are the entry file names without .desktop.
    EXPECT_THAT(listed, ElementsAre(std::pair{"org.example.Notes", mine}, std::pair{"viewer", shared}));

    const std::string id = "org.example.Notes";
    // Leftovers keyed by id in config, data, state and autostart, one keyed by name in the cache,
    // and a NotesPro folder that only shares a prefix.
    for (const auto* relative : {".config/org.example.Notes/a", ".local/share/org.example.Notes/b",
                                 ".cache/Notes/c", ".local/state/org.example.Notes/d",
                                 ".config/autostart/org.example.Notes.desktop", ".config/org.example.NotesPro/e"})
        dir.write(std::filesystem::path("home") / relative, "x");
    std::vector<std::pair<UninstallItemKind, std::string>> found;
    const model::InstalledApp notes{.name = "Notes", .appID = id, .path = mine, .version = ""};
    const auto survey = uninstaller.surveyLeftovers(notes);
    for (const auto& item : survey.items) found.emplace_back(item.kind, item.path);
    // Only the entry and the name-keyed cache are offered. NotesPro is never matched.
    EXPECT_THAT(found, ElementsAre(std::pair{UninstallItemKind::application, mine},
                                   std::pair{UninstallItemKind::caches, home + "/.cache/Notes"}));
    // The system entry the user's shadows comes back, and keeps its folders.
    std::vector<std::string> kept;
    for (const auto& item : survey.keptBack) kept.push_back(model::keptBackReasonText(item) + ": " + item.path);
    // Each id-keyed location is held back because the shadowed system entry, with the same id,
    // would use it too. The reason text names that entry.
    const auto shadowed = "also used by Shadowed: " + home;
    EXPECT_THAT(kept, ElementsAre(shadowed + "/.config/" + id, shadowed + "/.local/share/" + id, shadowed + "/.local/state/" + id,
                                  shadowed + "/.config/autostart/" + id + ".desktop"));
    // So does an entry that appeared since the survey.
    dir.write("home/.local/share/applications/pad.desktop", "[Desktop Entry]\nName=Pad\nType=Application\nExec=pad\nPath=" + home + "/.cache/Notes");
    // Passing the app again lets uninstallItems repeat the sharing check at removal time, which
    // catches the entry written after the survey.
    const auto removed = uninstaller.uninstallItems(survey.items, notes);
    ASSERT_THAT(removed.failures, IsEmpty());
    ASSERT_EQ(removed.keptBack.size(), 1u);
    // The cache is kept for Pad while the Notes entry itself is removed.
    EXPECT_EQ(model::keptBackReasonText(removed.keptBack[0]) + ": " + removed.keptBack[0].path, "also used by Pad: " + home + "/.cache/Notes");
    EXPECT_EQ(std::pair(std::filesystem::exists(mine), std::filesystem::exists(home + "/.cache/Notes")), std::pair(false, true));

    // A system-wide entry is listed, never removed.
    const auto result = uninstaller.uninstallItems({model::UninstallItem{.id = platform::Uuid::random(),
                                                                         .kind = UninstallItemKind::application,
                                                                         .path = shared,
                                                                         .sizeBytes = 1,
                                                                         .isSelected = true}});
    // The system entry under sys/usr/share is refused and stays, even when someone builds the item
    // by hand.
    EXPECT_THAT(result.failures, ElementsAre(shared));
    EXPECT_TRUE(std::filesystem::exists(shared));
}


// Desktop entries whose id, executable or name is one of the desktop's shared
// places, another application's folder or this program's own data.
TEST(AppUninstallerLinuxTest, SharedPlacesAreNeverLeftovers) {
    testing::TempDir dir;
    platform::PosixFileSystem fileSystem;
    const auto table = platform::HostTable::linuxDesktop(platform::HostLayout::forHome(dir / "home", dir / "sys"),
                                                         fileSystem, 1000);
    AppUninstaller uninstaller{fileSystem, table};
    // Files in places the desktop shares or other programs own, including this program's own
    // settings and backups. Every one must survive every case.
    const std::vector<std::string> shared = {
        ".config/autostart/other.desktop", ".config/systemd/user/a.service", ".config/dconf/user",
        ".config/google-chrome/Default/Cookies", ".cache/google-chrome/x", ".config/mimeapps.list",
        ".config/user-dirs.dirs", ".config/zentrel/settings.json", ".local/share/zentrel/backups/x",
        ".local/share/applications/viewer.desktop", ".local/share/Trash/files/x", ".local/share/keyrings/login",
        ".local/share/flatpak/x", ".config/discord/Local Storage"};
    for (const auto& relative : shared) dir.write(std::filesystem::path("home") / relative, "x");

    struct Case {
        std::string id, name, exec;
    };
    // Each case names an entry after such a place by its id, its name or its executable. The last
    // case uses a web-app style id with an app-id argument, and a name equal to another program's
    // config folder.
    const Case cases[] = {
        {"launcher1", "applications", "launcher1"}, {"applications", "Applications", "x1"},
        {"Trash", "Trash", "trash"},                {"autostart", "Autostart", "autostart"},
        {"systemd", "S", "systemd"},                {"x2", "dconf", "dconf"},
        {"google-chrome", "Chrome", "google-chrome"}, {"keyrings", "K", "k"},
        {"flatpak", "F", "f"},                      {"zentrel", "Z", "z"},
        {"x3", " zentrel ", "zentrel"},             {"mimeapps.list", "M", "m"},
        {"user-dirs.dirs", "U", "u"},
        {"chrome-abcdef-Default", "discord", "/opt/google/chrome/google-chrome --app-id=abcdef"},
    };
    // Entries accumulate across cases in one applications folder. Each survey must still offer
    // nothing but its own entry file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id + " / " + c.name);
        const auto path = dir.write("home/.local/share/applications/" + c.id + ".desktop",
                                    "[Desktop Entry]\nType=Application\nName=" + c.name + "\nExec=" + c.exec + "\n")
                              .string();
        std::vector<std::string> found;
        for (const auto& item :
             uninstaller.surveyLeftovers({.name = c.name, .appID = c.id, .path = path, .version = ""}).items)
            found.push_back(item.path);
        EXPECT_THAT(found, ElementsAre(path));
    }
    // No survey touched any shared file.
    for (const auto& relative : shared) EXPECT_TRUE(std::filesystem::exists(dir / "home" / relative)) << relative;

    // Items naming such a place are refused, whoever made them.
    const auto keyrings = (dir / "home/.local/share/keyrings").string();
    // A hand-made appSupport item naming the keyrings folder is refused at removal.
    const auto result = uninstaller.uninstallItems({model::UninstallItem{
        .id = platform::Uuid::random(), .kind = UninstallItemKind::appSupport, .path = keyrings, .sizeBytes = 1, .isSelected = true}});
    EXPECT_THAT(result.failures, ElementsAre(keyrings));
    EXPECT_TRUE(std::filesystem::exists(keyrings));
}

TEST(AppUninstallerLinuxTest, LeftoverNamesComeFromTheIdAndTheExecutable) {
    // Surrounding spaces are trimmed from the id, the executable and the name. In this plain case
    // all three come back, in that order.
    EXPECT_THAT(leftoverNames(" org.example.Notes ", "notes", " Notes "), ElementsAre("org.example.Notes", "notes", "Notes"));
    // Here the name is dropped, and only the id and the executable name remain.
    EXPECT_THAT(leftoverNames("chrome-abc-Default", "google-chrome", "Discord"), ElementsAre("chrome-abc-Default", "google-chrome"));
    // An id of .. yields no names at all, even alongside a usable name.
    EXPECT_THAT(leftoverNames("..", "", "x"), IsEmpty());
}
// Applications a package manager installed, on a scratch system root with
// dpkg's file lists and Flatpak's and Snap's exported entries.
TEST(AppUninstallerLinuxTest, APackagesFilesAreNeverOfferedOnlyTheUsersOwnLeftovers) {
    testing::TempDir dir;
    platform::PosixFileSystem fileSystem;
    const auto home = (dir / "home").string();
    const auto table = platform::HostTable::linuxDesktop(platform::HostLayout::forHome(dir / "home", dir / "sys"),
                                                         fileSystem, 1000);
    AppUninstaller uninstaller{fileSystem, table};
    const auto entry = [](const std::string& name, const std::string& exec) {
        return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + "\n";
    };
    // A dpkg file list named package:arch claims the entry's path. The owner reported is inkpad
    // without the architecture part. other.list claims nothing relevant.
    dir.write("sys/var/lib/dpkg/info/inkpad:amd64.list", "/.\n/usr/bin/inkpad\n/usr/share/applications/inkpad.desktop\n");
    dir.write("sys/var/lib/dpkg/info/other.list", "/usr/share/doc/other\n");
    const auto inkpad = dir.write("sys/usr/share/applications/inkpad.desktop", entry("Inkpad", "inkpad %F")).string();
    // An entry under /usr/local that no list claims has no package owner.
    const auto loose = dir.write("sys/usr/local/share/applications/loose.desktop", entry("Loose", "loose")).string();
    // Entries exported by Flatpak and Snap. The tests below show the owner is derived for each.
    dir.write("sys/var/lib/flatpak/exports/share/applications/org.example.Draw.desktop",
              entry("Draw", "/usr/bin/flatpak run org.example.Draw"));
    dir.write("sys/var/lib/snapd/desktop/applications/notes_notes.desktop", entry("Notes", "/snap/bin/notes"));
    dir.write("home/.config/inkpad/settings", "s");
    // Autostart entries: two run inkpad, one by bare name and one by full path. A third's file
    // name only starts with inkpad, and it runs another program.
    dir.write("home/.config/autostart/inkpad-helper.desktop", entry("Inkpad helper", "inkpad --tray"));
    dir.write("home/.config/autostart/tray.desktop", entry("Tray", "/usr/bin/inkpad --tray"));
    dir.write("home/.config/autostart/inkpadder.desktop", entry("Other", "other"));
    dir.write("home/.var/app/org.example.Draw/data/d", "d");
    dir.write("home/snap/notes/1/n", "n");

    std::map<std::string, model::InstalledApp> apps;
    // Keyed by appID. notes_notes is the Snap entry's id.
    for (auto& app : uninstaller.listInstalledApps()) apps[app.appID] = app;
    using Manager = model::PackageOwner::Manager;
    ASSERT_TRUE(apps.at("inkpad").package);
    EXPECT_EQ(*apps.at("inkpad").package, (model::PackageOwner{Manager::dpkg, "inkpad"}));
    // removalCommand renders the command a user would run. The Snap entry notes_notes maps to the
    // package notes.
    EXPECT_EQ(apps.at("inkpad").package->removalCommand(), "sudo apt remove inkpad");
    EXPECT_EQ(apps.at("org.example.Draw").package->removalCommand(), "flatpak uninstall org.example.Draw");
    EXPECT_EQ(apps.at("notes_notes").package->removalCommand(), "sudo snap remove notes");
    EXPECT_FALSE(apps.at("loose").package);

    const auto leftovers = [&](const std::string& id) {
        std::vector<std::pair<UninstallItemKind, std::string>> found;
        for (const auto& item : uninstaller.surveyLeftovers(apps.at(id)).items)
            found.emplace_back(item.kind, item.path);
        return found;
    };
    // For a packaged app only the user's own files are offered: the config folder as preferences,
    // and the autostart entries that run its executable by name or path. The package-owned system
    // entry is absent, and inkpadder is not matched.
    EXPECT_THAT(
        leftovers("inkpad"),
        ElementsAre(std::pair{UninstallItemKind::preferences, home + "/.config/inkpad"},
                    std::pair{UninstallItemKind::autostartEntries, home + "/.config/autostart/inkpad-helper.desktop"},
                    std::pair{UninstallItemKind::autostartEntries, home + "/.config/autostart/tray.desktop"}));
    // Flatpak data lives under ~/.var/app/<id>, Snap data under ~/snap/<package>.
    EXPECT_THAT(leftovers("org.example.Draw"),
                ElementsAre(std::pair{UninstallItemKind::appSupport, home + "/.var/app/org.example.Draw"}));
    EXPECT_THAT(leftovers("notes_notes"), ElementsAre(std::pair{UninstallItemKind::appSupport, home + "/snap/notes"}));

    // Well-known applications keep their data under names of their own.
    dir.write("sys/var/lib/dpkg/info/firefox-esr.list", "/usr/share/applications/firefox-esr.desktop\n");
    dir.write("sys/var/lib/dpkg/info/chromium.list", "/usr/share/applications/chromium.desktop\n");
    dir.write("sys/usr/share/applications/firefox-esr.desktop",
              entry("Firefox ESR", "/usr/lib/firefox-esr/firefox-esr %u"));
    dir.write("sys/usr/share/applications/chromium.desktop", entry("Chromium", "/usr/bin/chromium %U"));
    for (const auto* relative : {".mozilla/firefox/abc.default/cookies.sqlite", ".cache/mozilla/firefox/c",
                                 ".config/chromium/Default/Cookies", ".cache/chromium/Default/c"})
        dir.write(std::filesystem::path("home") / relative, "x");
    for (auto& app : uninstaller.listInstalledApps()) apps[app.appID] = app;
    // firefox-esr maps to ~/.mozilla and its cache folder. chromium maps to its cache folder and
    // then its config folder, in that order.
    EXPECT_THAT(leftovers("firefox-esr"),
                ElementsAre(std::pair{UninstallItemKind::appSupport, home + "/.mozilla"},
                            std::pair{UninstallItemKind::caches, home + "/.cache/mozilla"}));
    EXPECT_THAT(leftovers("chromium"),
                ElementsAre(std::pair{UninstallItemKind::caches, home + "/.cache/chromium"},
                            std::pair{UninstallItemKind::appSupport, home + "/.config/chromium"}));
    // Such mappings belong to their own package alone, so inkpad does not pick up ~/.mozilla.
    EXPECT_THAT(leftovers("inkpad"), ::testing::Not(::testing::Contains(
                                         std::pair{UninstallItemKind::appSupport, home + "/.mozilla"})));
    // Removing the surveyed items succeeds and takes ~/.mozilla with it.
    EXPECT_TRUE(uninstaller.uninstallItems(uninstaller.surveyLeftovers(apps.at("firefox-esr")).items).failures.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "home/.mozilla"));

    auto items = uninstaller.surveyLeftovers(apps.at("org.example.Draw")).items;
    EXPECT_TRUE(uninstaller.uninstallItems(items).failures.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "home/.var/app/org.example.Draw"));
    // Both package-owned system entries are still there after both removals.
    EXPECT_TRUE(std::filesystem::exists(inkpad));
    EXPECT_TRUE(std::filesystem::exists(loose));
}

// A Linux desktop's home and system root in a scratch folder.
class LinuxUninstallerTest : public ::testing::Test {
protected:
    // Declared first so the home string and the uninstaller below can be built from it.
    testing::TempDir dir;
    platform::PosixFileSystem fileSystem;
    std::string home = (dir / "home").string();
    // Built from dir and fileSystem, which are declared above it and so already exist.
    AppUninstaller uninstaller{
        fileSystem, platform::HostTable::linuxDesktop(platform::HostLayout::forHome(dir / "home", dir / "sys"), fileSystem, 1000)};
};

}  // namespace
}  // namespace zentrel::services

namespace zentrel::model {
// Google Test finds this printer by argument-dependent lookup in KeptBackItem's namespace. Failing
// comparisons of kept-back lists then show the path, the reason as a number, and the detail.
void PrintTo(const KeptBackItem& item, std::ostream* out) {
    *out << item.path << " (" << static_cast<int>(item.reason) << " " << item.detail << ")";
}
}  // namespace zentrel::model

namespace zentrel::services {
namespace {

// A scratch home with the programs and files entries may point at.
void writeProgramsHome(testing::TempDir& dir) {
    // Each program is a 4096-byte file with the owner execute bit added. So sizes are nonzero, and
    // programs differ from plain files by that bit.
    const auto program = [&](const std::string& relative) {
        std::filesystem::permissions(dir.write("home/" + relative, std::string(4096, 'x')),
                                     std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    };
    // Programs in many placements: under .local/opt and .local/bin, as AppImages, in a versioned
    // game folder, in a suite folder, as a dotfile, inside Pictures and in a settings folder.
    for (const auto* relative : {".local/opt/inkpad/inkpad", ".local/opt/inkpad/inkpad-helper", ".local/bin/tool",
                                 ".local/opt/office/soffice", "Applications/Sketch.AppImage", "Applications/Other.AppImage",
                                 "games/Quest-1.2/run", "tools/suite/writer", "tools/suite/calc", ".bashrc",
                                 "Pictures/Holiday/holiday", ".config/runner/run"})
        program(relative);
    // Plain files beside them, without the execute bit.
    for (const auto* relative : {".local/opt/inkpad/notes.txt", ".local/opt/inkpad/lib/libink.so",
                                 ".local/share/keyrings/login", "Pictures/Holiday/beach.jpg", "Applications/readme"})
        dir.write(std::filesystem::path("home") / relative, "user's");
    dir.write("sys/usr/bin/python3", "elf");
    // An absolute link to a system program, a relative link into the home's own program, and a
    // games/holiday link to a folder under Pictures.
    std::filesystem::create_symlink(dir / "sys/usr/bin/python3", dir / "home/.local/bin/python3");
    std::filesystem::create_symlink("../opt/inkpad/inkpad", dir / "home/.local/bin/inkpad");
    std::filesystem::create_symlink("../Pictures/Holiday", dir / "home/games/holiday");
    dir.write("sys/opt/viewer/viewer", "v");
}

// Programs the user unpacked or copied into the home go with their entry, and
// only what is that application's alone: the sheet names what stays and why.
TEST(UserProgramUninstallTest, OnlyTheApplicationsOwnProgramIsOfferedAndWhatStaysIsNamed) {
    using Reason = model::KeptBackReason;
    // What a survey must hold back: where, under which reason, and with which detail text.
    struct Kept {
        std::string path;  // relative to the home
        Reason reason;
        std::string detail;
    };
    // One scenario: a label for the trace, the entries with the surveyed one first, the paths
    // offered, and the items kept back.
    struct Case {
        std::string label;
        // The entries, the one removed first: id and keys, "~" for the home.
        std::vector<std::pair<std::string, std::string>> entries;
        std::vector<std::string> offered;  // besides the entry, relative to the home
        std::vector<Kept> keptBack;
    };
    // Each case writes its entries, surveys the first one, and compares both lists exactly. For
    // usedByAnotherApp the detail is one other entry's Name; for the suite it is Calc, one of the
    // two others sharing soffice. For insideUserFolder the detail is the user folder, with ~
    // expanded.
    const std::vector<Case> cases = {
        {"own folder", {{"inkpad", "Name=Inkpad\nExec=~/.local/opt/inkpad/inkpad %F"}}, {".local/opt/inkpad"}, {}},
        {"program another entry runs",
         {{"inkpad-viewer", "Name=Inkpad Viewer\nExec=~/.local/opt/inkpad/inkpad --view"},
          {"inkpad", "Name=Inkpad\nExec=~/.local/opt/inkpad/inkpad %F"}},
         {},
         {{".local/opt/inkpad/inkpad", Reason::usedByAnotherApp, "Inkpad"}}},
        {"folder a hidden entry keeps a program in",
         {{"inkpad", "Name=Inkpad\nExec=~/.local/opt/inkpad/inkpad"},
          {"inkpad-helper", "Name=Inkpad Helper\nNoDisplay=true\nExec=~/.local/opt/inkpad/inkpad-helper"}},
         {".local/opt/inkpad/inkpad"},
         {{".local/opt/inkpad", Reason::usedByAnotherApp, "Inkpad Helper"}}},
        {"program another entry reaches through a link",
         {{"inkpad", "Name=Inkpad\nExec=~/.local/opt/inkpad/inkpad"}, {"ink", "Name=Ink\nExec=~/.local/bin/inkpad"}},
         {},
         {{".local/opt/inkpad/inkpad", Reason::usedByAnotherApp, "Ink"}}},
        {"one tool, two entries",
         {{"tooly", "Name=Tooly\nExec=~/.local/bin/tool"}, {"other", "Name=Other\nExec=~/.local/bin/tool --other"}},
         {},
         {{".local/bin/tool", Reason::usedByAnotherApp, "Other"}}},
        {"a suite's launcher",
         {{"writer", "Name=Writer\nExec=~/.local/opt/office/soffice --writer"},
          {"calc", "Name=Calc\nExec=~/.local/opt/office/soffice --calc"},
          {"impress", "Name=Impress\nExec=~/.local/opt/office/soffice --impress"}},
         {},
         {{".local/opt/office/soffice", Reason::usedByAnotherApp, "Calc"}}},
        {"link to the system's program",
         {{"py", "Name=Python\nExec=~/.local/bin/python3"}}, {}, {{".local/bin/python3", Reason::linkOutsideHome, ""}}},
        {"link to a program of the home goes as the link",
         {{"ink", "Name=Ink\nExec=~/.local/bin/inkpad"}}, {".local/bin/inkpad"}, {}},
        {"program through a linked folder of pictures",
         {{"holiday", "Name=Holiday\nExec=~/games/holiday/holiday"}},
         {},
         {{"games/holiday/holiday", Reason::throughLinkedFolder, ""}}},
        {"dotfile", {{"rc", "Name=Rc\nExec=bash\nTryExec=~/.bashrc"}}, {}, {{".bashrc", Reason::settingsFile, ""}}},
        {"settings folder", {{"runner", "Name=Runner\nExec=~/.config/runner/run"}}, {".config/runner"},
         {{".config/runner/run", Reason::settingsFile, ""}}},
        {"folder in Pictures",
         {{"holiday", "Name=Holiday\nExec=~/Pictures/Holiday/holiday"}},
         {"Pictures/Holiday/holiday"},
         {{"Pictures/Holiday", Reason::insideUserFolder, "~/Pictures"}}},
        {"not executable", {{"readme", "Name=Readme\nExec=~/Applications/readme"}}, {},
         {{"Applications/readme", Reason::notAProgram, ""}}},
        {"AppImage", {{"sketch", "Name=Sketch\nExec=env GDK_SCALE=2 \"~/Applications/Sketch.AppImage\""}},
         {"Applications/Sketch.AppImage"}, {}},
        {"working folder", {{"quest", "Name=Quest\nPath=~/games/Quest-1.2\nExec=./run"}}, {"games/Quest-1.2"}, {}},
        {"the same program by its working folder",
         {{"quest", "Name=Quest\nPath=~/games/Quest-1.2\nExec=./run"},
          {"quest2", "Name=Quest Again\nPath=~/games/Quest-1.2\nExec=run"}},
         {},
         {{"games/Quest-1.2/run", Reason::usedByAnotherApp, "Quest Again"}}},
        {"folder shared with another program",
         {{"suite", "Name=Suite\nExec=~/tools/suite/calc"}, {"writer", "Name=Writer\nTryExec=~/tools/suite/writer\nExec=writer"}},
         {"tools/suite/calc"},
         {{"tools/suite", Reason::usedByAnotherApp, "Writer"}}},
        {"shared place", {{"keys", "Name=Keys\nExec=~/.local/share/keyrings/login"}}, {}, {}},
        {"climbing path", {{"climb", "Name=Climb\nExec=~/games/../.local/opt/inkpad/inkpad"}}, {}, {}},
        {"system program", {{"viewer", "Name=Viewer\nExec=SYS/opt/viewer/viewer"}}, {}, {}},
        {"missing", {{"missing", "Name=Missing\nExec=~/.local/opt/missing/missing"}}, {}, {}},
    };
    // Every case gets a fresh scratch home, so one case's removals cannot affect the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        testing::TempDir dir;
        writeProgramsHome(dir);
        const auto home = (dir / "home").string();
        // Replaces each ~ with the home and each SYS with the system root, so entries and details
        // can name absolute paths.
        const auto expand = [&](std::string text) {
            for (std::size_t at; (at = text.find('~')) != std::string::npos;) text.replace(at, 1, home);
            for (std::size_t at; (at = text.find("SYS")) != std::string::npos;) text.replace(at, 3, (dir / "sys").string());
            return text;
        };
        std::vector<std::string> entryPaths;
        for (const auto& [id, keys] : c.entries) {
            entryPaths.push_back(dir.write("home/.local/share/applications/" + id + ".desktop",
                                           "[Desktop Entry]\nType=Application\n" + expand(keys) + "\n")
                                     .string());
        }
        platform::PosixFileSystem fileSystem;
        // A new uninstaller per case, over that case's roots.
        AppUninstaller uninstaller{fileSystem, platform::HostTable::linuxDesktop(
                                                   platform::HostLayout::forHome(dir / "home", dir / "sys"), fileSystem, 1000)};
        const auto& [id, keys] = c.entries.front();
        // Surveys the first entry, using its id as both name and appID.
        const auto found = uninstaller.surveyLeftovers({.name = id, .appID = id, .path = entryPaths.front()});

        std::vector<std::pair<UninstallItemKind, std::string>> items;
        for (const auto& item : found.items) items.emplace_back(item.kind, item.path);
        std::vector<std::pair<UninstallItemKind, std::string>> expected;
        // An offered path under .config is expected as preferences and any other as application.
        // The entry file itself is always expected as application.
        for (const auto& relative : c.offered) {
            const auto kind = relative.starts_with(".config/") ? UninstallItemKind::preferences : UninstallItemKind::application;
            expected.emplace_back(kind, home + "/" + relative);
        }
        expected.emplace_back(UninstallItemKind::application, entryPaths.front());
        // Both sides are sorted, so the comparison ignores the order of the offered items.
        std::sort(items.begin(), items.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(items, expected);
        std::vector<model::KeptBackItem> keptBack;
        for (const auto& kept : c.keptBack)
            keptBack.push_back({home + "/" + kept.path, kept.reason, expand(kept.detail)});
        // Kept-back items compare in order, with paths made absolute and details expanded.
        EXPECT_EQ(found.keptBack, keptBack);

        // Removing everything offered removes nothing else of the home.
        std::set<std::string> before;
        // Records every path of the home before removal.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir / "home")) before.insert(entry.path());
        EXPECT_THAT(uninstaller.uninstallItems(found.items).failures, IsEmpty());
        for (const auto& path : before) {
            // A path counts as listed when it is an offered item or lies below one. The trailing
            // slash stops inkpad from matching inkpad-helper.
            const bool listed = std::any_of(found.items.begin(), found.items.end(), [&](const auto& item) {
                return path == item.path || path.starts_with(item.path + "/");
            });
            // symlink_status does not follow links, so a link counts by its own presence. Listed
            // paths must be gone, and every other path must remain.
            EXPECT_EQ(std::filesystem::symlink_status(path).type() != std::filesystem::file_type::not_found, !listed)
                << path;
        }
    }
}

TEST_F(LinuxUninstallerTest, AProgramNoEntryOffersIsRefusedWhoeverMadeTheItem) {
    std::filesystem::permissions(dir.write("home/.local/opt/inkpad/inkpad", std::string(4096, 'x')),
                                 std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    dir.write("home/.local/opt/inkpad/lib/libink.so", std::string(4096, 'y'));
    dir.write("home/tools/suite/writer", "w");
    const auto entry = dir.write("home/.local/share/applications/inkpad.desktop",
                                 "[Desktop Entry]\nType=Application\nName=Inkpad\nExec=" + home +
                                     "/.local/opt/inkpad/inkpad %F\n")
                           .string();
    // The survey offers the program folder first and the entry file second.
    auto items = uninstaller.surveyLeftovers({.name = "Inkpad", .appID = "inkpad", .path = entry}).items;
    ASSERT_EQ(items.size(), 2u);
    // The folder's size covers both 4096-byte files, so it is at least 8192.
    EXPECT_GE(items[0].sizeBytes, 8192);
    // A hand-made item for a folder that no entry offers as a program.
    items.push_back({.id = platform::Uuid::random(), .kind = UninstallItemKind::application,
                     .path = home + "/tools/suite", .sizeBytes = 1, .isSelected = true});
    const auto result = uninstaller.uninstallItems(items);
    // Only the hand-made item fails, and freedBytes is the sum of the two offered items' sizes.
    EXPECT_THAT(result.failures, ElementsAre(home + "/tools/suite"));
    EXPECT_EQ(result.freedBytes, items[0].sizeBytes + items[1].sizeBytes);
    EXPECT_FALSE(std::filesystem::exists(dir / "home/.local/opt/inkpad"));
    // The parent .local/opt survives. Only the program folder goes.
    EXPECT_TRUE(std::filesystem::exists(dir / "home/.local/opt"));
    EXPECT_TRUE(std::filesystem::exists(dir / "home/tools/suite/writer"));
}

// A program folder holding the kept copy of a duplicate group a clean went by goes only while another copy
// of it is left; else it stays, and says why.
TEST_F(LinuxUninstallerTest, AFolderHoldingTheLastCopyOfADuplicateGroupStays) {
    // Runs twice in one scratch home: first with no other copy of the manual, then with one in
    // Downloads.
    for (const bool otherCopyLeft : {false, true}) {
        std::filesystem::permissions(dir.write("home/.local/opt/inkpad-2.1/inkpad", std::string(4096, 'x')),
                                     std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
        const auto manual = dir.write("home/.local/opt/inkpad-2.1/manual.pdf", std::string(5000, 'm'));
        // Without another copy, the Downloads path is named but never written.
        const auto copy = otherCopyLeft ? dir.write("home/Downloads/manual.pdf", std::string(5000, 'm')) : dir / "home/Downloads/manual.pdf";
        // The group holds the program folder's manual as keeper, plus the Downloads copy.
        model::DuplicateGroup group{"1", model::DuplicateKind::documentHash, {}};
        for (const auto& path : {manual, copy}) {
            // Scanned facts come from each member's own attributes when the copy exists. When it
            // does not, the manual's attributes are used, so the group still records two members.
            const auto now = fileSystem.attributes((otherCopyLeft ? path : manual).string());
            group.members.push_back({.path = path.string(), .isKeeper = path == manual,
                                     .scanned = model::ScannedContent{now->identity, now->size, now->modifiedNanoseconds, now->changedNanoseconds}});
        }
        // The location of the stored group file follows from the host table.
        const auto stored = engine::storedDuplicateGroupsPath(
            platform::HostTable::linuxDesktop(platform::HostLayout::forHome(dir / "home", dir / "sys"), fileSystem, 1000));
        // The clean that took the copy, then a later one whose scan no longer finds the group.
        ASSERT_FALSE(engine::keepDuplicateGroups(stored, {group}) || engine::keepDuplicateGroups(stored, {{"2", group.kind, {}}}));
        const auto entry = dir.write("home/.local/share/applications/inkpad.desktop",
                                     "[Desktop Entry]\nType=Application\nName=Inkpad\nExec=" + home + "/.local/opt/inkpad-2.1/inkpad\n");
        const auto items =
            uninstaller.surveyLeftovers({.name = "Inkpad", .appID = "inkpad", .path = entry.string()}).items;
        const auto result = uninstaller.uninstallItems(items);
        // The manual survives exactly when it is the last copy.
        EXPECT_EQ(std::filesystem::exists(manual), !otherCopyLeft);
        if (otherCopyLeft) continue;
        ASSERT_EQ(result.keptBack.size(), 1u);
        EXPECT_EQ(result.keptBack[0].path, home + "/.local/opt/inkpad-2.1");
        // The reason text names the file whose last copy the folder holds.
        EXPECT_EQ(model::keptBackReasonText(result.keptBack[0]), "kept: the last copy of manual.pdf");
    }
}

// A Vietnamese window lists the entries' Vietnamese names; the files the
// application left are found as in any language.
TEST_F(LinuxUninstallerTest, AnEntrysNameIsInTheWindowsLanguageWhileItsFilesKeepTheirOwn) {
    // Sets the desktop language for this scope, so entry names are read for vi.
    testing::ScopedDesktopTexts vietnamese("vi");
    const auto path = dir.write("home/.local/share/applications/calc.desktop",
                                "[Desktop Entry]\nType=Application\nName=Calculator\nName[vi]=M\u00e1y t\u00ednh\n"
                                "Exec=calc\n").string();
    dir.write("home/.cache/calc/x", "x");
    // An autostart entry whose file name equals the id but whose Exec runs another program. It is
    // still offered below.
    dir.write("home/.config/autostart/calc.desktop", "[Desktop Entry]\nType=Application\nName=C\nExec=other\n");
    const auto apps = uninstaller.listInstalledApps();
    ASSERT_EQ(apps.size(), 1u);
    // The localized Name[vi] is listed instead of Name.
    EXPECT_EQ(apps[0].name, "M\u00e1y t\u00ednh");
    std::vector<std::string> found;
    for (const auto& item : uninstaller.surveyLeftovers(apps[0]).items) found.push_back(item.path);
    // Leftovers are still found by id, whatever name is displayed. IsSupersetOf allows the entry
    // file itself among the items.
    EXPECT_THAT(found, ::testing::IsSupersetOf({home + "/.cache/calc", home + "/.config/autostart/calc.desktop"}));
}

}  // namespace
}  // namespace zentrel::services
