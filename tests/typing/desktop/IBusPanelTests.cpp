// Typing switched on through the window's manager on a private desktop
// where IBus's own panel picks the engine (desktop_session.sh panel): the
// engine stays IBus's choice through its restarts, and the user's pick of
// another engine is obeyed.

#include "model/SharedEcosystemState.hpp"
#include "platform/concurrency/MainLoop.hpp"
#include "platform/concurrency/SerialExecutor.hpp"
#include "platform/concurrency/TaskPool.hpp"
#include "platform/desktop/MemoryClipboard.hpp"
#include "platform/desktop/SessionBus.hpp"
#include "typing/integration/DefaultsInjectionRuleStore.hpp"
#include "typing/integration/DesktopTypingBackends.hpp"
#include "typing/integration/InputSourceChoice.hpp"
#include "typing/integration/VietIMEManager.hpp"

#include "doubles/InMemoryDefaultsStore.hpp"
#include "doubles/PermissionsDoubles.hpp"
#include "doubles/RecordingNotificationCenter.hpp"
#include "doubles/TempDir.hpp"
#include "ime/ibus/XTestInput.hpp"
#include "typing/desktop/TestWindowProcess.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <spawn.h>
#include <thread>

#include <sys/wait.h>

// Drives a real IBus daemon and its GTK panel from a test. Helpers start shell commands with
// posix_spawn, find processes by reading /proc/<pid>/stat, and look for the panel's windows
// through Xlib. PanelTyping wires a VietIMEManager to desktop backends, in-memory preference
// stores and an IBus status object that share one MainLoop, so every wait turns that loop through
// runUntil instead of sleeping. The fixture reads the daemon's pid in SetUp, and TearDown stops
// only processes the test started itself. The test switches typing on, restarts IBus, its panel
// and its daemon in turn, then picks an engine by hand and switches typing off.
extern char** environ;

namespace zentrel::typing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kPanel = "ibus-ui-gtk3";

// Turns the loop until done holds or the limit passes, then asks done once more, so a timeout
// returns false. The repeating no-op tick wakes the loop every 20 ms, so the deadline is checked
// even when no other event arrives, and it is cancelled before returning.
bool runUntil(platform::MainLoop& loop, const std::function<bool()>& done, std::chrono::seconds limit = 20s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto tick = loop.scheduleRepeating(20ms, [] {});
    loop.runUntil([&] { return done() || std::chrono::steady_clock::now() > deadline; });
    tick.cancel();
    return done();
}

// Runs command through /bin/sh -c with the test's environment and returns the child's pid, or -1
// when posix_spawn fails; the child is not waited for here.
pid_t spawn(const std::string& command) {
    pid_t pid = -1;
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    return posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) == 0 ? pid : -1;
}

// The command's exit status, once it ended.
int runToEnd(const std::string& command) {
    int status = -1;
    const pid_t pid = spawn(command);
    // Yields -1 when the spawn failed, waitpid failed, or the child ended by a signal rather than
    // by exiting.
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The panel the daemon `parent` started, by its parent and name.
pid_t panelOf(pid_t parent) {
    // Reads the first four fields of each /proc/<pid>/stat: pid, name in parentheses, state and
    // parent pid. Entries without a stat file fail the extraction and are skipped, and the first
    // match wins.
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string pid, name, state;
        pid_t ppid = 0;
        if (stat >> pid >> name >> state >> ppid && ppid == parent && name == std::string("(") + kPanel + ")")
            return std::stoi(pid);
    }
    // -1 when no process with that parent carries the panel's name, as after the panel was killed.
    return -1;
}

// Alive, not a process that ended and waits to be reaped.
bool running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string id, name, state;
    // A pid of -1, or one with no /proc entry, is not running; state "Z" is a zombie that ended
    // but is not reaped yet.
    return pid > 0 && stat >> id >> name >> state && state != "Z";
}

// Sends SIGTERM and blocks until the process ends; waitpid can only reap children of this process,
// such as those from spawn.
void stop(pid_t pid) {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
}

// Any window of IBus's panel on screen: its warning dialog (the panel shows none otherwise).
bool panelWindowShown() {
    // Opens its own display connection from DISPLAY and closes it before returning; without a
    // display nothing counts as shown.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    bool shown = false;
    // Only the root's direct children are checked, and only viewable ones whose class name equals
    // the panel's; the loop stops at the first match.
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
        for (unsigned i = 0; i < count && !shown; ++i) {
            XWindowAttributes attributes;
            XClassHint hint{};
            if (XGetWindowAttributes(display, children[i], &attributes) == 0 || attributes.map_state != IsViewable ||
                XGetClassHint(display, children[i], &hint) == 0)
                continue;
            shown = hint.res_name != nullptr && std::string(hint.res_name) == kPanel;
            // XGetClassHint allocates both strings, so each is freed for every window checked.
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        XFree(children);
    }
    XCloseDisplay(display);
    return shown;
}

// The window's typing with the path it takes by default where IBus runs.
struct PanelTyping : testing::PermissionsDoubles {
    // The permissions object must exist before the manager is built, since it is dereferenced in
    // the services list.
    PanelTyping() {
        trust.trusted = true;
        permissions = makePermissions();
        settle();
        manager = std::make_unique<VietIMEManager>(VietIMEManagerServices{
            prefs, ruleStore, bridge, desktop.accessibility, desktop.tap, inputMethod, *permissions, notifications,
            layout, loop, loop, appBecameActive, appActivated, {}, &installer, ibusQueue});
        manager->loadSettings();
    }

    platform::MainLoop loop;
    // The backends get a check that answers whether the session bus can reach org.a11y.Bus.
    DesktopTypingBackends desktop{loop, [] { return platform::SessionBus::fromEnvironment().canReach("org.a11y.Bus"); }};
    platform::MemoryClipboard clipboard;
    IMEEventBridge bridge{desktop.poster, clipboard, desktop.accessibility};
    platform::HostLayout layout = platform::HostLayout::fromEnvironment();
    testing::InMemoryDefaultsStore standard;
    testing::InMemoryDefaultsStore suite;
    model::SharedEcosystemState shared{&suite, standard};
    model::UserPreferences prefs{standard, clock, shared};
    DefaultsInjectionRuleStore ruleStore{standard};
    platform::Signal<> appBecameActive;
    platform::Signal<> appActivated;
    platform::IBusInputMethodStatus inputMethod;
    ZentrelIMEInstaller installer{ZentrelIMEInstaller::programEnvironment(layout, inputMethod)};
    // The IBus work queue runs on a single pooled worker, kept in order by the SerialExecutor.
    platform::TaskPool ibusWorkers{1};
    platform::SerialExecutor ibusQueue{ibusWorkers};
    testing::RecordingNotificationCenter notifications;
    std::unique_ptr<services::PermissionsManager> permissions;
    // Declared last, so it is destroyed first, before the loop, stores and queue handed to it.
    std::unique_ptr<VietIMEManager> manager;
};

class IBusPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both variables are set by desktop_session.sh panel; without either, the test is skipped
        // instead of failing.
        const char* scratch = std::getenv("ZENTREL_DESKTOP_SCRATCH");
        if (scratch == nullptr || std::getenv("ZENTREL_IBUS_DAEMON") == nullptr)
            GTEST_SKIP() << "No IBus with its panel: run through desktop_session.sh panel";
        // If the pid file is missing or unreadable, daemon stays -1.
        std::ifstream(fs::path(scratch) / "ibus-daemon.pid") >> daemon;
    }
    void TearDown() override {
        // Only processes this test spawned are stopped; the daemon read in SetUp was started by
        // the session script.
        for (const pid_t pid : started) stop(pid);
    }
    // After each step the panel runs, the engine is IBus's again, and no warning of IBus is on screen.
    void expectChosen(PanelTyping& typing, const char* step) {
        // The panel counts as running either as the daemon's child or as the one the test spawned
        // itself.
        EXPECT_TRUE(runUntil(typing.loop, [&] { return panelOf(daemon) > 0 || running(panel); }, 20s)) << step;
        EXPECT_TRUE(runUntil(typing.loop, [&] { return typing.inputMethod.isSelected(); }, 20s))
            << step << ": IBus uses " << typing.inputMethod.currentEngine().value_or("nothing") << " of "
            << InputSourceChoice::toJson(platform::GSettingsInputSources().read().value()).dump();
        // Waits a full second on a condition that never holds and checks again, so a panel that
        // changes the engine just after it starts is caught.
        runUntil(typing.loop, [] { return false; }, 1s);  // the panel's own start settles
        EXPECT_TRUE(typing.inputMethod.isSelected()) << step;
        EXPECT_FALSE(panelWindowShown()) << step << ": IBus warns about its settings";
    }

    // -1 until SetUp reads the pid file, and replaced by the new daemon's pid after ibus exit.
    pid_t daemon = -1;
    // Set only while the test's own panel runs, and reset to -1 once it is stopped.
    pid_t panel = -1;
    std::vector<pid_t> started;
};

TEST_F(IBusPanelTest, TheEngineStaysChosenThroughIBusRestartsAndTheUsersPickIsObeyed) {
    PanelTyping typing;
    platform::GSettingsInputSources sources;
    // IBus's panel fills in its engines at its first start and picks the first.
    ASSERT_TRUE(runUntil(typing.loop, [&] {
        return !sources.read().value().preloadEngines.entries.empty() && typing.inputMethod.currentEngine();
    }));
    const auto before = sources.read();
    typing.manager->setEnabled(true);
    expectChosen(typing, "switched on");
    EXPECT_TRUE(typing.manager->isEnabled());

    // The old panel's pid tells the restarted panel apart from one still shutting down.
    const pid_t firstPanel = panelOf(daemon);
    runToEnd("ibus restart");  // its status tells nothing: the new panel does
    ASSERT_TRUE(runUntil(typing.loop, [&] { const auto now = panelOf(daemon); return now > 0 && now != firstPanel; }));
    expectChosen(typing, "ibus restart");

    ::kill(panelOf(daemon), SIGTERM);
    // Waits until the daemon has no panel child, so the spawned panel is the only one.
    ASSERT_TRUE(runUntil(typing.loop, [&] { return panelOf(daemon) < 0; }));
    // exec makes the shell become the panel, so panel holds the panel's own pid and stop reaches
    // it.
    panel = spawn(std::string("exec /usr/libexec/") + kPanel);
    expectChosen(typing, "panel restarted");
    stop(panel);
    panel = -1;

    runToEnd("ibus exit");
    // This daemon was not started here and cannot be reaped, so its end is seen through /proc.
    ASSERT_TRUE(runUntil(typing.loop, [&] { return !running(daemon); }));
    // The new daemon is a child of this test, so TearDown stops it.
    daemon = spawn(std::string("exec ") + std::getenv("ZENTREL_IBUS_DAEMON"));
    started.push_back(daemon);
    expectChosen(typing, "new session");

    // The user picks English (US) in IBus: the keys reach the window as typed.
    testing::TempDir dir;
    testing::TestWindowProcess window(ZENTREL_TEST_WINDOW_PATH, dir / "fields", {"QT_IM_MODULE=ibus"});
    ASSERT_TRUE(window.waitFor("ready", 20s));
    // Selects the US English xkb engine as a user would; the manager must then report it as the
    // other engine.
    ASSERT_EQ(runToEnd("ibus engine xkb:us::eng"), 0);
    ASSERT_TRUE(runUntil(typing.loop, [&] { return typing.manager->otherEngine() == "English (US)"; }));
    std::atomic<bool> typed = false;
    // The keys come from a separate thread so the main loop keeps turning while they are
    // delivered; typed is atomic because both threads use it.
    std::thread person([&] {
        testing::XTestInput().type("Vieetj ");
        typed = true;
    });
    runUntil(typing.loop, [&] { return typed && window.fields()["plain"] == "Vieetj "; });
    person.join();
    EXPECT_EQ(window.fields()["plain"], "Vieetj ");
    // No key tap is installed while typing goes through IBus.
    EXPECT_FALSE(typing.desktop.tap.isInstalled());

    typing.manager->setEnabled(false);
    // Switching off must restore the input sources recorded in before, keep them after the panel
    // reacts, and leave the user's engine selected.
    EXPECT_TRUE(runUntil(typing.loop, [&] { return sources.read() == before; }));
    runUntil(typing.loop, [] { return false; }, 2s);  // the panel follows the lists
    EXPECT_EQ(sources.read(), before);
    EXPECT_EQ(typing.inputMethod.currentEngine(), "xkb:us::eng");
}

}  // namespace
}  // namespace zentrel::typing
