/*
 * Checks how RunningBrowsers decides that a cookie store is in use, and how a store path is tied
 * to its browser or its Flatpak app. The table test gives each case a fresh temporary home. That
 * home holds the store, a lock symlink whose target text names a host and a pid, and Flatpak
 * instance records under run/.flatpak. Each case then fills a FakeProcessSystem with processes,
 * open files, socket answers, file locks, addresses or a runtime folder, and compares the StoreUse
 * that use() returns. Later tests repeat key cases through LinuxProcessSystem over /proc, map
 * stores to browsers through a HostTable, and show that a busy Firefox store refuses a cookie
 * sweep.
 */
#include "scanners/privacy/RunningBrowser.hpp"

#include "doubles/CookieStoreFixtures.hpp"
#include "doubles/FakeProcessSystem.hpp"
#include "doubles/HeldFileLock.hpp"
#include "doubles/ListeningSocket.hpp"
#include "doubles/TempDir.hpp"
#include "platform/files/PosixFileSystem.hpp"
#include "scanners/privacy/PrivacyCookieStore.hpp"
#include "scanners/privacy/PrivacySweepError.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace zentrel::scanners {
namespace {

namespace fs = std::filesystem;

using platform::FileLockState;
using platform::SocketAnswer;

// What the checks are told, and whether the store counts as in use.
struct HoldCase {
    // Passed to SCOPED_TRACE, so a failing expectation names its case.
    const char* label;
    const char* store;          // relative to the home
    const char* lock;           // the lock link, relative to the home
    // Chromium locks read host-pid, so "laptop-7" is pid 7 of host laptop. Firefox locks read
    // address:+pid, or address:pid in the older form. Text that fits neither form, such as
    // "garbage", leaves the store free.
    const char* lockTarget;     // what it names
    // Receives the home as a string so that every path it plants lies under that case's temporary
    // folder.
    std::function<void(testing::FakeProcessSystem&, const std::string& home)> system;
    // The expected held flag of the StoreUse.
    bool held;
    const char* otherHost = "";  // held by a browser of that computer
};

// Built once into a static vector. The path strings are static locals so that captureless lambdas,
// such as the one reading chromeStore, may use them.
const std::vector<HoldCase>& holdCases() {
    using Record = platform::ProcessRecord;
    static const char* chromeStore = ".config/chromium/Default/Cookies";
    static const char* chromeLock = ".config/chromium/SingletonLock";
    static const char* firefoxStore = ".mozilla/firefox/abc.default/cookies.sqlite";
    static const char* firefoxLock = ".mozilla/firefox/abc.default/lock";
    static const char* flatpakStore = ".var/app/org.chromium.Chromium/config/chromium/Default/Cookies";
    static const char* flatpakLock = ".var/app/org.chromium.Chromium/config/chromium/SingletonLock";
    static const char* sandboxFirefoxStore = ".var/app/org.mozilla.firefox/.mozilla/firefox/abc.default/cookies.sqlite";
    static const char* sandboxFirefoxLock = ".var/app/org.mozilla.firefox/.mozilla/firefox/abc.default/lock";
    const auto nothing = [](testing::FakeProcessSystem&, const std::string&) {};
    static const std::vector<HoldCase> cases = {
        {"a pid no process of this system has", chromeStore, chromeLock, "desk-4242", nothing, false},
        {"a pid of another program here", chromeStore, chromeLock, "desk-7",
         [](auto& system, const auto&) { system.running.push_back(Record{7, "bash", {"bash"}}); }, false},
        {"a lock of another computer", chromeStore, chromeLock, "laptop-7",
         [](auto& system, const auto&) { system.running.push_back(Record{7, "chromium", {"chromium"}}); }, true, "laptop"},
        {"a Chromium on another profile", chromeStore, chromeLock, "desk-7",
         [](auto& system, const auto& home) {
             // The lock's pid 7 is a chromium, but its --user-data-dir points at home/other and
             // not at this profile, so it does not hold the store.
             system.running.push_back(Record{7, "chromium", {"chromium", "--user-data-dir=" + home + "/other"}});
         },
         false},
        {"a Chromium named on this profile", chromeStore, chromeLock, "desk-4242",
         [](auto& system, const auto& home) {
             // The lock names pid 4242, which no process has. The store is still held, because pid
             // 8 names this profile's folder through the space-separated flag with a trailing
             // slash, and it has the Cookies file open.
             system.running.push_back(Record{8, "chromium", {"chromium", "--user-data-dir", home + "/.config/chromium/"}});
             system.open[8] = {home + "/.config/chromium/Default/Cookies"};
         },
         true},
        {"a Chromium with files of this profile open", chromeStore, chromeLock, "desk-7",
         [](auto& system, const auto& home) {
             // A process named "chrome" that passes no data-folder flag still counts, because it
             // has the store file itself open.
             system.running.push_back(Record{7, "chrome", {"chrome"}});
             system.open[7] = {home + "/" + chromeStore};
         },
         true},
        {"the singleton socket answers", chromeStore, chromeLock, "desk-7",
         [](auto& system, const auto& home) {
             // On its own this chromium of another profile gives false, as in the earlier case.
             // The answering SingletonSocket beside the lock turns the result to held.
             system.running.push_back(Record{7, "chromium", {"chromium", "--user-data-dir=" + home + "/other"}});
             system.sockets[home + "/.config/chromium/SingletonSocket"] = SocketAnswer::answers;
         },
         true},
        {"the singleton socket refuses", chromeStore, chromeLock, "desk-4242",
         [](auto& system, const auto& home) {
             // A refused socket and a lock pid that no process has leave the store free.
             system.sockets[home + "/.config/chromium/SingletonSocket"] = SocketAnswer::refused;
         },
         false},
        {"Firefox's lock is held", firefoxStore, firefoxLock, "127.0.1.1:+4242",
         [](auto& system, const auto& home) {
             // A locked .parentlock decides the case on its own, even though pid 4242 names no
             // process.
             system.locks[home + "/.mozilla/firefox/abc.default/.parentlock"] = FileLockState::locked;
         },
         true},
        {"Firefox's lock is free, its pid alive here", firefoxStore, firefoxLock, "127.0.1.1:+7",
         [](auto& system, const auto& home) {
             // Here .parentlock is unlocked, yet a live firefox at the lock's pid 7 still makes
             // the store held.
             system.running.push_back(Record{7, "firefox", {"firefox"}});
             system.locks[home + "/.mozilla/firefox/abc.default/.parentlock"] = FileLockState::unlocked;
         },
         true},
        {"an older Firefox lock, its pid alive on this host's address", firefoxStore, firefoxLock, "10.0.0.5:7",
         [](auto& system, const auto&) { system.addresses = {"10.0.0.5"}, system.running.push_back(Record{7, "bash", {"bash"}}); }, true},
        {"a Firefox lock of another computer", firefoxStore, firefoxLock, "10.9.8.7:+4321", nothing, true, "10.9.8.7"},
        {"an older Firefox lock of another computer", firefoxStore, firefoxLock, "10.9.8.7:4321", nothing, true, "10.9.8.7"},
        {"a sandboxed Firefox's lock, its pid one of the sandbox", sandboxFirefoxStore, sandboxFirefoxLock, "127.0.1.1:+7",
         [](auto& system, const auto&) { system.running.push_back(Record{7, "bash", {"bash"}}); }, false},
        {"Firefox's lock is free, its pid unknown", firefoxStore, firefoxLock, "127.0.1.1:+4242",
         [](auto& system, const auto& home) {
             // An unlocked .parentlock and a lock pid with no process give not held.
             system.locks[home + "/.mozilla/firefox/abc.default/.parentlock"] = FileLockState::unlocked;
         },
         false},
        {"a content process of another profile", firefoxStore, firefoxLock, "127.0.1.1:+4242",
         [](auto& system, const auto& home) {
             // A firefox-esr content process whose -profile is home/p2, and which only has p2
             // files open, does not hold abc.default.
             system.running.push_back(Record{7, "firefox-esr", {"firefox-esr", "-contentproc", "-profile", home + "/p2"}});
             system.open[7] = {home + "/p2/places.sqlite"};
         },
         false},
        {"a Firefox named on this profile", firefoxStore, firefoxLock, "127.0.1.1:+4242",
         [](auto& system, const auto& home) {
             // -profile naming this very profile, together with the open cookies.sqlite, outweighs
             // the unlocked .parentlock and the unknown lock pid.
             system.running.push_back(Record{9, "firefox", {"firefox", "-profile", home + "/.mozilla/firefox/abc.default"}});
             system.open[9] = {home + "/.mozilla/firefox/abc.default/cookies.sqlite"};
             system.locks[home + "/.mozilla/firefox/abc.default/.parentlock"] = FileLockState::unlocked;
         },
         true},
        {"only a lock link, naming a pid no process has", firefoxStore, firefoxLock, "127.0.1.1:+4242", nothing,
         false},
        {"a lock link naming nothing", firefoxStore, firefoxLock, "garbage", nothing, false},
        {"a sandbox instance runs", flatpakStore, flatpakLock, "desk-2",
         [](auto& system, const auto& home) {
             // The runtime folder holds .flatpak/1234/info, whose Application name matches the
             // store's .var/app folder. A locked .ref marks that instance as running, so the store
             // is held even though no host process has pid 2.
             system.runtime = home + "/run";
             system.locks[home + "/run/.flatpak/1234/.ref"] = FileLockState::locked;
         },
         true},
        {"a sandbox instance ended", flatpakStore, flatpakLock, "desk-2",
         [](auto& system, const auto& home) {
             // The same record with an unlocked .ref means the instance has ended, so the store is
             // free.
             system.runtime = home + "/run";
             system.locks[home + "/run/.flatpak/1234/.ref"] = FileLockState::unlocked;
         },
         false},
        {"no sandbox instance of the app", flatpakStore, flatpakLock, "desk-2",
         [](auto& system, const auto& home) { system.runtime = home + "/run-none"; }, false},
        {"no runtime folder to ask", flatpakStore, flatpakLock, "desk-4242", nothing, false},
        {"no sandbox record, a file of the profile open", flatpakStore, flatpakLock, "desk-2",
         [](auto& system, const auto& home) {
             // run-none holds an empty .flatpak folder, so there is no instance record to find. A
             // bwrap process with the store open still holds it.
             system.runtime = home + "/run-none";
             system.running.push_back(Record{3, "bwrap", {"bwrap"}});
             system.open[3] = {home + "/" + flatpakStore};
         },
         true},
    };
    return cases;
}

// Every case starts from its own TempDir, so no file or symlink from one case reaches the next.
TEST(RunningBrowserTest, AStoreIsHeldByWhatItsLockAndItsSandboxSay) {
    for (const auto& each : holdCases()) {
        SCOPED_TRACE(each.label);
        testing::TempDir home;
        // The store is empty, since only its path and the files around it are looked at.
        home.write(each.store, "");
        // The lock is a dangling symlink. Only its target text carries the host and pid.
        fs::create_symlink(each.lockTarget, home / each.lock);
        // An instance record whose app name and instance-id 1234 match the .ref paths that the
        // sandbox cases lock or unlock.
        home.write("run/.flatpak/1234/info", "[Application]\nname=org.chromium.Chromium\n\n[Instance]\ninstance-id=1234\n");
        home.write("run/.flatpak/99/info", "[Application]\nname=org.mozilla.firefox\n");
        // A runtime .flatpak folder with no instances in it, for the cases that point the runtime
        // at run-none.
        home.makeDirectory("run-none/.flatpak");
        testing::FakeProcessSystem system;
        // The case fills the process system only after the files exist, so its paths can point
        // into them.
        each.system(system, home.path().string());
        platform::PosixFileSystem fileSystem;
        // StoreUse is compared as a whole, so a held store must also carry the expected other
        // host, and a free one an empty host.
        EXPECT_EQ(RunningBrowsers(system, fileSystem).use((home / each.store).string()), (StoreUse{each.held, each.otherHost}));
    }
}

// The app id is the path component that follows .var/app. A path outside .var/app gives nullopt,
// and so does .var/app with no component after it.
TEST(RunningBrowserTest, TheDataFolderOfAFlatpakNamesItsApplication) {
    EXPECT_EQ(flatpakAppOfPath("/home/an/.var/app/org.chromium.Chromium/config/chromium"), "org.chromium.Chromium");
    EXPECT_EQ(flatpakAppOfPath("/home/an/.config/chromium"), std::nullopt);
    EXPECT_EQ(flatpakAppOfPath("/home/an/.var/app"), std::nullopt);
}

// The real system: a lock held by another process, seen through its lock
// file; a file of the profile held open by a process in a pid namespace of
// its own, as a sandbox runs a browser, with no Flatpak record; a listening socket.
TEST(RunningBrowserTest, ALockHeldByAnotherProcessOrNamespaceHoldsTheStore) {
    testing::TempDir home;
    const auto store = home.write(".mozilla/firefox/abc.default/cookies.sqlite", "");
    home.write(".mozilla/firefox/abc.default/.parentlock", "");
    platform::PosixFileSystem fileSystem;
    // Reads the real /proc. The runtime folder is home/run, which holds no Flatpak records in this
    // test.
    const platform::LinuxProcessSystem system("/proc", (home / "run").string());
    const RunningBrowsers browsers(system, fileSystem);
    {
        // Another process takes the lock on .parentlock. started() reports whether it is holding
        // the lock before anything is asked.
        testing::HeldFileLock firefox(home / ".mozilla/firefox/abc.default/.parentlock");
        ASSERT_TRUE(firefox.started());
        EXPECT_TRUE(browsers.isInUse(store.string()));
    }
    // The holder is gone when its scope ends, and no lock symlink exists, so nothing keeps the
    // store in use.
    EXPECT_FALSE(browsers.isInUse(store.string()));

    const auto sandboxed = home.write(".var/app/org.chromium.Chromium/config/chromium/Default/Cookies", "");
    // true starts the holder in a pid namespace of its own, with the sandboxed store open. Where
    // no namespace can be made, the rest of the test is skipped.
    testing::HeldFileLock instance(sandboxed, true);
    if (!instance.started()) GTEST_SKIP() << "no pid namespace can be made here";
    EXPECT_EQ(instance.pidInItsNamespace(), 1);
    // The lock names the browser's pid as its namespace numbers it.
    fs::create_symlink(system.hostName() + "-2", home / ".var/app/org.chromium.Chromium/config/chromium/SingletonLock");
    // Held because a process in another pid namespace has a file of this profile open, and there
    // is no Flatpak record to consult.
    EXPECT_TRUE(browsers.isInUse(sandboxed.string()));
    const auto outside = home.write(".config/chromium/Default/Cookies", "");
    fs::create_symlink(system.hostName() + "-2", home / ".config/chromium/SingletonLock");
    // The same host and pid text beside a store outside any sandbox: no browser stands behind pid
    // 2 here.
    EXPECT_FALSE(browsers.isInUse(outside.string())) << "a lock of this computer nothing stands behind is stale";
    testing::ListeningSocket socket;
    // SingletonSocket links to a socket that is listening, and that alone makes the outside store
    // in use.
    fs::create_symlink(socket.path(), home / ".config/chromium/SingletonSocket");
    EXPECT_TRUE(browsers.isInUse(outside.string()));
    // Once the namespaced holder lets go, the SingletonLock left behind no longer keeps the
    // sandboxed store in use.
    instance.release();
    EXPECT_FALSE(browsers.isInUse(sandboxed.string()));
}

// browserFolders comes from a Linux desktop HostTable for this home and uid 1000. Native, Flatpak
// and Snap folders each map to their browser. A beta folder is not the stable browser's folder,
// and a path that climbs out through .. into another folder gives no browser.
TEST(RunningBrowserTest, AStoreBelongsToTheBrowserWhoseFolderHoldsIt) {
    testing::TempDir home;
    platform::PosixFileSystem fileSystem;
    const auto table = platform::HostTable::linuxDesktop(platform::HostLayout::forHome(home.path(), {}), fileSystem, 1000);
    const auto folders = browserFolders(table);
    const std::vector<std::pair<std::string, std::optional<model::BrowserKind>>> cases = {
        {".config/google-chrome/Default/Cookies", model::BrowserKind::chrome},
        {".var/app/com.brave.Browser/config/BraveSoftware/Brave-Browser/Default/Network/Cookies", model::BrowserKind::brave},
        {"snap/firefox/common/.mozilla/firefox/abc.default/cookies.sqlite", model::BrowserKind::firefox},
        {".config/google-chrome-beta/Default/Cookies", std::nullopt},
        {".config/google-chrome/../vivaldi/Default/Cookies", std::nullopt},
    };
    for (const auto& [store, browser] : cases) EXPECT_EQ(browserOfStore((home / store).string(), folders), browser) << store;
}

// profiles.ini names abc.default relative to the Firefox folder. While .parentlock is held, that
// profile is listed as busy, a tracker sweep of its store throws PrivacySweepError, and the
// hotjar.com row stays in the database.
TEST(RunningBrowserTest, AScanShowsAStoreOfARunningFirefoxAsBusy) {
    testing::TempDir home;
    platform::PosixFileSystem fileSystem;
    const auto table = platform::HostTable::linuxDesktop(platform::HostLayout::forHome(home.path(), {}), fileSystem, 1000);
    home.write(".mozilla/firefox/profiles.ini", "[Profile0]\nPath=abc.default\n");
    testing::writeFirefoxCookieDatabase(home / ".mozilla/firefox/abc.default/cookies.sqlite", {"hotjar.com"});
    const testing::HeldFileLock firefox(home / ".mozilla/firefox/abc.default/.parentlock");
    ASSERT_TRUE(firefox.started());
    const auto profiles = PrivacyCookieStore(fileSystem, table).firefoxProfiles();
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_TRUE(profiles[0].isBusy);
    EXPECT_THROW((void)PrivacyCookieStore(fileSystem, table)
                     .removeTrackerCookiesFromSQLite(profiles[0].storePath, {"hotjar.com"}, model::BrowserKind::firefox),
                 PrivacySweepError);
    EXPECT_EQ(testing::cookieHosts(testing::CookieSchema::firefox, profiles[0].storePath),
              std::vector<std::string>{"hotjar.com"});
}

}  // namespace
}  // namespace zentrel::scanners
