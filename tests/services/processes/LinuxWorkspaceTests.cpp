/*
 * Tests LinuxWorkspace, which lists running applications by matching processes in a fake /proc
 * tree against desktop entries, and quits them through a recording signaller. The fixture writes
 * two entries and builds a workspace over the fake tree for the current user and a window session.
 * Each test adds processes before listing them. terminate looks at the process again at quit time,
 * so a pid whose start time, session or state has changed is not signalled. Separate tests cover
 * how ThisSession decides ownership, by control group, display socket and pid namespace. Others
 * show that ActiveProcessTracker answers the front process from an executor-run question without
 * waiting.
 */
#include "services/processes/LinuxWorkspace.hpp"

#include "doubles/FakeProcTree.hpp"
#include "doubles/HeldFileLock.hpp"
#include "doubles/ManualExecutor.hpp"
#include "doubles/RecordingProcessSignaller.hpp"
#include "doubles/TempDir.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <tuple>
#include <map>
#include <optional>
#include <unistd.h>

namespace zentrel::services {
namespace {

using testing::FakeProcTree;

// The window's session for the current user, as the fake tree builds it.
ThisSession windowSession() { return FakeProcTree::windowSession(::getuid()); }

class LinuxWorkspaceTest : public ::testing::Test {
protected:
    LinuxWorkspaceTest() {
        // Exec names a bare program with a %F field code; the expected listing shows
        // /usr/bin/editor matching it, and the entry's file name without .desktop becoming the
        // appID.
        temp.write("apps/org.example.Editor.desktop",
                   "[Desktop Entry]\nType=Application\nName=Editor\nIcon=accessories-text-editor\nExec=editor %F\n");
        // Exec is a script path; a process whose command line is that script is listed as this
        // entry.
        temp.write("apps/browser.desktop", "[Desktop Entry]\nType=Application\nName=Browser\nExec=/opt/browser/launch.sh\n");
    }

    std::vector<RunningApplication> applications() { return workspace.runningApplications(); }

    testing::TempDir temp;
    // Adding a process with a pid already in the tree replaces it, which later tests use to change
    // a process between listing and quitting.
    FakeProcTree tree{temp / "proc"};
    testing::RecordingProcessSignaller signaller;
    LinuxWorkspace workspace{{.procRoot = tree.root(), .applicationFolders = {temp / "apps"}, .userId = ::getuid(),
                              .session = windowSession()},
                             signaller};
};

TEST_F(LinuxWorkspaceTest, ListsProcessesThatRunADesktopEntrysProgram) {
    // Only pid 10 is listed: bash has no desktop entry and the kernel worker has no command line
    // at all.
    tree.addProcess({.pid = 10, .name = "editor", .commandLine = FakeProcTree::commandLineOf({"/usr/bin/editor", "a.txt"})});
    tree.addProcess({.pid = 11, .name = "bash", .commandLine = FakeProcTree::commandLineOf({"bash"})});
    tree.addProcess({.pid = 12, .name = "kworker/0:1"});

    const auto listed = applications();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].processIdentifier, 10);
    EXPECT_EQ(listed[0].localizedName, "Editor");
    EXPECT_EQ(listed[0].appID, "org.example.Editor");
    EXPECT_EQ(listed[0].icon, "accessories-text-editor");
    EXPECT_FALSE(listed[0].isActive);
    EXPECT_FALSE(listed[0].isTerminated);
}

TEST_F(LinuxWorkspaceTest, OnlyApplicationsShownToBeOfThisSessionMayBeQuit) {
    // Session ids and groups are cleared, so only the display ":1" is left to identify this
    // session.
    auto displays = windowSession();  // a system without login sessions
    displays.sessionId = displays.sessionGroup = displays.serviceManagerGroup = "";
    displays.display = ":1";
    const std::string own = "pid:[4026531836]", other = "pid:[4026532999]", app = "/user.slice/user-1000.slice/user@1000.service/a";
    // With sessions?, environment, pid namespace, session id, control group: this session's?
    const std::tuple<bool, const char*, std::string, const char*, std::string, bool> cases[] = {
        {true, "HOME=/h", own, "2", "/x", true},     {true, "HOME=/h", own, "", app, true},
        {true, "DISPLAY=:0", own, "5", "/x", false}, {true, "HOME=/tmp/scratch", own, "2", "/x", false},
        {true, "HOME=/h", other, "2", "/x", true},   {false, "DISPLAY=:1", own, "2", "/x", true},
        {false, "HOME=/h", own, "2", "/x", false},   {false, "DISPLAY=:0", own, "2", "/x", false},
        {false, "DISPLAY=:1", other, "2", "/x", false}};
    // With sessions, session id "2" or a group under the user's service manager counts, even in
    // another pid namespace. DISPLAY=:0 with id "5", or a HOME of /tmp/scratch, does not. Without
    // sessions, only DISPLAY=:1 in the own pid namespace counts.
    for (const auto& [sessions, environment, pidNamespace, sessionId, group, ofThisSession] : cases) {
        SCOPED_TRACE(std::string(environment) + " " + pidNamespace + " " + sessionId + " " + group);
        const auto editor = FakeProcTree::commandLineOf({"editor"});
        tree.addProcess({.pid = 40, .name = "editor", .commandLine = editor, .environment = FakeProcTree::commandLineOf({environment}),
                         .pidNamespace = pidNamespace, .sessionId = sessionId, .controlGroup = group});
        // A fresh workspace per row, so the row's session choice applies to its listing.
        LinuxWorkspace listing{{.procRoot = tree.root(), .applicationFolders = {temp / "apps"}, .userId = ::getuid(),
                                .session = sessions ? windowSession() : displays},
                               signaller};
        const auto listed = listing.runningApplications();
        ASSERT_EQ(listed.size(), 1u) << "every one is listed";
        EXPECT_EQ(listed[0].isOfThisSession, ofThisSession);
        // Asked again at quit time: one that left the session since is not signalled.
        tree.addProcess({.pid = 40, .name = "editor", .commandLine = editor, .sessionId = "5", .controlGroup = "/x"});
        EXPECT_FALSE(listing.terminate(listed[0], false));
    }
    // No signal was sent across all nine rows.
    EXPECT_TRUE(signaller.sent.empty());
}

// A real process in a pid namespace of its own (made where this test may),
// beside one forked here: both are of this session, as their control group says.
TEST(ThisSessionTest, AProcessInAPidNamespaceOfItsOwnIsThisSessionsByItsControlGroup) {
    testing::TempDir temp;
    // Starts a process in a pid namespace of its own with a child of it; started() is false where
    // the namespace cannot be made.
    const testing::HeldFileLock sandboxed(temp / "lock", true);
    if (!sandboxed.started()) GTEST_SKIP() << "no pid namespace can be made here";
    // The session of the test process itself, read from the real /proc.
    auto session = ThisSession::ofProcess("/proc", ::getpid());
    // Whatever sessions this machine keeps, the test's own control group is one all three share.
    std::ifstream groups("/proc/self/cgroup");
    for (std::string line; std::getline(groups, line);) {
        // The cgroup v2 line has the form "0::<path>"; making that path the session group leaves
        // the shared control group to decide.
        if (line.starts_with("0::")) session.sessionGroup = line.substr(3);
    }
    // Both the process inside the new namespace and the one forked here must be owned.
    EXPECT_TRUE(session.owns("/proc/" + std::to_string(sandboxed.childPid())));
    EXPECT_TRUE(session.owns("/proc/" + std::to_string(sandboxed.pid())));
}

// Without login sessions, the display: a sandbox's X ":99" or Wayland socket
// that is the window's own mounted within it, not a server of the same name.
TEST(ThisSessionTest, ADisplayIsTheSameSocketSeenThroughTheProcesssRoot) {
    testing::TempDir temp;
    FakeProcTree tree{temp / "proc"};
    // An X socket named X0 under another root: the same name, but a different file.
    temp.write("other/tmp/.X11-unix/X0", "");
    for (const auto& [own, mounted] : {std::pair{".X11-unix/X0", ".X11-unix/X99"}, {"wayland-0", "wayland-1"}}) {
        // The file is made and removed only to create its folders, then hard-linked to the desk
        // socket, so box's X99 and wayland-1 are the very files of desk's X0 and wayland-0.
        std::filesystem::remove(temp.write(std::string("box/tmp/") + mounted, ""));
        std::filesystem::create_hard_link(temp.write(std::string("desk/tmp/") + own, ""), temp / "box/tmp" / mounted);
    }
    // Pid 2 is the window's process, rooted at desk, with display :0 and wayland-0 under /tmp.
    tree.addProcess({.pid = 2, .environment = FakeProcTree::commandLineOf({"DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0", "XDG_RUNTIME_DIR=/tmp"}),
                     .root = temp / "desk"});
    // Environment, its root, its pid namespace: this session's?
    const std::tuple<std::vector<std::string>, const char*, const char*, bool> cases[] = {
        {{"DISPLAY=:99"}, "box", "pid:[9]", true},          {{"WAYLAND_DISPLAY=wayland-1", "XDG_RUNTIME_DIR=/tmp"}, "box", "pid:[9]", true},
        {{"DISPLAY=:0"}, "other", "pid:[9]", false},        {{"DISPLAY=:0"}, "", "pid:[9]", false},
        {{"DISPLAY=:0"}, "", "pid:[4026531836]", true},
    };
    // Box's ":99" resolves through its root to the file linked to desk's X0, so it is owned;
    // other's X0 is a separate file, so it is not. With no root, ":0" is owned in the last row's
    // namespace but not in pid:[9].
    for (const auto& [variables, root, pidNamespace, ofThisSession] : cases) {
        tree.addProcess({.pid = 3, .environment = FakeProcTree::commandLineOf(variables), .pidNamespace = pidNamespace,
                         .root = *root ? temp / root : ""});
        auto session = ThisSession::ofProcess(tree.root().string(), 2);
        // Clearing the session ids leaves the display and the pid namespace to decide.
        session.sessionId = session.sessionGroup = session.serviceManagerGroup = "";
        EXPECT_EQ(session.owns((tree.root() / "3").string()), ofThisSession) << variables[0] << " " << root;
    }
}

TEST_F(LinuxWorkspaceTest, HelpersOfTheSameApplicationAreNotListedAgain) {
    // Pid 21 is a renderer child of 20 and 22 is a child of 21 running the same program; only the
    // top process, 20, is listed.
    tree.addProcess({.pid = 20, .name = "editor", .commandLine = FakeProcTree::commandLineOf({"editor"})});
    tree.addProcess({.pid = 21, .name = "editor", .parentPid = 20,
                     .commandLine = "/usr/bin/editor --type=renderer --lang=/x/y"});
    tree.addProcess({.pid = 22, .name = "editor", .parentPid = 21, .commandLine = FakeProcTree::commandLineOf({"editor"})});
    const auto listed = applications();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].processIdentifier, 20);
}

TEST_F(LinuxWorkspaceTest, RecognisesProcessesTheDesktopLaunchedFromAnEntry) {
    // The variable names the browser entry; with GIO_LAUNCHED_DESKTOP_FILE_PID equal to the
    // process's own pid, pid 30 is matched even though /opt/browser/bin is not the entry's Exec.
    const std::string launched = "GIO_LAUNCHED_DESKTOP_FILE=" + (temp / "apps/browser.desktop").string();
    tree.addProcess({.pid = 30, .name = "browser-main", .commandLine = FakeProcTree::commandLineOf({"/opt/browser/bin"}),
                     .environment = FakeProcTree::commandLineOf({"HOME=/h", launched, "GIO_LAUNCHED_DESKTOP_FILE_PID=30"})});
    // A child inherits the environment but not the pid.
    tree.addProcess({.pid = 31, .name = "tab", .parentPid = 1, .commandLine = FakeProcTree::commandLineOf({"/opt/browser/tab"}),
                     .environment = FakeProcTree::commandLineOf({launched, "GIO_LAUNCHED_DESKTOP_FILE_PID=30"})});
    const auto listed = applications();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].processIdentifier, 30);
    EXPECT_EQ(listed[0].appID, "browser");
}

TEST_F(LinuxWorkspaceTest, AnEndedProcessIsTerminated) {
    // A zombie, state 'Z', is still listed, but marked as terminated.
    tree.addProcess({.pid = 40, .name = "editor", .state = 'Z', .commandLine = FakeProcTree::commandLineOf({"editor"})});
    const auto listed = applications();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_TRUE(listed[0].isTerminated);
    EXPECT_FALSE(workspace.terminate(listed[0], false)) << "it ended by itself: nothing to ask";
    EXPECT_TRUE(signaller.sent.empty());
}

TEST_F(LinuxWorkspaceTest, NewDesktopEntriesAreSeenOnTheNextListing) {
    tree.addProcess({.pid = 50, .name = "viewer", .commandLine = FakeProcTree::commandLineOf({"viewer"})});
    EXPECT_TRUE(applications().empty());
    temp.write("apps/viewer.desktop", "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer\n");
    // The folder's modification time is moved forward, so the next listing sees that the folder
    // changed and reads the new entry.
    std::filesystem::last_write_time(temp / "apps",
                                     std::filesystem::last_write_time(temp / "apps") + std::chrono::seconds(5));
    EXPECT_EQ(applications().size(), 1u);
}

TEST_F(LinuxWorkspaceTest, QuittingSendsTerminateOrKillThroughTheSignaller) {
    tree.addProcess({.pid = 60, .name = "editor", .commandLine = FakeProcTree::commandLineOf({"editor"})});
    // Built by hand with only a pid: false sends SIGTERM, true sends SIGKILL, and a refusing
    // signaller still records the attempt while terminate returns false.
    RunningApplication application;
    application.processIdentifier = 60;
    EXPECT_TRUE(workspace.terminate(application, false));
    EXPECT_TRUE(workspace.terminate(application, true));
    signaller.refusing.insert(60);
    EXPECT_FALSE(workspace.terminate(application, false));
    EXPECT_EQ(signaller.sent, (std::vector<std::pair<std::int32_t, int>>{{60, SIGTERM}, {60, SIGKILL}, {60, SIGTERM}}));
}

TEST_F(LinuxWorkspaceTest, APidThatPassedToANewProcessIsNeverSignalled) {
    // The start ticks become startTime; terminate compares them with the process now under that
    // pid: 400 differs, a missing process fails, and 100 again matches.
    tree.addProcess({.pid = 70, .name = "editor", .commandLine = FakeProcTree::commandLineOf({"editor"}), .startTicks = 100});
    const auto listed = applications();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].startTime, 100u);

    // The editor ended and the same program started again under its pid.
    tree.addProcess({.pid = 70, .name = "editor", .commandLine = FakeProcTree::commandLineOf({"editor"}), .startTicks = 400});
    EXPECT_FALSE(workspace.terminate(listed[0], false));
    tree.removeProcess(70);
    EXPECT_FALSE(workspace.terminate(listed[0], true));
    EXPECT_TRUE(signaller.sent.empty());

    tree.addProcess({.pid = 70, .name = "editor", .commandLine = FakeProcTree::commandLineOf({"editor"}), .startTicks = 100});
    EXPECT_TRUE(workspace.terminate(listed[0], false));
    EXPECT_EQ(signaller.sent, (std::vector<std::pair<std::int32_t, int>>{{70, SIGTERM}}));
}

TEST_F(LinuxWorkspaceTest, TheApplicationInFrontIsActiveAndItsHelperStandsForIt) {
    tree.addProcess({.pid = 20, .name = "editor", .commandLine = FakeProcTree::commandLineOf({"editor"})});
    tree.addProcess({.pid = 21, .name = "editor", .parentPid = 20, .commandLine = FakeProcTree::commandLineOf({"editor"})});
    tree.addProcess({.pid = 30, .name = "browser", .commandLine = FakeProcTree::commandLineOf({"/opt/browser/launch.sh"})});
    // The tracker's question reads front, but only when the ManualExecutor runs it, so each
    // listing sees what the previous run answered.
    std::optional<std::int32_t> front;
    testing::ManualExecutor desktop;
    const ActiveProcessTracker tracker([&front] { return front; }, desktop);
    LinuxWorkspace tracked{{.procRoot = tree.root(), .applicationFolders = {temp / "apps"}, .userId = ::getuid(),
                            .activeProcess = &tracker},
                           signaller};
    const auto activeOf = [&] {
        desktop.runAll();  // the desktop answers the question the last listing asked
        std::map<std::int32_t, bool> active;
        for (const auto& application : tracked.runningApplications()) active[application.processIdentifier] = application.isActive;
        return active;
    };
    // The question asked at construction is answered with no front process, so neither is active.
    EXPECT_EQ(activeOf(), (std::map<std::int32_t, bool>{{20, false}, {30, false}}));
    front = 30;
    EXPECT_EQ(activeOf(), (std::map<std::int32_t, bool>{{20, false}, {30, true}}));
    // Pid 21 is a child of 20, so it makes the editor's listing active.
    front = 21;  // a window of the editor's helper process
    EXPECT_EQ(activeOf(), (std::map<std::int32_t, bool>{{20, true}, {30, false}}));
    front = 999;  // a window of no listed application
    EXPECT_EQ(activeOf(), (std::map<std::int32_t, bool>{{20, false}, {30, false}}));
}

TEST(ActiveProcessTrackerTest, AnswersTheLastProcessFoundAndAsksOneQuestionAtATime) {
    testing::ManualExecutor desktop;
    int questions = 0;
    // Each answer is ten times the number of questions asked so far. After a run answers, one new
    // question waits for the next run, so two runs give 10 then 20 and ask exactly twice.
    const ActiveProcessTracker tracker([&]() -> std::optional<std::int32_t> { return ++questions * 10; }, desktop);
    EXPECT_TRUE(tracker.canTell());
    EXPECT_EQ(tracker.current(), std::nullopt);  // never waits for the desktop
    EXPECT_EQ(desktop.pendingCount(), 1u);       // the question asked at start is still open
    desktop.runAll();
    EXPECT_EQ(tracker.current(), 10);
    desktop.runAll();
    EXPECT_EQ(tracker.current(), 20);
    EXPECT_EQ(questions, 2);

    // Where the desktop cannot tell (Wayland), none is in front and nothing is asked.
    const ActiveProcessTracker wayland;
    EXPECT_FALSE(wayland.canTell());
    EXPECT_EQ(wayland.current(), std::nullopt);
}

}  // namespace
}  // namespace zentrel::services
