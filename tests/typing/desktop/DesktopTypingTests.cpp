// Typing on a real X display (run through desktop_session.sh, which starts
// Xvfb, a private session bus and, for the input method, an IBus daemon, all
// with a temporary HOME): the key tap, the accessibility tree and the
// installed input method, each against a small Qt window.

#include "model/SharedEcosystemState.hpp"
#include "platform/accessibility/AtspiAccessibilityElements.hpp"
#include "platform/concurrency/MainLoop.hpp"
#include "platform/concurrency/SerialExecutor.hpp"
#include "platform/concurrency/TaskPool.hpp"
#include "platform/desktop/MemoryClipboard.hpp"
#include "platform/desktop/SessionBus.hpp"
#include "platform/desktop/SessionBusNotificationCenter.hpp"
#include "platform/desktop/SessionBusNotificationWatch.hpp"
#include "platform/input/InputSourceSettings.hpp"
#include "platform/input/SpareCodeMarks.hpp"
#include "platform/input/X11ActiveWindowWatch.hpp"
#include "platform/input/X11FrontmostApplication.hpp"
#include "platform/input/X11Session.hpp"
#include "platform/settings/JsonFileDefaultsStore.hpp"
#include "typing/engine/VietIMESharedSettings.hpp"
#include "typing/engine/VietText.hpp"
#include "typing/integration/DefaultsInjectionRuleStore.hpp"
#include "typing/integration/DesktopTypingBackends.hpp"
#include "typing/integration/IBusEngineSettings.hpp"
#include "typing/integration/InputSourceChoice.hpp"
#include "typing/integration/VietIMEManager.hpp"

#include "doubles/InMemoryDefaultsStore.hpp"
#include "doubles/PermissionsDoubles.hpp"
#include "doubles/RecordingNotificationCenter.hpp"
#include "doubles/TempDir.hpp"
#include "ime/ibus/XTestInput.hpp"
#include "typing/desktop/TestWindowProcess.hpp"

#include <gtest/gtest.h>

#include <ibus.h>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace zentrel::typing {
namespace {

using namespace std::chrono_literals;
namespace x11 = platform::x11;

// Path of the Qt test window program, fixed when the tests are built.
const std::filesystem::path kWindowProgram = ZENTREL_TEST_WINDOW_PATH;

// Serves the backends as their test for whether to use accessibility. It also lets tests that need
// the accessibility bus skip.
bool accessibilityBusReachable() { return platform::SessionBus::fromEnvironment().canReach("org.a11y.Bus"); }

// Runs the loop until `done` or the limit (a guard against a hung test, not a timing).
bool runUntil(platform::MainLoop& loop, const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // A repeating timer that does nothing wakes the loop every 20 ms, so the condition and the
    // deadline are checked again even when no other event arrives.
    auto tick = loop.scheduleRepeating(20ms, [] {});
    loop.runUntil([&] { return done() || std::chrono::steady_clock::now() > deadline; });
    tick.cancel();
    // Returns the condition itself, so a wait that reached the limit returns false.
    return done();
}

// An input method status that reports neither installed nor selected, so a manager given it types
// through the key tap alone.
class NotInstalled final : public platform::InputMethodStatus {
public:
    [[nodiscard]] bool isInstalled() const override { return false; }
    [[nodiscard]] bool isSelected() const override { return false; }
};

class DesktopTypingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test drives a real display, so without DISPLAY there is nothing to run against.
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "No X display: run through desktop_session.sh";
    }
    // Starts the window with the plain field focused.
    void openWindow(const std::vector<std::string>& environment = {}) {
        // The window writes its fields' text into a file under the test's temporary directory, and
        // field() reads it back from there.
        window = std::make_unique<testing::TestWindowProcess>(kWindowProgram, dir / "fields", environment);
        ASSERT_TRUE(window->waitFor("ready", 20s)) << "the test window did not become active";
    }
    std::string field(const std::string& name) const { return window->fields()[name]; }

    testing::TempDir dir;
    std::unique_ptr<testing::TestWindowProcess> window;
};

// The main app's typing as it runs on this desktop, with the tap path on.
struct TapTyping : testing::PermissionsDoubles {
    // Trust is set on the doubles before the permissions are made from them, and settle() runs
    // before the manager takes them.
    TapTyping() {
        trust.trusted = true;
        permissions = makePermissions();
        settle();
        // The manager dereferences the permissions, so they are made first. No IBus engine
        // settings are passed, which keeps this fixture on the tap path.
        manager = std::make_unique<VietIMEManager>(VietIMEManagerServices{
            prefs, ruleStore, bridge, desktop.accessibility, tap, inputMethod, *permissions, notifications, layout, loop, loop,
            appBecameActive, appActivated, {}, nullptr, ibusQueue});
        // Settings are loaded before typing is switched on, so the switch acts on the loaded
        // preferences.
        manager->loadSettings();
        manager->setEnabled(true);
    }

    // Members are built in declaration order. The loop comes before the backends that take it, and
    // the backends before the tap reference and the bridge that use their parts. The stores come
    // before the preferences and the rule store, and the worker pool before the queue on it.
    platform::MainLoop loop;
    DesktopTypingBackends desktop{loop, accessibilityBusReachable};
    platform::KeyboardEventTap& tap = desktop.tap;
    platform::MemoryClipboard clipboard;
    IMEEventBridge bridge{desktop.poster, clipboard, desktop.accessibility};
    testing::TempDir home;
    // This fixture's settings files go under a temporary home, not the user's.
    platform::HostLayout layout = platform::HostLayout::forHome(home.path());
    testing::InMemoryDefaultsStore standard;
    testing::InMemoryDefaultsStore suite;
    model::SharedEcosystemState shared{&suite, standard};
    model::UserPreferences prefs{standard, clock, shared};
    DefaultsInjectionRuleStore ruleStore{standard};
    platform::Signal<> appBecameActive;
    platform::Signal<> appActivated;
    NotInstalled inputMethod;
    platform::TaskPool ibusWorkers{1};
    platform::SerialExecutor ibusQueue{ibusWorkers};
    testing::RecordingNotificationCenter notifications;
    std::unique_ptr<services::PermissionsManager> permissions;
    std::unique_ptr<VietIMEManager> manager;
};

class TapTypingTest : public DesktopTypingTest {
protected:
    void SetUp() override {
        DesktopTypingTest::SetUp();
        // A skip in the base SetUp only returns from that call, so this check keeps the rest of
        // the setup from running.
        if (IsSkipped()) return;
        if (const auto reason = x11::keyTapUnavailableReason()) GTEST_SKIP() << *reason;
        // The window opens before the typing is made, so it is already on screen when the manager
        // starts.
        openWindow();
        typing = std::make_unique<TapTyping>();
        ASSERT_TRUE(typing->desktop.trust.isProcessTrusted(false));
        ASSERT_TRUE(typing->manager->isEnabled());
        // These checks turn a broken setup into a failure here, not a wrong text later.
        ASSERT_TRUE(typing->tap.isInstalled());
    }
    // Types while the main loop runs, then waits for the field to read `expected`.
    void typeAndExpect(const std::function<void(testing::XTestInput&)>& keys, const std::string& name,
                       const std::string& expected) {
        std::atomic<bool> typed = false;
        // Keys are sent from another thread because the main loop must keep running on this one to
        // serve the tap while they arrive.
        std::thread person([&] {
            testing::XTestInput typist;
            keys(typist);
            typed = true;
        });
        // Waits for both the last key to be sent and the expected text. If the limit passes, join
        // still waits for the thread, and the expectation below reports the text.
        runUntil(typing->loop, [&] { return typed && field(name) == expected; });
        person.join();
        EXPECT_EQ(field(name), expected);
    }

    std::unique_ptr<TapTyping> typing;
};

TEST_F(TapTypingTest, TelexAndVniBecomeVietnameseAndTheChordTurnsTypingOffForTheWindow) {
    // Every key of a foreign word reaches the window, marks included.
    typeAndExpect([](auto& typist) { typist.type("Tieengs Vieetj fo~x fo^x fo`x"); }, "plain",
                  "Tiếng Việt fo~x fo^x fo`x");

    // Clearing between steps lets each expectation compare the whole field.
    ASSERT_TRUE(window->command("clear"));
    // In VNI, digits after a vowel add its marks: "Tie61ng" gives "Tiếng".
    typing->manager->setInputMethod(VietInputMethod::vni);
    typeAndExpect([](auto& typist) { typist.type("Tie61ng Vie65t"); }, "plain", "Tiếng Việt");

    ASSERT_TRUE(window->command("clear"));
    typing->manager->setInputMethod(VietInputMethod::telex);
    // The chord below excludes the frontmost program, so that program has to be known first.
    ASSERT_TRUE(typing->manager->frontmostProgram().has_value()) << "the window's program is known";
    typeAndExpect(
        [](auto& typist) {
            // Control+Shift+V turns typing off for this program, so the word after it stays as
            // typed.
            typist.pressWithControlShift("v");
            typist.type("Vieetj");
        },
        "plain", "Vieetj");
    // The exclusion list then holds exactly the frontmost program.
    EXPECT_EQ(typing->manager->excludedApps(), std::vector<std::string>{*typing->manager->frontmostProgram()});
}

// A window manager names the window it activates on the root window; the
// manager reads the new window's context then, not at its next poll.
TEST_F(TapTypingTest, AWindowTheWindowManagerActivatesIsReadAtOnce) {
    int changes = 0;
    // The watch's callback posts the count onto the loop, where runUntil reads it.
    x11::X11ActiveWindowWatch watch([&] { typing->loop.post([&] { ++changes; }); });
    ASSERT_TRUE(watch.isListening());
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    // A tiny window whose id is written into the root's _NET_ACTIVE_WINDOW, as a window manager
    // does when it activates a window.
    const Window active = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    XChangeProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_ACTIVE_WINDOW", False), XA_WINDOW, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&active), 1);
    // Flushing sends the change to the server. The watch must report it within five seconds.
    XFlush(display);
    EXPECT_TRUE(runUntil(typing->loop, [&] { return changes > 0; }, 5s));
    XCloseDisplay(display);
}

TEST_F(TapTypingTest, KeysHeldAsAPersonHoldsThemComeOutEachOnce) {
    // A key is still down while its fix is typed, and at the faster pace
    // also when the next key goes down.
    struct Pace {
        // Gap is the time from one key going down to the next; hold is how long each key stays
        // down.
        std::chrono::microseconds gap;
        std::chrono::microseconds hold;
    };
    // At an 80 ms gap, a 60 ms hold ends before the next key. At 30 ms, the next key goes down 30
    // ms before the previous one is released.
    for (const Pace pace : {Pace{80ms, 60ms}, Pace{30ms, 60ms}}) {
        // Tags failures with the gap in microseconds, 80000 or 30000.
        SCOPED_TRACE(pace.gap.count());
        ASSERT_TRUE(window->command("clear"));
        // English words with doubled letters must come back letter for letter, each key once.
        typeAndExpect([&](auto& typist) { typist.typeHeld("Google class dress glass boss case ", pace.gap, pace.hold); },
                      "plain", "Google class dress glass boss case ");
        ASSERT_TRUE(window->command("clear"));
        // At the same paces, Telex input must still give the converted words.
        typeAndExpect([&](auto& typist) { typist.typeHeld("Tieengs Vieetj cos daaus ", pace.gap, pace.hold); },
                      "plain", "Tiếng Việt có dấu ");
    }
}

TEST_F(TapTypingTest, APasswordFieldReceivesTheKeysUnchanged) {
    if (!accessibilityBusReachable()) GTEST_SKIP() << "The accessibility bus cannot start here";
    ASSERT_TRUE(window->command("focus password"));
    // The manager must see the focused field as secure input before any key is typed. The wait
    // uses the default limit.
    const bool secure = runUntil(typing->loop, [&] { return typing->manager->lastCapturedContext().isSecureInput; });
    if (!secure) GTEST_SKIP() << "The window's accessibility tree does not show its password field";
    typeAndExpect([](auto& typist) { typist.type("Vieetj"); }, "password", "Vieetj");
    // The plain field stays empty, so the keys went to the password field.
    EXPECT_EQ(field("plain"), "");
}

TEST_F(DesktopTypingTest, TheAccessibilityTreeGivesTheFocusedFieldAndWritesItDirectly) {
    if (!accessibilityBusReachable()) GTEST_SKIP() << "The accessibility bus cannot start here";
    openWindow();
    x11::X11FrontmostApplication frontmost;
    // The elements follow the frontmost application as the X session reports it.
    platform::AtspiAccessibilityElements elements(true, [&] { return frontmost.current(); });
    const IMEContextDetector detector(elements);
    IMEContext context;
    platform::MainLoop loop;
    // The window registers with the accessibility bus shortly after it shows.
    runUntil(loop, [&] { return (context = detector.capture()).focusedRole.has_value(); }, 10s);
    if (!context.focusedRole) GTEST_SKIP() << "The window's accessibility tree did not appear";
    // Roles come in the AX naming that the detector reports.
    EXPECT_EQ(context.focusedRole, "AXTextField");
    EXPECT_EQ(context.focusedDescription, "Plain field");
    EXPECT_EQ(context.windowTitle, "Zentrel typing test");
    EXPECT_EQ(context.program, "typing_test_window");
    EXPECT_FALSE(context.isSecureInput);

    AccessibilityTextWriter writer(elements);
    // Written straight through the accessibility tree, with no key events.
    ASSERT_TRUE(writer.replaceFocusedValue("", "xin chào"));
    runUntil(loop, [&] { return field("plain") == "xin chào"; }, 5s);
    EXPECT_EQ(field("plain"), "xin chào");

    ASSERT_TRUE(window->command("focus password"));
    // Focus moves to the password field, and the detector must come to report secure input.
    runUntil(loop, [&] { return detector.capture().isSecureInput; }, 5s);
    EXPECT_TRUE(detector.capture().isSecureInput);
    // The writer refuses a secure field, and its text stays empty.
    EXPECT_FALSE(writer.replaceFocusedValue("", "chào")) << "a password field is never written";
    EXPECT_EQ(field("password"), "");
}

// Calls `visit(code, symbols, perCode)` for every key code of the display's map.
template <typename Visit>
void forEachKeyCode(Display* display, Visit visit) {
    int first = 0;
    int last = 0;
    // X reports the range of key codes. The map holds perCode symbols for each code in it.
    XDisplayKeycodes(display, &first, &last);
    int perCode = 0;
    // One request fetches the whole range. The symbols of code c start at (c - first) * perCode:
    // with first 8 and 7 symbols per code, code 10 starts at 14.
    KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &perCode);
    for (int code = first; code <= last; ++code) {
        visit(code, map + static_cast<std::ptrdiff_t>(code - first) * perCode, perCode);
    }
    // Xlib allocates the map, and it is freed here after the visits.
    XFree(map);
}

// Key codes of the display mapped to one cased letter at both levels: spare codes in use.
std::vector<int> spareCodesInUse(Display* display) {
    std::vector<int> codes;
    forEachKeyCode(display, [&](int code, const KeySym* symbols, int perCode) {
        KeySym lower = NoSymbol;
        KeySym upper = NoSymbol;
        XConvertCase(symbols[0], &lower, &upper);
        // A key counts when its first two levels hold the same symbol and that symbol has distinct
        // case forms. A spare code set to (ạ, ạ) counts. A layout key (a, A) does not, since its
        // levels differ, and (F1, F1) does not, since F1 has no case.
        if (perCode >= 2 && symbols[0] != NoSymbol && symbols[0] == symbols[1] && lower != upper) codes.push_back(code);
    });
    return codes;
}

// Key codes of the display mapped to nothing, in order.
std::vector<int> emptyKeyCodes(Display* display) {
    std::vector<int> codes;
    forEachKeyCode(display, [&](int code, const KeySym* symbols, int perCode) {
        // A code counts as empty only when every one of its levels holds NoSymbol.
        if (std::all_of(symbols, symbols + perCode, [](KeySym k) { return k == NoSymbol; })) codes.push_back(code);
    });
    return codes;
}

// The first level of each key code of the display, in order.
std::vector<KeySym> firstLevels(Display* display) {
    std::vector<KeySym> levels;
    // Indexed by code minus the first code. The tests use that index to blank out one entry of a
    // snapshot.
    forEachKeyCode(display, [&](int, const KeySym* symbols, int) { levels.push_back(symbols[0]); });
    return levels;
}

// The key code whose first level types `symbol`; 0 when none does.
int codeTyping(Display* display, KeySym symbol) {
    // 0 lies below any key code X reports, so it can stand for none found.
    int found = 0;
    forEachKeyCode(display, [&](int code, const KeySym* symbols, int) {
        // When several codes type the same symbol, the first one wins.
        if (found == 0 && symbols[0] == symbol) found = code;
    });
    return found;
}

// Whether the root window holds a property of this name.
bool rootHasProperty(Display* display, const std::string& name) {
    // With only-if-exists set, an atom that was never interned comes back as None, and then no
    // property can have that name.
    const Atom atom = XInternAtom(display, name.c_str(), True);
    if (atom == None) return false;
    int count = 0;
    Atom* properties = XListProperties(display, DefaultRootWindow(display), &count);
    const bool found = std::find(properties, properties + count, atom) != properties + count;
    // The list can be null when the root has no properties.
    if (properties != nullptr) XFree(properties);
    return found;
}

// This test's user, host and login session, as a run of it marks them.
x11::RunIdentity thisSession() {
    char host[256] = {};
    // The buffer starts zeroed and one byte is kept back, so the name stays terminated even when
    // it is cut short.
    gethostname(host, sizeof host - 1);
    // An unset session id becomes the empty string.
    const char* session = std::getenv("XDG_SESSION_ID");
    return x11::runIdentity(static_cast<long>(getuid()), host, session != nullptr ? session : "");
}

// A connection of a run: its window stands in the marks it writes.
struct RunConnection {
    // Each run gets its own connection, plus an invisible 1×1 input-only window whose id goes into
    // its marks.
    RunConnection() : display(XOpenDisplay(nullptr)) {
        XSetWindowAttributes attributes{};
        window = XCreateWindow(display, DefaultRootWindow(display), -1, -1, 1, 1, 0, 0, InputOnly, nullptr, 0, &attributes);
        // Syncing makes the server create the window before its id is used.
        XSync(display, False);
    }
    ~RunConnection() { close(); }
    RunConnection(const RunConnection&) = delete;
    RunConnection& operator=(const RunConnection&) = delete;
    // The run ends: the server destroys its window.
    void close() {
        // Close can run twice, once from the test and once from the destructor. Setting display to
        // null makes the second call do nothing.
        if (display != nullptr) XCloseDisplay(display);
        display = nullptr;
    }
    Display* display;
    Window window = None;
};

// Writes the mark as its run would have, and maps its codes so; a mark of
// no writer as the older version wrote it, named after the pid alone.
std::string markAndMap(Display* display, const x11::SpareCodeMark& mark) {
    // Encoded as the current version writes it, with a name built from both pid and window.
    auto values = x11::encodeSpareCodeMark(mark);
    auto name = x11::spareCodeMarkName(mark.pid, mark.window);
    // Without a writer, the mark is written in the older form: the pid, then code, level-one and
    // level-two symbol for each mapping. One mapping gives four values, and the name loses its
    // last '_' part.
    if (!mark.writer) {
        values = {mark.pid};
        for (const auto& m : mark.mappings)
            values.insert(values.end(), {static_cast<long>(m.code), static_cast<long>(m.withoutShift), static_cast<long>(m.withShift)});
        name = name.substr(0, name.rfind('_'));
    }
    // Xlib takes format-32 property data as longs, which is why the values are longs.
    XChangeProperty(display, DefaultRootWindow(display), XInternAtom(display, name.c_str(), False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
    for (const auto& m : mark.mappings) {
        KeySym levels[2] = {m.withoutShift, m.withShift};
        // Each marked code gets its two symbols, as the run would have mapped it.
        XChangeKeyboardMapping(display, static_cast<int>(m.code), 2, levels, 1);
    }
    // Syncing makes both the mark and the mapping exist before the caller goes on.
    XSync(display, False);
    return name;
}

constexpr KeySym kDotBelowA = 0x1001ea1;  // ạ
constexpr KeySym kHookO = 0x10001a1;      // ơ
constexpr KeySym kHookU = 0x10001b0;      // ư
constexpr KeySym kBreveA = 0x1000103;     // ă

TEST_F(DesktopTypingTest, SpareCodesAnEndedRunLeftMappedAreFreedAtTheNextStartWithTypingOff) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const auto empty = emptyKeyCodes(display);
    // Five codes are needed: four for marks and one that the user maps.
    ASSERT_GE(empty.size(), 5U) << "the display has too few spare key codes";
    // Codes are taken from the end of the empty ones: code(0) is the last empty code and code(4)
    // the fifth from last.
    const auto code = [&](std::size_t i) { return static_cast<unsigned>(empty[empty.size() - 1 - i]); };
    // A pid that is free again.
    const pid_t killed = fork();
    // The child exits at once and is reaped below, so its pid belongs to no process.
    if (killed == 0) _exit(0);
    ASSERT_GT(killed, 0);
    ASSERT_EQ(waitpid(killed, nullptr, 0), killed);
    const auto session = thisSession();
    // Connections are opened together: the server gives a closed one's ids to the next.
    RunConnection ended;
    RunConnection elsewhere;
    RunConnection forger;
    // A run of this session killed while it typed "ạ": its connection is gone.
    ended.close();
    // The ended run has this session, a pid that is gone and a window that no longer exists. Its
    // mark and code(0) must be freed.
    const auto endedMark = markAndMap(display, {killed, ended.window, session, {{code(0), kDotBelowA, kDotBelowA}}});
    // A run in another process namespace: its pid means nothing here, its connection is open.
    const auto elsewhereMark = markAndMap(display, {killed, elsewhere.window, session, {{code(1), kHookO, kHookO}}});
    // Forged by another client: another session's mark, a mark of the older
    // version, and this session's naming the layout's own "a" and F1 keys as they are.
    const auto otherSession = x11::runIdentity(static_cast<long>(getuid()), "elsewhere", "other");
    const std::vector<std::string> forgedMarks = {
        markAndMap(display, {killed, forger.window + 1, otherSession, {{code(2), kHookU, kHookU}}}),
        markAndMap(display, {killed, 0, std::nullopt, {{code(3), kBreveA, kBreveA}}}),
    };
    // This session's mark, naming a window that does not exist, for the layout's own a and F1 keys
    // mapped as they already are. The mark is removed, but the keys must keep their symbols.
    const auto layoutKeysMark =
        markAndMap(display, {killed, forger.window + 2, session,
                             {{static_cast<unsigned>(XKeysymToKeycode(display, XK_a)), XK_a, XK_A},
                              {static_cast<unsigned>(XKeysymToKeycode(display, XK_F1)), XK_F1, XK_F1}}});
    // The same letter that a user mapped.
    KeySym own[2] = {kDotBelowA, kDotBelowA};
    // code(4) gets the same letter as the ended run's code and must stay mapped, so the freeing
    // cannot go by symbol alone.
    XChangeKeyboardMapping(display, static_cast<int>(code(4)), 2, own, 1);
    XSync(display, False);
    // Snapshot after all the mappings, before start-up cleans any of them.
    auto before = firstLevels(display);

    // The backends below are built and destroyed at once; their start-up is what frees the ended
    // run's code.
    platform::MainLoop loop;
    { DesktopTypingBackends started(loop, [] { return false; }); }  // typing stays off

    int first = 0;
    int last = 0;
    XDisplayKeycodes(display, &first, &last);
    // The only change expected is that code(0)'s first level becomes empty. The index is the code
    // minus the first code, as firstLevels lays it out.
    before[code(0) - static_cast<unsigned>(first)] = NoSymbol;
    EXPECT_EQ(firstLevels(display), before) << "only the ended run's code is freed";
    EXPECT_NE(codeTyping(display, XK_a), 0) << "the layout's keys stay";
    EXPECT_NE(codeTyping(display, XK_F1), 0);
    EXPECT_FALSE(rootHasProperty(display, layoutKeysMark)) << "an ended run's mark goes, its layout keys stay";
    EXPECT_FALSE(rootHasProperty(display, endedMark));
    // The pid is dead but the window is still open, so the run is not treated as ended.
    EXPECT_TRUE(rootHasProperty(display, elsewhereMark));
    // None of the forged marks is removed.
    for (const auto& forged : forgedMarks) EXPECT_TRUE(rootHasProperty(display, forged)) << forged;
    XCloseDisplay(display);
}

TEST_F(DesktopTypingTest, TextGoesThroughTheKeyboardsOwnKeysAndSpareCodesAreMarkedWhileMapped) {
    openWindow();
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const auto marks = [&] {
        std::vector<std::string> names;
        int count = 0;
        Atom* properties = XListProperties(display, DefaultRootWindow(display), &count);
        for (int i = 0; i < count; ++i) {
            char* name = XGetAtomName(display, properties[i]);
            // Only marks whose name ties them to this process's pid are counted.
            if (x11::spareCodeMarkOwner(name) == getpid()) names.emplace_back(name);
            XFree(name);
        }
        if (properties != nullptr) XFree(properties);
        return names;
    };
    platform::MainLoop loop;
    {
        // The echoes and the poster live in this block, so the poster's clean-up can be checked
        // after the block ends.
        x11::X11SyntheticEchoes echoes;
        x11::X11KeyEventPoster poster(echoes);
        poster.post({0, true, 0, u"xin"}, platform::PostTarget::session);
        poster.flush();
        // Syncing lets the poster's requests reach the server before the map is inspected.
        XSync(display, False);
        EXPECT_EQ(spareCodesInUse(display), std::vector<int>{}) << "letters the keyboard has use no spare code";
        poster.post({0, true, 0, u" chào"}, platform::PostTarget::session);
        poster.flush();
        // The poster does not wait for its change of the map.
        runUntil(loop, [&] { return !spareCodesInUse(display).empty(); }, 5s);
        EXPECT_EQ(spareCodesInUse(display).size(), 1U) << "only à needs a spare code";
        EXPECT_EQ(marks().size(), 1U);
        runUntil(loop, [&] { return field("plain") == "xin chào"; }, 5s);
        EXPECT_EQ(field("plain"), "xin chào");
    }
    // The poster has been destroyed; syncing makes its unmapping visible on this connection.
    XSync(display, False);
    EXPECT_TRUE(spareCodesInUse(display).empty()) << "the poster unmaps its codes when it goes";
    EXPECT_EQ(marks(), std::vector<std::string>{});
    XCloseDisplay(display);
}

TEST_F(TapTypingTest, LettersOnSpareCodesComeOutAgainAfterTheKeyboardMapIsReloaded) {
    if (std::system("command -v setxkbmap >/dev/null") != 0) GTEST_SKIP() << "setxkbmap is not installed";
    // Typing once makes the tap map a spare code for ệ.
    typeAndExpect([](auto& typist) { typist.type("Vieetj "); }, "plain", "Việt ");
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    constexpr KeySym kDotBelowCircumflexE = 0x1001ec7;  // ệ
    // The converted ệ sits on a spare code now.
    ASSERT_NE(codeTyping(display, kDotBelowCircumflexE), 0);
    // As a layout switch does, even to the same layout: every code is emptied.
    ASSERT_EQ(std::system("setxkbmap us"), 0);
    // The tap must notice the reload and map its letters again within ten seconds.
    EXPECT_TRUE(runUntil(typing->loop, [&] { return codeTyping(display, kDotBelowCircumflexE) != 0; }, 10s))
        << "the tap maps its codes again";
    // The field keeps the first word and its space, so the new words follow it.
    typeAndExpect([](auto& typist) { typist.type("Vieetj dduwowcj"); }, "plain", "Việt Việt được");
    XCloseDisplay(display);
}

TEST_F(DesktopTypingTest, ALetterComesOutAsWrittenWhateverTheModifiersAre) {
    openWindow();
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    platform::MainLoop loop;
    x11::X11SyntheticEchoes echoes;
    x11::X11KeyEventPoster poster(echoes);
    // The first post runs with no modifier locked.
    poster.post({0, true, 0, u"n"}, platform::PostTarget::session);
    poster.flush();
    runUntil(loop, [&] { return field("plain") == "n"; }, 5s);
    // Shift goes on (locked) after the poster started: the N key now types N.
    XkbLockModifiers(display, XkbUseCoreKbd, ShiftMask, ShiftMask);
    XSync(display, False);
    // With Shift locked, "nN" must still come out lower case, then upper case, so the field reads
    // nnN.
    poster.post({0, true, 0, u"nN"}, platform::PostTarget::session);
    poster.flush();
    runUntil(loop, [&] { return field("plain") == "nnN"; }, 5s);
    EXPECT_EQ(field("plain"), "nnN");
    // Unlocks Shift so later tests on the same display do not type with it locked.
    XkbLockModifiers(display, XkbUseCoreKbd, ShiftMask, 0);
    XCloseDisplay(display);
}

// Changes of the key map since the last call, for a display that selected
// the keyboard extension's map notices (its event base `xkbEvents`).
int mapChanges(Display* display, int xkbEvents) {
    // Syncing makes the server send the notices caused by earlier requests before the queue is
    // read.
    XSync(display, False);
    int changes = 0;
    // Drains every queued event, counting only the map notices.
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        // All keyboard-extension events share one event type, the extension's base, and differ in
        // xkb_type.
        if (event.type == xkbEvents && reinterpret_cast<XkbEvent&>(event).any.xkb_type == XkbMapNotify) ++changes;
    }
    return changes;
}

TEST_F(DesktopTypingTest, VietnameseLettersKeepTheirSpareCodesEachAloneAtBothLevels) {
    openWindow();
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    // One letter per empty code, so every spare code gets used.
    const std::size_t empty = emptyKeyCodes(display).size();
    if (empty == 0) GTEST_SKIP() << "the display has no spare key code";
    int xkbEvents = 0;
    ASSERT_TRUE(XkbQueryExtension(display, nullptr, &xkbEvents, nullptr, nullptr, nullptr));
    // This connection asks for map notices, which mapChanges counts.
    XkbSelectEvents(display, XkbUseCoreKbd, XkbMapNotifyMask, XkbMapNotifyMask);

    // Lower-case letters with tones (ạ ả ấ ...), one for each spare code.
    std::u16string letters;
    // Stepping by two takes every other code point of the range, and stops once there is one
    // letter per empty code.
    for (char16_t c = u'\u1EA1'; c <= u'\u1EF9' && letters.size() < empty; c += 2) letters.push_back(c);
    // The range must hold enough letters for all the empty codes.
    ASSERT_EQ(letters.size(), empty);
    const auto once = toUtf8(std::u32string(letters.begin(), letters.end()));
    platform::MainLoop loop;
    x11::X11SyntheticEchoes echoes;
    x11::X11KeyEventPoster poster(echoes);
    (void)mapChanges(display, xkbEvents);
    poster.post({0, true, 0, letters}, platform::PostTarget::session);
    poster.flush();
    runUntil(loop, [&] { return field("plain") == once; }, 10s);
    EXPECT_EQ(field("plain"), once);
    EXPECT_GT(mapChanges(display, xkbEvents), 0) << "the letters were mapped";
    // Each empty code now types one of the letters at both levels.
    EXPECT_EQ(spareCodesInUse(display).size(), empty) << "each code types its letter at both levels";

    // Every letter kept its place: typing them again changes no map.
    poster.post({0, true, 0, letters}, platform::PostTarget::session);
    poster.flush();
    runUntil(loop, [&] { return field("plain") == once + once; }, 10s);
    EXPECT_EQ(field("plain"), once + once);
    // The second round reuses the codes, so no map notice arrives.
    EXPECT_EQ(mapChanges(display, xkbEvents), 0);
    XCloseDisplay(display);
}

// Selects the engine of the build, whose component the session's IBus read at its start.
void installAndSelectInputMethod(platform::MainLoop& loop) {
    // Assertions in this helper only return from it, so callers check HasFatalFailure afterwards.
    const platform::IBusInputMethodStatus status;
    IBusEngineSettings engineSettings(
        IBusEngineSettings::programEnvironment(platform::HostLayout::fromEnvironment(), status));
    // IBus can take a while to resolve the engine; thirty seconds is the guard against a hang.
    ASSERT_TRUE(runUntil(
        loop, [&] { return engineSettings.isInstalled(); }, 30s))
        << "IBus does not resolve the engine";
    ASSERT_TRUE(std::holds_alternative<IBusEngineSettings::Available>(engineSettings.availability()));
    // Selection is requested and then awaited, since IBus applies it in its own time.
    engineSettings.selectInputSource();
    ASSERT_TRUE(runUntil(
        loop, [&] { return engineSettings.isSelected(); }, 10s));
}

TEST_F(DesktopTypingTest, TheInstalledInputMethodTypesIntoTheQtFieldButNotItsPasswordField) {
    if (std::getenv("IBUS_ADDRESS") == nullptr) GTEST_SKIP() << "No IBus daemon: run through desktop_session.sh ime";
    const auto layout = platform::HostLayout::fromEnvironment();
    testing::RecordingNotificationCenter notifications;
    // The settings, with Telex chosen, are saved where the engine reads them, before the engine is
    // selected.
    ASSERT_TRUE(VietIMESharedSettings::save(
        VietIMESharedSettings::snapshot(true, VietInputMethod::telex, VietIMEOptions::defaultOptions, {}, true), layout,
        notifications));
    platform::MainLoop loop;
    installAndSelectInputMethod(loop);
    // Stops here when the helper's assertions failed.
    if (HasFatalFailure()) return;

    // The Qt window sends its keys through IBus's input method module.
    openWindow({"QT_IM_MODULE=ibus"});
    std::atomic<bool> typed = false;
    std::thread person([&] {
        testing::XTestInput typist;
        typist.type("Tieengs Vieetj ");
        typed = true;
    });
    runUntil(loop, [&] { return typed && field("plain") == "Tiếng Việt "; });
    person.join();
    EXPECT_EQ(field("plain"), "Tiếng Việt ");

    ASSERT_TRUE(window->command("focus password"));
    // The flag is reused for the second thread, so it is cleared first.
    typed = false;
    std::thread again([&] {
        testing::XTestInput typist;
        typist.type("Vieetj ");
        typed = true;
    });
    runUntil(loop, [&] { return typed && field("password") == "Vieetj "; });
    again.join();
    EXPECT_EQ(field("password"), "Vieetj ") << "a password field receives the keys unchanged";
}

// The main app's typing through the input method as the window runs it: the
// snapshot where the engine reads it, announced on the session bus, and the
// engine's requests heard there. `byDefault`: the mode IBus gets where it
// runs, the key tap allowed, typing not yet switched on.
struct InputMethodTyping : testing::PermissionsDoubles {
    explicit InputMethodTyping(bool byDefault = false) {
        // With byDefault, the key tap is allowed and the engine settings reach the manager.
        // Otherwise trust stays off and the manager gets no engine settings.
        trust.trusted = byDefault;
        permissions = makePermissions();
        settle();
        manager = std::make_unique<VietIMEManager>(VietIMEManagerServices{prefs,
                                                                          ruleStore,
                                                                          bridge,
                                                                          desktop.accessibility,
                                                                          desktop.tap,
                                                                          inputMethod,
                                                                          *permissions,
                                                                          notifications,
                                                                          layout,
                                                                          loop,
                                                                          loop,
                                                                          appBecameActive,
                                                                          appActivated,
                                                                          {},
                                                                          byDefault ? &engineSettings : nullptr,
                                                                          ibusQueue});
        // Notifications heard on the session bus are handed to the manager by name, which is how
        // the engine's requests reach it.
        requests = std::make_unique<platform::SessionBusNotificationWatch>(
            [this](const std::string& name) { manager->notificationReceived(name); });
        manager->loadSettings();
        // In the default mode the manager stays as loaded: no integration mode is set and typing
        // stays off.
        if (byDefault) return;
        // Otherwise the manager moves to the input-method path and is switched on.
        manager->setIntegrationMode(VietIMEIntegrationMode::imkit);
        manager->setEnabled(true);
    }
    ~InputMethodTyping() { requests.reset(); }

    platform::MainLoop loop;
    DesktopTypingBackends desktop{loop, accessibilityBusReachable};
    platform::MemoryClipboard clipboard;
    IMEEventBridge bridge{desktop.poster, clipboard, desktop.accessibility};
    platform::HostLayout layout = platform::HostLayout::fromEnvironment();
    // Read and written on the IBus worker too, as the app's are.
    platform::JsonFileDefaultsStore standard{layout.defaultsFile(platform::kStandardSuite)};
    testing::InMemoryDefaultsStore suite;
    model::SharedEcosystemState shared{&suite, standard};
    model::UserPreferences prefs{standard, clock, shared};
    DefaultsInjectionRuleStore ruleStore{standard};
    platform::Signal<> appBecameActive;
    platform::Signal<> appActivated;
    platform::IBusInputMethodStatus inputMethod;
    // Built from the layout and the input method status declared above it, so those must come
    // first.
    IBusEngineSettings engineSettings{IBusEngineSettings::programEnvironment(layout, inputMethod)};
    platform::TaskPool ibusWorkers{1};
    platform::SerialExecutor ibusQueue{ibusWorkers};
    // Notifications go out on the session bus that the environment names.
    platform::SessionBusNotificationCenter notifications = platform::SessionBusNotificationCenter::fromEnvironment();
    std::unique_ptr<services::PermissionsManager> permissions;
    std::unique_ptr<VietIMEManager> manager;
    std::unique_ptr<platform::SessionBusNotificationWatch> requests;
};

TEST_F(DesktopTypingTest, ControlShiftVSwitchesTypingForTheProgramOnTheInputMethodPathToo) {
    if (std::getenv("IBUS_ADDRESS") == nullptr) GTEST_SKIP() << "No IBus daemon: run through desktop_session.sh ime";
    InputMethodTyping typing;
    installAndSelectInputMethod(typing.loop);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(runUntil(typing.loop, [&] { return typing.manager->isEnabled(); }));
    openWindow({"QT_IM_MODULE=ibus"});
    // Keys go out on another thread while the loop runs here. The wait ends once the last key is
    // sent and the given condition holds.
    const auto typeAndWait = [&](const std::function<void(testing::XTestInput&)>& keys, const std::function<bool()>& done) {
        std::atomic<bool> typed = false;
        std::thread person([&] {
            testing::XTestInput typist;
            keys(typist);
            typed = true;
        });
        runUntil(typing.loop, [&] { return typed && done(); });
        person.join();
    };
    // The lambda keeps the text as a pointer; the string literals passed to it live for the whole
    // program.
    const auto typeText = [](const char* text) { return [text](testing::XTestInput& typist) { typist.type(text); }; };
    const auto chord = [](testing::XTestInput& typist) { typist.pressWithControlShift("v"); };

    typeAndWait(typeText("Vieetj "), [&] { return field("plain") == "Việt "; });
    ASSERT_EQ(field("plain"), "Việt ");
    // After the chord, the wait ends once the manager has excluded a program.
    typeAndWait(chord, [&] { return !typing.manager->excludedApps().empty(); });
    ASSERT_EQ(typing.manager->excludedApps().size(), 1u) << "the window's program, as the card lists it";
    // With the program excluded, the Telex keys arrive as typed.
    typeAndWait(typeText("Vieetj "), [&] { return field("plain") == "Việt Vieetj "; });
    EXPECT_EQ(field("plain"), "Việt Vieetj ") << "typing is off for the program";
    // The same chord removes the exclusion again.
    typeAndWait(chord, [&] { return typing.manager->excludedApps().empty(); });
    EXPECT_TRUE(typing.manager->excludedApps().empty());
    // Typing is back on: "ddaay" becomes "đây".
    typeAndWait(typeText("ddaay "), [&] { return field("plain") == "Việt Vieetj đây "; });
    EXPECT_EQ(field("plain"), "Việt Vieetj đây ") << "and on again";
}

TEST_F(DesktopTypingTest, TheSessionsIBusKnowsOnlyItsOwnEnginesAndAnnouncesAnEngineChosenFromOutside) {
    if (std::getenv("IBUS_ADDRESS") == nullptr) GTEST_SKIP() << "No IBus daemon: run through desktop_session.sh ime";
    ibus_init();
    IBusBus* bus = ibus_bus_new();
    GList* engines = ibus_bus_list_engines(bus);
    // The test's IBus must list this program's engine and nothing else.
    ASSERT_EQ(g_list_length(engines), 1u) << "the machine's own engines reach the test's IBus";
    EXPECT_STREQ(ibus_engine_desc_get_name(IBUS_ENGINE_DESC(engines->data)), "com.torvane.zentrel.ime");
    // Each list entry holds a reference, released along with the list.
    g_list_free_full(engines, g_object_unref);
    g_object_unref(bus);

    const platform::IBusInputMethodStatus status;
    EXPECT_TRUE(status.isRunning());
    platform::MainLoop loop;
    // The engine can take a while to resolve; 30 s is the guard.
    ASSERT_TRUE(runUntil(loop, [&] { return status.isInstalled(); }, 30s)) << "IBus does not resolve the engine";

    std::atomic<int> announced = 0;
    std::atomic<bool> listening = false;
    // The watch must stay alive for the test. Its second callback reports when its subscription is
    // in place.
    const auto watch = status.observeEngineChanges([&] { ++announced; }, [&] { listening = true; });
    // The engine is switched only after the subscription is in place, so its announcement cannot
    // be missed.
    ASSERT_TRUE(runUntil(loop, [&] { return listening.load(); }, 10s)) << "the watch did not subscribe";
    // As `ibus engine` from a terminal would.
    ASSERT_EQ(std::system("ibus engine com.torvane.zentrel.ime"), 0);
    EXPECT_TRUE(runUntil(loop, [&] { return announced > 0; }, 10s)) << "IBus's announcement did not arrive";
    // The status must also report the engine chosen from outside as selected.
    EXPECT_TRUE(status.isSelected());
}

// A window of IBus's panel on screen: its warning about its settings (it shows none otherwise).
bool ibusPanelWindowShown() { return std::system("xdotool search --onlyvisible --classname ibus-ui-gtk3 >/dev/null") == 0; }

// The IBus panel that `daemon` started.
pid_t ibusPanelOf(pid_t daemon) {
    // Scans every /proc entry. Entries that are not processes have no stat file, so the read fails
    // and they are skipped.
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string pid, name, state;
        pid_t parent = 0;
        // The stat line starts with pid, (name), state and parent pid. A match needs both the
        // parent and the panel's name in parentheses.
        if (stat >> pid >> name >> state >> parent && parent == daemon && name == "(ibus-ui-gtk3)") return std::stoi(pid);
    }
    // -1 when no such panel runs.
    return -1;
}

// Run through desktop_session.sh panel: the session's IBus with its own panel,
// which picks the engine at each of its starts.
TEST_F(DesktopTypingTest, TheEngineStaysIBusChoiceThroughRestartsAndAnEngineTheUserPicksIsObeyed) {
    const char* daemonCommand = std::getenv("ZENTREL_IBUS_DAEMON");
    // Only a daemon started with the default panel fits this test.
    if (daemonCommand == nullptr || !std::strstr(daemonCommand, "--panel=default")) GTEST_SKIP() << "No IBus panel";
    pid_t daemon = 0;
    // The daemon's pid is read from the file the session script left in its scratch directory.
    std::ifstream(std::filesystem::path(std::getenv("ZENTREL_DESKTOP_SCRATCH")) / "ibus-daemon.pid") >> daemon;
    // Default mode, as on a user's machine: the key tap is allowed and typing starts off.
    InputMethodTyping typing(true);
    platform::GSettingsInputSources sources;
    ASSERT_TRUE(runUntil(typing.loop, [&] {
        // The panel fills the lists and picks an engine at its first start; the wait needs both.
        return !sources.read().value().preloadEngines.entries.empty() && typing.inputMethod.currentEngine();
    })) << "the panel fills in its engines and picks one at its first start";
    // Kept so the end of the test can show that switching off leaves the preload list as it was.
    const auto before = sources.read();
    const auto expectChosen = [&](const char* step) {
        // A step passes when a panel runs under the daemon and this program's engine is selected.
        EXPECT_TRUE(runUntil(typing.loop, [&] { return ibusPanelOf(daemon) > 0 && typing.inputMethod.isSelected(); }))
            << step << ": IBus uses " << typing.inputMethod.currentEngine().value_or("nothing");
        runUntil(typing.loop, [] { return false; }, 1s);  // whatever the panel does at its start
        EXPECT_TRUE(typing.inputMethod.isSelected()) << step;
        EXPECT_FALSE(ibusPanelWindowShown()) << step << ": IBus warns about its settings";
    };
    // Switching typing on must make IBus use this program's engine.
    typing.manager->setEnabled(true);
    expectChosen("switched on");

    // The old panel's pid, so the wait below can see that a new one replaced it.
    const auto panel = ibusPanelOf(daemon);
    EXPECT_EQ(std::system("ibus restart"), 0);
    ASSERT_TRUE(runUntil(typing.loop, [&] { return ibusPanelOf(daemon) > 0 && ibusPanelOf(daemon) != panel; }));
    expectChosen("ibus restart");
    const auto start = [](const std::string& command) {
        const pid_t child = fork();
        // Running through exec keeps the child's pid as the command's own, so stop() signals the
        // command itself.
        if (child == 0) execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), nullptr);
        return child;
    };
    // Terminates a child that start() made and reaps it.
    const auto stop = [](pid_t child) { ::kill(child, SIGTERM), ::waitpid(child, nullptr, 0); };
    ::kill(ibusPanelOf(daemon), SIGTERM);
    // The daemon's panel is killed, and must be gone before a panel is started by hand.
    ASSERT_TRUE(runUntil(typing.loop, [&] { return ibusPanelOf(daemon) < 0; }));
    // A panel started by this test, not by the daemon, must still leave the engine selected.
    const pid_t ownPanel = start("/usr/libexec/ibus-ui-gtk3");
    EXPECT_TRUE(runUntil(typing.loop, [&] { return typing.inputMethod.isSelected(); })) << "panel restarted";
    EXPECT_FALSE(ibusPanelWindowShown()) << "panel restarted";
    stop(ownPanel);
    // IBus exits. The daemon is then started again as this test's child, so stop() can reap it at
    // the end.
    EXPECT_EQ(std::system("ibus exit"), 0);
    ASSERT_TRUE(runUntil(typing.loop, [&] { return !typing.inputMethod.isRunning(); }));
    // daemon now holds the new daemon's pid, so ibusPanelOf looks for that daemon's panel.
    daemon = start(daemonCommand);
    expectChosen("new session");

    openWindow({"QT_IM_MODULE=ibus"});
    // The user picks the English engine from outside, and the manager must name it as the other
    // engine.
    ASSERT_EQ(std::system("ibus engine xkb:us::eng"), 0);
    ASSERT_TRUE(runUntil(typing.loop, [&] { return typing.manager->otherEngine() == "English (US)"; }));
    std::atomic<bool> typed = false;
    std::thread person([&] {
        testing::XTestInput().type("Vieetj ");
        typed = true;
    });
    runUntil(typing.loop, [&] { return typed && field("plain") == "Vieetj "; });
    person.join();
    EXPECT_EQ(field("plain"), "Vieetj ") << "the key tap converts behind IBus's English";

    typing.manager->setEnabled(false);
    runUntil(typing.loop, [] { return false; }, 2s);  // the panel follows the lists
    // Only the engine goes: the engine order it was put first in stays the user's now.
    const auto after = sources.read().value();
    // The preload list is as it was before; only this program's engine left the order.
    EXPECT_EQ(after.preloadEngines, before->preloadEngines);
    EXPECT_FALSE(std::ranges::count(after.enginesOrder.entries, IBusEngineSettings::kEngineName));
    // The user's pick stays in use after typing is switched off.
    EXPECT_EQ(typing.inputMethod.currentEngine(), "xkb:us::eng");
    stop(daemon);
}

// Run through desktop_session.sh unikey: IBus with its panel and the Unikey
// engine, whose panel picks the first engine of the lists once ours is out.
TEST_F(DesktopTypingTest, SwitchingOffGivesUnikeyBackEveryTimeAndQuickPressesOfTwoClientsEndAgreeing) {
    if (std::getenv("ZENTREL_IBUS_UNIKEY") == nullptr) GTEST_SKIP() << "No Unikey engine in the session's IBus";
    InputMethodTyping typing(true);
    platform::GSettingsInputSources sources;
    // This program's engine name, compared below with the engine IBus uses.
    const std::string ours(IBusEngineSettings::kEngineName);
    // Waits until the engine is installed and IBus has a current engine.
    ASSERT_TRUE(runUntil(typing.loop, [&] { return typing.inputMethod.isInstalled() && typing.inputMethod.currentEngine(); }, 30s));
    // The preload list and the order both hold the English and the other engine; this program's
    // engine is in neither.
    platform::InputSourceLists lists{{{"xkb:us::eng", "Unikey"}, true}, {{"xkb:us::eng", "Unikey"}, true}, {}};
    ASSERT_TRUE(sources.write(lists));
    // Retried until the other engine takes, since IBus may not accept the selection at once.
    ASSERT_TRUE(runUntil(typing.loop, [&] { return typing.inputMethod.selectEngine("Unikey"); }));
    // Gives the panel and IBus 2.5 s of loop time to finish reacting.
    const auto settled = [&] { runUntil(typing.loop, [] { return false; }, 2500ms); };
    int unikeyBack = 0;
    // Twenty rounds of on and off. Each switch-off must hand IBus back the other engine.
    for (int round = 0; round < 20; ++round) {
        typing.manager->setEnabled(true);
        EXPECT_TRUE(runUntil(typing.loop, [&] { return typing.inputMethod.isSelected(); }))
            << round << ": IBus uses " << typing.inputMethod.currentEngine().value_or("nothing");
        typing.manager->setEnabled(false);
        settled();
        // Counts the rounds where the other engine came back; all 20 must.
        unikeyBack += typing.inputMethod.currentEngine() == "Unikey";
    }
    EXPECT_EQ(unikeyBack, 20);
    // IBus's panel keeps the engine in use first of the order; nothing else moved.
    const auto after = sources.read().value();
    EXPECT_EQ(after.preloadEngines, lists.preloadEngines);
    // The panel moved the engine in use to the front, giving [other, English].
    EXPECT_EQ(after.enginesOrder.entries, (std::vector<std::string>{"Unikey", "xkb:us::eng"}));

    // The card's switch says what it shows; the menu flips the switch as last pressed.
    for (int press = 0; press < 20; ++press) {
        auto& m = *typing.manager;
        // Even presses flip what the switch shows and odd presses flip the enabled state, as two
        // clients pressing at once would.
        m.setEnabled(press % 2 == 0 ? !m.switchState() : !m.isEnabled());
        // The pauses run 0, 10, 20 and 30 ms in turn: press 5 waits 10 ms.
        runUntil(typing.loop, [] { return false; }, std::chrono::milliseconds(10 * (press % 4)));
    }
    // After the quick presses settle, the switch, the lists and IBus must agree.
    settled();
    const bool on = typing.manager->isEnabled();
    EXPECT_EQ(typing.manager->switchState(), on);
    // This program's engine is in the lists exactly when typing is on.
    EXPECT_EQ(InputSourceChoice::holdsEngine(sources.read().value(), ours), on);
    EXPECT_EQ(typing.inputMethod.isSelected(), on);
    EXPECT_EQ(typing.inputMethod.currentEngine(), on ? ours : "Unikey");
}

}  // namespace
}  // namespace zentrel::typing
