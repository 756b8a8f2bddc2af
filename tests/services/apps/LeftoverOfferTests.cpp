// Removing one application offers only what no other entry of the home or
// the system claims, whichever way that entry reaches it.

#include "services/apps/AppUninstaller.hpp"

#include "platform/files/PosixFileSystem.hpp"
#include "platform/text/AsciiCase.hpp"

#include "doubles/FakeFileSystem.hpp"
#include "doubles/TempDir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <set>

namespace zentrel::services {
namespace {

namespace fs = std::filesystem;
using Reason = model::KeptBackReason;

// Every '~' in the text becomes the temporary home, wherever it stands, so "~/bin/x" and "$HOME"
// forms can be written the same way in case text.
std::string expanded(std::string text, const testing::TempDir& dir) {
    for (std::size_t at; (at = text.find('~')) != std::string::npos;) text.replace(at, 1, (dir / "home").string());
    return text;
}

// Writes the file, then adds the owner's execute bit, so lookups that require an executable accept
// it; the content defaults to "elf" when no script is given.
void makeProgram(testing::TempDir& dir, const std::string& relative, std::string_view text = "elf") {
    fs::permissions(dir.write(relative, text), fs::perms::owner_exec, fs::perm_options::add);
}

// Builds a real POSIX file system and a Linux desktop host with the home at dir/home, the system
// root at dir/sys and user id 1000, then surveys the listed application whose entry path matches.
// An unlisted entry records a failure and yields empty leftovers.
AppLeftovers survey(const testing::TempDir& dir, const std::string& entry) {
    platform::PosixFileSystem fileSystem;
    AppUninstaller uninstaller{fileSystem, platform::HostTable::linuxDesktop(
                                               platform::HostLayout::forHome(dir / "home", dir / "sys"), fileSystem, 1000)};
    for (const auto& app : uninstaller.listInstalledApps())
        if (app.path == entry) return uninstaller.surveyLeftovers(app);
    ADD_FAILURE() << "not listed: " << entry;
    return {};
}

// The application "sketchbox" (or the Flatpak org.example.Draw) beside one
// other entry; P, C, D, H and V stand for its program, its settings, data and
// cache folders and a Flatpak's data.
TEST(LeftoverOfferTest, WhatAnotherEntryClaimsStaysWithTheReason) {
    // One scenario: letters in offered and kept name paths through the map below. Each kept item
    // must carry reason, and its detail must match detail ignoring ASCII case. entry holds the
    // removed application's extra keys, except that the word "flatpak" selects the system Flatpak
    // entry instead.
    struct Case {
        std::string label;
        std::vector<std::pair<std::string, std::string>> others;  // file in the home, keys ("[" starts a raw file)
        std::string offered, kept;
        Reason reason = Reason::usedByAnotherApp;
        std::string entry = "Exec=~/.local/bin/sketchbox";  // its keys, or the Flatpak's entry
        std::string detail = "other";                        // the claimant named
    };
    const std::string apps = ".local/share/applications/";
    // To read a case: in "icon, argument and working folder", Icon claims D, Path claims H and the
    // argument claims C, while python3 names only an interpreter. P is therefore offered and CDH
    // kept. In "folder a shell line enters", the cd into the suite makes engine E unknowable.
    const std::vector<Case> cases = {
        {"alone", {}, "PCDH", ""},
        {"bare name on ~/.local/bin", {}, "PCDH", "", Reason::usedByAnotherApp, "Exec=sketchbox %F"},
        {"same program", {{apps + "other.desktop", "Exec=~/.local/bin/sketchbox --view"}}, "", "PCDH"},
        {"env assignment", {{apps + "other.desktop", "Exec=/usr/bin/env VAR=x ~/.local/bin/sketchbox"}}, "", "PCDH"},
        {"env -u", {{apps + "other.desktop", "Exec=env -u VAR -i sketchbox %U"}}, "", "PCDH"},
        {"sh -c", {{apps + "other.desktop", "Exec=sh -c \"exec $HOME/.local/bin/sketchbox --x\""}}, "", "PCDH"},
        {"nohup and nice", {{apps + "other.desktop", "Exec=nohup nice -n 5 sketchbox"}}, "", "PCDH"},
        {"zsh -c", {{apps + "other.desktop", "Exec=zsh -c \"sketchbox --x\""}}, "", "PCDH"},
        {"desktop action", {{apps + "other.desktop", "Exec=true\nActions=n;\n[Desktop Action n]\nName=N\nExec=sketchbox"}}, "", "PCDH"},
        {"prefixed id in a subfolder", {{apps + "kde/other.desktop", "Exec=~/.local/bin/sketchbox"}}, "", "PCDH"},
        {"over 1 MiB", {{apps + "other.desktop", "Exec=~/.local/bin/sketchbox\nComment=" + std::string(1 << 21, 'x')}}, "", "PCDH"},
        {"script that execs it", {{apps + "other.desktop", "Exec=~/bin/run-sb"}}, "", "PCDH"},
        {"link to it", {{apps + "other.desktop", "Exec=~/bin/sb"}}, "", "PCDH"},
        {"TryExec", {{apps + "other.desktop", "TryExec=~/.local/bin/sketchbox\nExec=true"}}, "", "PCDH"},
        {"icon, argument and working folder",
         {{apps + "other.desktop", "Icon=~/.local/share/sketchbox/i.png\nPath=~/.cache/sketchbox\nExec=python3 --conf=~/.config/sketchbox/c"}},
         "P", "CDH"},
        // A name is no program: the program stays only for a claimant of its path.
        {"name in another case", {{apps + "other.desktop", "Exec=true\nStartupWMClass=SketchBox"}}, "P", "CDH"},
        {"snap run", {{apps + "other.desktop", "Exec=snap run sketchbox.tray"}}, "P", "CDH"},
        {"autostart of another", {{".config/autostart/other.desktop", "Exec=~/.local/share/sketchbox/helper"}}, "PCH", "D"},
        {"shell command not followed", {{apps + "other.desktop", "Exec=sh -c \"cd /tmp; sketchbox\""}}, "", "PCDH",
         Reason::unknownClaimant},
        {"unparsable entry", {{apps + "other.desktop", "[Desktop Entry\nExec=~/.local/bin/sketchbox"}}, "", "PCDH",
         Reason::unknownClaimant},
        {"flatpak run", {{apps + "other.desktop", "Exec=flatpak run --branch=stable org.example.Draw"}}, "", "V",
         Reason::usedByAnotherApp, "flatpak"},
        {"unrelated", {{apps + "other.desktop", "Exec=~/.local/bin/other"}}, "PCDH", ""},
        // Every word of a Flatpak's command is accounted for, or nothing of it is.
        {"flatpak option with its value apart",
         {{apps + "other.desktop", "Exec=flatpak run --env GDK_SCALE=2 --command tool org.example.Draw"}}, "", "V",
         Reason::usedByAnotherApp, "flatpak"},
        {"flatpak --socket", {{apps + "other.desktop", "Exec=flatpak run --socket wayland org.example.Draw"}}, "", "V",
         Reason::usedByAnotherApp, "flatpak"},
        {"flatpak --persist", {{apps + "other.desktop", "Exec=flatpak run --persist .tool org.example.Draw"}}, "", "V",
         Reason::usedByAnotherApp, "flatpak"},
        {"flatpak --talk-name", {{apps + "other.desktop", "Exec=flatpak run --talk-name org.x.Y org.example.Draw"}}, "",
         "V", Reason::usedByAnotherApp, "flatpak"},
        {"flatpak option not in its manual", {{apps + "other.desktop", "Exec=flatpak run --frobnicate org.example.Draw"}},
         "", "V", Reason::unknownClaimant, "flatpak"},
        // What starts a program without a desktop entry of its own.
        {"D-Bus activatable entry",
         {{apps + "other.desktop", "DBusActivatable=true"},
          {".local/share/dbus-1/services/other.service", "[D-BUS Service]\nName=other\nExec=~/.local/bin/sketchbox --gapplication-service"}},
         "", "PCDH"},
        {"D-Bus service alone",
         {{".local/share/dbus-1/services/other.service", "[D-BUS Service]\nName=org.example.Other\nExec=~/.local/bin/sketchbox"}},
         "", "PCDH", Reason::usedByAnotherApp, "Exec=~/.local/bin/sketchbox", "other.service"},
        {"user unit", {{".config/systemd/user/other.service", "[Unit]\nDescription=O\n[Service]\nExecStart=%h/.local/bin/sketchbox -d"}},
         "", "PCDH", Reason::usedByAnotherApp, "Exec=~/.local/bin/sketchbox", "other.service"},
        {"user unit's ExecStartPre",
         {{".config/systemd/user/other.service", "[Service]\nExecStartPre=-%h/.local/bin/sketchbox --prepare\nExecStart=/bin/true"}},
         "", "PCDH", Reason::usedByAnotherApp, "Exec=~/.local/bin/sketchbox", "other.service"},
        {"gio launch of a desktop file",
         {{apps + "other.desktop", "Exec=gio launch ~/.local/opt/tool/tool.desktop"},
          {".local/opt/tool/tool.desktop", "[Desktop Entry]\nType=Application\nName=Tool\nExec=~/.local/bin/sketchbox"}},
         "", "PCDH"},
        {"gtk-launch of an id",
         {{apps + "other.desktop", "Exec=gtk-launch helper"},
          {apps + "helper.desktop", "[Desktop Entry]\nType=Application\nName=Helper\nHidden=true\nExec=~/.local/bin/sketchbox"}},
         "", "PCDH", Reason::usedByAnotherApp, "Exec=~/.local/bin/sketchbox", "Helper"},
        // Half understood is not understood.
        {"shell's $0", {{apps + "other.desktop", "Exec=sh -c 'exec \"$0\" --from-sh \"$@\"' ~/.local/bin/sketchbox"}}, "", "PCDH"},
        {"compound line's positional program", {{apps + "other.desktop", "Exec=sh -c 'cd /tmp; \"$0\"' ~/.local/bin/sketchbox"}},
         "", "PCDH", Reason::unknownClaimant},
        {"folder a shell line enters", {{apps + "other.desktop", "Exec=bash -lc \"cd ~/.local/opt/suite && ./start.sh\""}},
         "CDH", "E", Reason::unknownClaimant, "Exec=~/.local/opt/suite/engine"},
        {"unparsable entry of the same id",
         {{".local/share/flatpak/exports/share/applications/sketchbox.desktop", "[Desktop Entry\nbroken"}}, "", "PCDH",
         Reason::unknownClaimant, "Exec=~/.local/bin/sketchbox", "sketchbox"},
    };
    // P and E are single program files; the rest are folders, V being the Flatpak's own data under
    // ~/.var/app.
    const std::map<char, std::string> letters = {{'P', ".local/bin/sketchbox"}, {'C', ".config/sketchbox"},
                                                 {'D', ".local/share/sketchbox"}, {'H', ".cache/sketchbox"},
                                                 {'V', ".var/app/org.example.Draw"}, {'E', ".local/opt/suite/engine"}};
    // Each case gets a fresh temporary tree, so no file of one case can claim anything in another.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        testing::TempDir dir;
        makeProgram(dir, "home/.local/bin/sketchbox");
        // run-sb is a script that changes to the home and execs sketchbox by its full path, so
        // reading the script reveals the claim.
        makeProgram(dir, "home/bin/run-sb", expanded("#!/bin/sh\ncd ~\nexec ~/.local/bin/sketchbox \"$@\"\n", dir));
        // sb is a relative link to the program, so a claimant through sb must be traced to the
        // same real file.
        fs::create_symlink("../.local/bin/sketchbox", dir / "home/bin/sb");
        makeProgram(dir, "home/.local/opt/suite/engine");
        // start.sh runs ./engine relative to its folder, which a claimant only reaches after a cd
        // into the suite.
        makeProgram(dir, "home/.local/opt/suite/start.sh", "#!/bin/sh\n./engine\n");
        // Each folder letter gets a folder holding a file f, so there is something to offer; P and
        // E are files already.
        for (const auto& [letter, relative] : letters)
            if (letter != 'P' && letter != 'E') dir.write("home/" + relative + "/f", "user's");
        // The Flatpak's system entry exists in every case, giving the Flatpak cases an entry to
        // remove and the others an unrelated neighbour.
        dir.write("sys/var/lib/flatpak/exports/share/applications/org.example.Draw.desktop",
                  "[Desktop Entry]\nType=Application\nName=Draw\nExec=flatpak run org.example.Draw\n");
        const bool flatpak = c.entry == "flatpak";
        if (!flatpak) dir.write("home/" + apps + "sketchbox.desktop", expanded("[Desktop Entry]\nType=Application\nName=Sketchbox\n" + c.entry + "\n", dir));
        for (const auto& [file, keys] : c.others)
            dir.write("home/" + file, expanded(keys.starts_with('[') ? keys : "[Desktop Entry]\nType=Application\nName=Other\n" + keys + "\n", dir));
        const auto entry = flatpak ? dir / "sys/var/lib/flatpak/exports/share/applications/org.example.Draw.desktop"
                                   : dir / "home" / apps / "sketchbox.desktop";
        const auto found = survey(dir, entry.string());

        std::set<std::string> offered, kept, expectOffered, expectKept;
        // The removed entry itself is always offered, except for a Flatpak, whose exported entry
        // belongs to its package manager.
        if (!flatpak) expectOffered.insert(entry.string());  // a package's own entry is its manager's
        for (const auto& item : found.items) offered.insert(item.path);
        for (const auto& item : found.keptBack) {
            kept.insert(item.path);
            // Every kept item in one case shares one reason and one claimant, so a case can name
            // just one of each.
            EXPECT_EQ(item.reason, c.reason) << item.path;
            EXPECT_TRUE(platform::equalsIgnoringAsciiCase(item.detail, c.detail)) << item.detail;
        }
        for (char letter : c.offered) expectOffered.insert((dir / "home" / letters.at(letter)).string());
        for (char letter : c.kept) expectKept.insert((dir / "home" / letters.at(letter)).string());
        EXPECT_EQ(offered, expectOffered);
        EXPECT_EQ(kept, expectKept);
    }
}

// Homes as users have them: each launcher keeps what it may run, and the
// removed application "tool" (its entry, ~/.local/bin/tool, ~/.config/tool,
// ~/.local/share/tool) still offers its own. In `files`, "x:" makes an
// executable and "->" a link; "~" is the home, "/" the system root.
TEST(LeftoverOfferTest, EveryLauncherOfAHomeKeepsWhatItRuns) {
    // files pairs a path in "~" or system notation with its content. offered and kept are letter
    // sets, and dataDirs are extra data folders appended to the layout. entry is the removed
    // application's entry path.
    struct Case {
        std::string label;
        std::vector<std::pair<std::string, std::string>> files;
        std::string offered, kept;  // of "EPCD", and "A" the autostart entry, "R" the entry, "c" and "d" C and D through their real folder
        std::vector<std::string> dataDirs = {};
        std::string entry = "~/.local/share/applications/tool.desktop";
    };
    // app plus a name, then run plus a command, makes a minimal Application entry; cases join
    // these pieces to build their files.
    const std::string app = "[Desktop Entry]\nType=Application\nName=", run = "\nExec=", apps = "~/.local/share/applications/";
    const std::string auto_ = "~/.config/autostart/", units = "~/.config/systemd/user/";
    const std::vector<Case> cases = {
        {"autostart entries of another app", {{auto_ + "sync-helper.desktop", app + "S\nHidden=true" + run + "tool --sync"},
          {auto_ + "notify-helper.desktop", app + "N\nX-GNOME-Autostart-enabled=false" + run + "tool -n"}}, "E", "PCD"},
        {"autostart only it runs", {{auto_ + "at-login.desktop", app + "L" + run + "tool --tray"}}, "EPCDA", ""},
        {"hidden entry", {{apps + "other.desktop", app + "O\nHidden=true" + run + "~/.local/bin/tool"}}, "E", "PCD"},
        {"D-Bus activatable, no service", {{apps + "org.example.tool.desktop", app + "T\nDBusActivatable=true"}}, "E", "PCD"},
        {"runtime D-Bus service", {{"/run/user/1000/dbus-1/services/o.service", "[D-BUS Service]\nName=o\nExec=tool"}}, "E", "PCD"},
        {"socket unit", {{units + "o.socket", "[Socket]\nExecStartPre=%h/.local/bin/tool"}}, "E", "PCD"},
        {"unit only required", {{units + "default.target.requires/o.service", "->../../../u/o.service"},
                                {"~/.config/u/o.service", "[Service]\nExecStart=tool"}}, "E", "PCD"},
        {"vglrun", {{apps + "other.desktop", app + "O" + run + "vglrun tool"}}, "E", "PCD"},
        {"gamescope", {{apps + "other.desktop", app + "O" + run + "gamescope -w 1280 -h 720 -- tool"}}, "E", "PCD"},
        {"env ./x=y", {{apps + "other.desktop", app + "O" + run + "env ./x=y tool"}}, "E", "PCD"},
        {"service menu", {{"~/.local/share/kio/servicemenus/s.desktop", "[Desktop Entry]\nType=Service\nExec=tool %F"}}, "E", "PCD"},
        {"nautilus script", {{"~/.local/share/nautilus/scripts/Open", "x:#!/bin/sh\nexec tool \"$@\"\n"}}, "E", "PCD"},
        {"sway exec line", {{"~/.config/sway/config", "bar {}\nexec ~/.local/bin/tool"}}, "E", "PCD"},
        {"native messaging", {{"~/.mozilla/native-messaging-hosts/t.json", "{\"path\": \"~/.local/bin/tool\"}"}}, "E", "PCD"},
        {"URL launcher", {{apps + "Some Game.desktop", app + "Some Game" + run + "tool steam://rungameid/620"},
                          {"~/.local/share/Some Game/save", "s"}}, "E", "P", {}, apps + "Some Game.desktop"},
        {"linked applications folder", {{"~/.local/share/applications", "->../../dots/apps"}, {"~/dots/apps/tool.desktop", ""}},
         "RPCD", "", {}, "~/dots/apps/tool.desktop"},
        {"data folders linked to each other", {{"~/b", "->a"}, {"~/a/share/applications/tool.desktop", ""},
                                               {"~/.local/share/applications", "-"}},
         "RPCD", "", {"~/b/share", "~/a/share"}, "~/a/share/applications/tool.desktop"},
        {"linked settings folder", {{"~/.config", "->dots/config"}, {"~/dots/config/tool/f", "s"}}, "EPcD", ""},
        {"linked data folder", {{"~/.local/share", "->../dots/share"}, {"~/dots/share/applications/tool.desktop", ""},
                                {"~/dots/share/tool/f", "s"}}, "RPCd", "", {}, "~/dots/share/applications/tool.desktop"},
        {"settings folder linked out of the home", {{"~/.config", "->../sys/config"}, {"/config/tool/f", "s"}}, "EPD", "C"},
        {"shadowed entry runs another file of its name", {{"~/.nix/share/applications/tool.desktop", app + "T" + run + "~/.nix/bin/tool"},
                                                          {"~/.nix/bin/tool", "x:elf"}}, "EP", "CD", {"~/.nix/share"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        testing::TempDir dir;
        // Maps "~" paths under dir/home and any other path under dir/sys. substr(path[0] == '~')
        // drops the tilde only when present: "~/.config" becomes dir/home/.config, and
        // "/config/tool/f" becomes dir/sys/config/tool/f.
        const auto at = [&](const std::string& path) { return (dir / (path.starts_with('~') ? "home" : "sys")).string() + path.substr(path[0] == '~'); };
        makeProgram(dir, "home/.local/bin/tool");
        for (const auto* folder : {"home/.config/tool/f", "home/.local/share/tool/f"}) dir.write(folder, "user's");
        // The removed tool's own entry runs it by bare name, so cases needing another entry at
        // this path overwrite it.
        dir.write("home/.local/share/applications/tool.desktop", app + "Tool" + run + "tool\n");
        for (const auto& [file, text] : c.files) {
            // Whatever stood at the path is removed first, so a case can replace a real folder
            // such as ~/.config with a link.
            fs::remove_all(at(file));
            fs::create_directories(fs::path(at(file)).parent_path());
            // "->" makes a link whose target is taken relative to the link's folder, "x:" an
            // executable, "-" only the removal, and empty text a default Tool entry.
            if (text.starts_with("->")) fs::create_symlink(text.substr(2), at(file));
            else if (text.starts_with("x:")) makeProgram(dir, fs::relative(at(file), dir.path()).string(), expanded(text.substr(2), dir));
            else if (text != "-") dir.write(fs::relative(at(file), dir.path()).string(), expanded(text.empty() ? app + "Tool" + run + "tool\n" : text, dir));
        }
        auto layout = platform::HostLayout::forHome(dir / "home", dir / "sys");
        layout.runtimeDir = "/run/user/1000";
        // Extra data folders in "~" form are mapped into the temporary home; other forms are
        // passed through unchanged.
        for (const auto& folder : c.dataDirs) layout.dataDirs.emplace_back(folder.starts_with('~') ? at(folder) : folder);
        platform::PosixFileSystem fileSystem;
        AppUninstaller uninstaller{fileSystem, platform::HostTable::linuxDesktop(layout, fileSystem, 1000)};
        const auto apps_ = uninstaller.listInstalledApps();
        const auto found = std::find_if(apps_.begin(), apps_.end(), [&](const auto& a) { return a.path == at(c.entry); });
        ASSERT_NE(found, apps_.end()) << "not listed: " << at(c.entry);
        const auto leftovers = uninstaller.surveyLeftovers(*found);
        // E and R both name the entry path, the letter telling which role a case expects. A is the
        // autostart entry, and c and d reach the settings and data folders through their real
        // location under ~/dots.
        const std::map<char, std::string> letters = {{'E', at(c.entry)}, {'R', at(c.entry)}, {'P', at("~/.local/bin/tool")},
            {'C', at("~/.config/tool")}, {'D', at("~/.local/share/tool")}, {'A', at(auto_ + "at-login.desktop")},
            {'c', at("~/dots/config/tool")}, {'d', at("~/dots/share/tool")}};
        const auto paths = [](const auto& items) { std::set<std::string> all; for (const auto& i : items) all.insert(i.path); return all; };
        const auto named = [&](const std::string& of) { std::set<std::string> all; for (char l : of) all.insert(letters.at(l)); return all; };
        const auto offered = paths(leftovers.items);
        EXPECT_EQ(offered, named(c.offered));
        EXPECT_EQ(paths(leftovers.keptBack), named(c.kept));
        // Removed through the real path; what another launcher may use stays.
        EXPECT_TRUE(uninstaller.uninstallItems(leftovers.items, *found).failures.empty());
        // symlink_status checks the path itself, so an offered link counts as gone only if the
        // link was removed, whatever its target.
        for (const auto& path : offered) EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << path;
        const auto inOffered = [&](const std::string& path) {
            return std::any_of(offered.begin(), offered.end(), [&](const auto& item) { return path == item || path.starts_with(item + "/"); });
        };
        for (const auto& [file, text] : c.files)
            EXPECT_TRUE(fs::exists(fs::symlink_status(at(file))) || inOffered(at(file)) || text == "-") << file;
    }
}

// An entry that cannot be read may run anything: nothing but the entry goes.
TEST(LeftoverOfferTest, AnUnreadableEntryKeepsEverythingAndSaysSo) {
    // The fake file system lets one entry be made unreadable without needing permission bits or a
    // real user.
    testing::FakeFileSystem fileSystem;
    const std::string apps = "/home/an/.local/share/applications/";
    fileSystem.addTextFile(apps + "sketchbox.desktop", "[Desktop Entry]\nType=Application\nName=Sketchbox\nExec=sketchbox\n");
    fileSystem.addTextFile(apps + "other.desktop", "[Desktop Entry]\nType=Application\nName=Other\nExec=x\n");
    fileSystem.makeUnreadable(apps + "other.desktop");
    fileSystem.addTextFile("/home/an/.config/sketchbox/s", "s");
    AppUninstaller uninstaller{fileSystem, platform::HostTable::linuxDesktop(platform::HostLayout::forHome("/home/an", ""), fileSystem, 1000)};
    // The application record is built by hand, so the survey runs without listing installed apps
    // first.
    const auto found =
        uninstaller.surveyLeftovers({.name = "Sketchbox", .appID = "sketchbox", .path = apps + "sketchbox.desktop"});
    ASSERT_EQ(found.items.size(), 1u);
    EXPECT_EQ(found.items[0].path, apps + "sketchbox.desktop");
    // The single kept item is the settings folder, held back because the unreadable entry might
    // use it.
    ASSERT_EQ(found.keptBack.size(), 1u);
    EXPECT_EQ(model::keptBackReasonText(found.keptBack[0]), "kept: could not tell whether other uses it");
}

// Random entries sharing programs, folders and names, their commands drawn
// from forms understood and not: whichever is removed, nothing another entry
// may reach is offered, nor a folder named as another's.
TEST(LeftoverOfferTest, NoEntryEverLosesWhatItClaims) {
    // "ink" and "Ink" differ only in ASCII case, so a folder named by one must stay when another
    // entry is known by the other.
    const std::vector<std::string> names = {"ink", "Ink", "pad", "tool", "viewer"};
    // Counts offered items besides the removed entry itself; a survey that offered nothing would
    // pass every check below, so the total must be positive.
    std::size_t ownOffered = 0;  // besides the entries: a rule that offers nothing fails too
    // Fixed seeds make the 25 random homes repeatable.
    for (unsigned seed = 1; seed <= 25; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto pick = [&](const auto& list) { return list[random() % std::size(list)]; };
        testing::TempDir dir;
        const auto home = (dir / "home").string();
        for (const auto& name : names) {
            // Each name gets settings, data and cache folders with a file inside, plus programs in
            // ~/.local/bin, in its own opt folder and as name-s in the shared suite folder.
            for (const auto* folder : {".config/", ".local/share/", ".cache/"}) dir.write("home/" + std::string(folder) + name + "/f", "x");
            makeProgram(dir, "home/.local/bin/" + name);
            makeProgram(dir, "home/.local/opt/" + name + "/" + name);
            makeProgram(dir, "home/.local/suite/" + name + "-s");
        }
        // start runs ./"$1", any program its caller names from the suite folder, so a line
        // entering that folder reaches all of them.
        makeProgram(dir, "home/.local/suite/start", "#!/bin/sh\n./\"$1\"\n");
        // path is the entry file, paths what its command may run, and names the words it is known
        // by: its id, its program's base name and its window class.
        struct Entry {
            std::string path;
            std::vector<std::string> paths, names;
        };
        std::vector<Entry> entries;
        for (int i = 0; i < 5; ++i) {
            // The index suffix keeps the five ids distinct, even when two entries draw the same
            // name.
            const auto id = pick(names) + std::to_string(i);
            const auto program = pick(names);
            const std::string files[] = {home + "/.local/bin/" + program, home + "/.local/opt/" + program + "/" + program,
                                         home + "/.local/suite/" + program + "-s"};
            const auto file = pick(files);
            // Understood forms, unlisted wrappers given a program, then forms that are not:
            // an unknown option, a positional program, a compound shell line entering a folder.
            const std::string wrapped[] = {program, "vglrun " + program, "gamescope -w 1280 -- " + file, "env ./x=y " + file,
                                           file, "env A=1 " + file, "sh -c \"exec " + file + "\"",
                                           "true\nActions=a;\n[Desktop Action a]\nName=A\nExec=" + file,
                                           "nice -n 5 nohup " + file, "env --frobnicate " + file,
                                           "sh -c 'exec \"$0\" \"$@\"' " + file, "sh -c \"" + file + "; true\"",
                                           "bash -lc \"cd ~/.local/suite && ./start\""};
            // One in three behind an unlisted wrapper.
            const auto way = random() % 3 == 0 ? 1 + random() % 3 : random() % std::size(wrapped);
            // The shell line entering the suite's folder may run any program there.
            std::vector<std::string> reached = {way <= 1 ? home + "/.local/bin/" + program : file};
            // The last form (index 12) is the bash line that cd's into the suite and runs ./start,
            // which may run start itself or any name-s program.
            if (way == std::size(wrapped) - 1) {
                reached = {home + "/.local/suite/start"};
                for (const auto& name : names) reached.push_back(home + "/.local/suite/" + name + "-s");
            }
            const auto wmClass = pick(names);
            const auto path = dir.write("home/.local/share/applications/" + id + ".desktop",
                                        "[Desktop Entry]\nType=Application\nName=" + id + "\nStartupWMClass=" + wmClass +
                                            "\nExec=" + wrapped[way] + "\n");
            // A bare name is its ~/.local/bin program.
            const auto ran = reached.size() > 1 ? wmClass : reached[0].substr(reached[0].rfind('/') + 1);
            entries.push_back({path.string(), reached, {id, ran, wmClass}});
        }
        // Every entry is removed in turn and checked against every other entry of the same home.
        for (const auto& removed : entries) {
            for (const auto& item : survey(dir, removed.path).items) {
                ownOffered += item.path != removed.path;
                // Splitting at the last '/' gives the item's folder and name; the name check below
                // applies only to direct children of ~/.config, ~/.local/share or ~/.cache.
                const auto parent = item.path.substr(0, item.path.rfind('/'));
                const auto name = item.path.substr(parent.size() + 1);
                const bool xdgFolder = parent == home + "/.config" || parent == home + "/.local/share" || parent == home + "/.cache";
                for (const auto& other : entries) {
                    if (other.path == removed.path) continue;
                    for (const auto& claimed : other.paths)
                        EXPECT_FALSE(claimed == item.path || claimed.starts_with(item.path + "/")) << item.path;
                    for (const auto& taken : other.names)
                        EXPECT_FALSE(xdgFolder && platform::equalsIgnoringAsciiCase(taken, name)) << item.path;
                }
            }
        }
    }
    EXPECT_GT(ownOffered, 0u);
}

}  // namespace
}  // namespace zentrel::services
