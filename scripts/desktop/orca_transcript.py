"""What the Orca screen reader says about the window, step by step: starts
Orca on the private desktop with its speech written to its debug log (no
sound), then drives the window with keys over a demo home as
screen_reader_log.py does, and writes under each step the lines Orca spoke.
Run on a private desktop:
    scripts/desktop/with_desktop.sh /usr/bin/python3 scripts/desktop/orca_transcript.py ZENTREL_PROGRAM [OUT]"""

import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
import demo_home  # noqa: E402
import desktop_driver as d  # noqa: E402
from gi.repository import Atspi  # noqa: E402

for tool in ("orca", "xdotool"):
    if shutil.which(tool) is None:
        print(f"skipped: {tool} is not installed", file=sys.stderr)
        sys.exit(77)

program = sys.argv[1]
out = open(sys.argv[2], "w") if len(sys.argv) > 2 else sys.stdout
home = os.environ["ZENTREL_TEST_HOME"]
runtime = os.environ["XDG_RUNTIME_DIR"]
speech_log = os.path.join(runtime, "orca-debug.log")
prefs = os.path.join(runtime, "orca-prefs")
os.makedirs(prefs, exist_ok=True)
# Speech goes nowhere: Orca still logs what it would say.
with open(os.path.join(prefs, "user-settings.conf"), "w") as conf:
    conf.write('{"general": {"enableSpeech": true, "speechServerFactory": "none",'
               ' "speechFactoryModules": []}, "profiles": {"default": {"profile": ["Default", "default"]}},'
               ' "pronunciations": {}, "keybindings": {}}\n')
SPOKEN = re.compile(r"^(\d+):(\d+):([\d.]+) - SPEECH OUTPUT: '(.*)$")
# Where an utterance ends: its closing quote, then the voice and its settings.
SPOKEN_END = re.compile(r"^(.*?)'\s*(?:voice=\S+)?\s*(?:\{'established.*)?$")
CONTINUED = " " * 18  # an utterance's further lines, as the debug log indents them
# Orca writes its log in blocks, so what it said is sorted into the steps by
# the time on each line once it has quit, not by where the log ended meanwhile.
steps = []  # [title, started (seconds into the day), notes]


def seconds_into_day():
    now = time.localtime()
    return now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec + time.time() % 1


def spoken():
    """(seconds into the day, words) of each utterance Orca spoke, its lines (an alert's body) joined."""
    with open(speech_log, errors="replace") as file:
        pending, at = None, 0.0
        for line in file:
            line = line.rstrip("\n")
            if pending is None:
                found = SPOKEN.search(line)
                if not found:
                    continue
                hours, minutes, seconds = found.group(1, 2, 3)
                at = int(hours) * 3600 + int(minutes) * 60 + float(seconds)
                pending, rest = [], found.group(4)
            else:
                rest = line[len(CONTINUED):] if line.startswith(CONTINUED) else line
            ended = SPOKEN_END.match(rest)
            pending.append(ended.group(1) if ended else rest)
            if ended:
                text = " ".join(part.strip() for part in pending if part.strip())
                if text and text != "None":
                    yield at, text
                pending = None


def note(text):
    steps[-1][2].append(text)


def write_transcript():
    heard = [[] for _ in steps]
    for at, words in spoken() if os.path.exists(speech_log) else []:
        index = max((i for i, (_, started, _) in enumerate(steps) if started <= at), default=None)
        if index is not None:
            heard[index].append(words)
    for (title, _, notes), words in zip(steps, heard):
        print(f"* {title}", file=out)
        for line in words or ["(nothing)"]:
            print(f"    {line}", file=out)
        for line in notes:
            print(f"    {line}", file=out)
    out.flush()


pump = d.pump
wait_for = d.wait_pumping


def step(title, action, settle=2.0):
    steps.append([title, seconds_into_day(), []])
    try:
        action()
    except Exception as failure:  # noted, and the run goes on where it can
        note(f"!! step failed: {failure}")
        raise
    finally:
        pump(settle)


def any_button(prefixes, timeout=30.0):
    return wait_for(f"a button {prefixes}", lambda: next(
        (found for prefix in prefixes for found in [d.find("push button", prefix=prefix, enabled=True)] if found),
        None), timeout)


def clean_button():
    return any_button(["Clean ", "Remove "])


def refocus_main():
    pump(0.5)
    d.focus_front_window()


def confirm(prefixes):
    def run():
        found = any_button(prefixes)
        d.key("Tab", window_name="")
        pump(0.3)
        d.focus_and_press(found)
        refocus_main()
    return run


def close_sweep_log():
    if d.windows("^Sweep Log$"):
        d.key("Escape", window_name="^Sweep Log$")
        refocus_main()


def focused_node():
    return first_any(lambda node: node.get_state_set().contains(Atspi.StateType.FOCUSED))


def first_any(test):
    for app in d.applications():
        for node in d.nodes(app):
            try:
                if test(node):
                    return node
            except Exception:
                continue
    return None


def press_until(page, key, reached, most=25):
    """Presses `key` until the focus (as the accessibility bus has it) is `reached`; each press a step."""
    for index in range(most):
        node = focused_node()
        if node is not None and reached(node):
            return
        step(f"{page}: {key} ({index + 1})", lambda: d.key(key, window_name=""), 1.5)
    raise AssertionError(f"no {key} reached the wanted focus")


def current_item(prefix):
    """The selected row of a list other than the sidebar, if its name starts with `prefix`."""
    return first_any(lambda node: d._role(node) == "list item" and in_list(node)
                     and (node.get_name() or "").startswith(prefix)
                     and node.get_state_set().contains(Atspi.StateType.SELECTED))


def in_list(node):
    # Boost's rows are ticked: each is a check box in its list.
    row = d._role(node) in ("list", "list item") or d._role(node.get_parent()) == "list"
    return row and "Pages" not in ((node.get_name() or "") + (node.get_parent().get_name() or ""))


def tolerant(*tried):
    for args in tried:
        try:
            step(*args)
        except Exception:
            return False
    return True


# Orca will not start while an Orca of this user runs anywhere, also on another
# private desktop: this one has a desktop of its own, so that check is left out.
LAUNCH_ORCA = ("import runpy, sys; launcher = runpy.run_path(sys.argv.pop(1), run_name='orca_launcher');"
               " launcher['main'].__globals__['otherOrcas'] = lambda: []; sys.exit(launcher['main']())")
orca = subprocess.Popen([sys.executable, "-c", LAUNCH_ORCA, shutil.which("orca"), "-u", prefs,
                         "--debug-file", speech_log], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
pump(4)
if orca.poll() is not None:
    print("skipped: Orca did not start", file=sys.stderr)
    sys.exit(77)
wait_for("Orca on the accessibility bus", lambda: d.applications("orca"))
try:
    demo_home.make(home, onboarded=False)
    window = d.start(program)
    try:
        step("window opens (onboarding step 1)", lambda: (d.button("Continue"), refocus_main()), 4)
        for index in (2, 3, 4):
            step(f"onboarding: Return on Continue to step {index}", lambda: d.key("Return"))
        wait_for("the finish button", lambda: d.first(
            "push button", lambda node: node.get_name() in ("Get Started", "Continue") and d.is_showing(node)))
        step("onboarding: Return on Get Started", lambda: d.key("Return"), 3)
    finally:
        window.terminate()
        window.wait(10)
        demo_home.release(home)
    shutil.rmtree(home)
    os.makedirs(home)
    demo_home.make(home)
    demo_apps = demo_home.run_applications()
    window = d.start(program)
    try:
        full_scan = d.button("Full Scan")
        pump(2)
        step("Full Scan (Return on the header's Full Scan)", lambda: d.focus_and_press(full_scan))
        step("the scan ends", lambda: wait_for("the scan's end", lambda: d.find("push button", prefix="Clean ")), 3)
        tile = wait_for("a tile", lambda: d.find("push button", prefix="Trash"))
        step("Return on the Trash tile", lambda: d.focus_and_press(tile))
        step("Return on Scan Again", lambda: d.focus_and_press(d.button("Scan Again")), 6)
        box = wait_for("a check box", lambda: d.find("check box"))
        step("Tab to a check box", lambda: box.get_component_iface().grab_focus())
        step("Space: untick", lambda: d.key("space", window_name=""))
        step("Space: tick again", lambda: d.key("space", window_name=""))
        step("Return on Clean", lambda: d.focus_and_press(clean_button()))
        step("confirm: Delete", confirm(["Delete "]), 4)
        step("Return on Done", lambda: d.focus_and_press(d.button("Done")), 2)

        d.select_page("Privacy Data")
        cookie = wait_for("a store's check box", lambda: d.first("check box", lambda n: "tracker cookies" in (n.get_name() or "")))
        step("Tab to a store's check box", lambda: cookie.get_component_iface().grab_focus())
        step("Return on Select Trackers", lambda: d.focus_and_press(d.button("Select Trackers")))
        step("Return on Clean", lambda: d.focus_and_press(clean_button()))
        step("confirm: Delete", confirm(["Delete ", "Remove "]), 4)
        undo = wait_for("the sweep log", lambda: d.find("push button", prefix="Undo "), 30)
        for sheet in d.windows("^Sweep Log$"):
            subprocess.run(["xdotool", "windowfocus", "--sync", sheet], check=False)
        pump(0.5)
        step("Return on an Undo", lambda: d.focus_and_press(undo), 3)
        step("Escape: the sweep log closes", close_sweep_log, 2)
        heading = d.find("heading", prefix="Cleaned")
        step("Tab on the result page after the undo", lambda: d.key("Tab", window_name=""), 1.5)
        note(f"(result heading now: {heading.get_name() if heading else None})")

        d.select_page("Smart Cleanup")
        step("Return on Smart Cleanup's apply", lambda: d.focus_and_press(d.button(prefix="Apply")))
        step("confirm: Delete", confirm(["Delete "]), 4)
        for alert in d.windows("could not"):
            subprocess.run(["xdotool", "windowfocus", "--sync", alert], check=False)
        note("(dialogs/alerts showing: %s)" % [(d._role(n), n.get_name()) for a in d.applications() for n in d.nodes(a)
                                                   if d._role(n) in ("alert", "dialog") and d.is_showing(n)])
        tolerant(("Return on the alert's OK", lambda: d.focus_and_press(d.button("OK", timeout=10)), 2))
        step("Escape: the sweep log closes", close_sweep_log, 2)

        d.select_page("Duplicate Files")
        for index in range(4):
            step(f"Tab through the duplicates ({index + 1})", lambda: d.key("Tab", window_name=""), 1.5)
        tolerant(("Return on a preview (no previewer here)",
                  lambda: d.focus_and_press(wait_for("a preview", d.preview_button, 10))))
        copy_box = wait_for("a copy's check box", lambda: d.find("check box"))
        step("a copy's check box", lambda: copy_box.get_component_iface().grab_focus())
        step("Space: tick it", lambda: d.key("space", window_name=""), 3.5)
        step("Space: untick it", lambda: d.key("space", window_name=""), 3.5)
        step("Space: tick it again", lambda: d.key("space", window_name=""), 3.5)
        step("Return on Clean", lambda: d.focus_and_press(clean_button()))
        step("confirm: Delete", confirm(["Delete "]), 4)

        d.select_page("Settings")
        picker = wait_for("the view mode picker", lambda: d.find("combo box", prefix="View Mode"))
        step("Settings: the view mode picker takes the focus", lambda: picker.get_component_iface().grab_focus())
        step("Settings: Down chooses the next mode", lambda: d.key("Down", window_name=""))
        step("Settings: Up chooses the first again", lambda: d.key("Up", window_name=""))

        d.select_page("Uninstall Apps")
        row = wait_for("the app list", lambda: d.find("list item", "Notefold"), 60)
        press_until("Uninstall", "Tab", in_list)
        # The list is in name order: a program of this desktop, then Notefold.
        step("Uninstall: Down", lambda: d.key("Down", window_name=""))
        step("Uninstall: Down", lambda: d.key("Down", window_name=""), 3)
        step("Uninstall: Return on Notefold (sheet opens)", lambda: d.key("Return", window_name=""), 3)
        for sheet in d.windows("^Notefold$"):  # a desktop gives a new window the focus
            subprocess.run(["xdotool", "windowfocus", "--sync", sheet], check=False)
        note("(buttons: %s)" % [n.get_name() for a in d.applications() for n in d.nodes(a)
                                       if d._role(n) == "push button" and d.is_showing(n)])
        step("Uninstall: Return on the remove button",
             lambda: d.focus_and_press(any_button(["Gỡ ", "Remove user data", "Uninstall ", "Remove "])), 3)
        note("(buttons: %s)" % [n.get_name() for a in d.applications() for n in d.nodes(a)
                                       if d._role(n) == "push button" and d.is_showing(n)])
        step("Uninstall: confirm", confirm(["Xoá vĩnh viễn", "Delete permanently", "Delete"]), 4)

        d.select_page("Boost")
        app_row = wait_for("Sketchloom in Boost", lambda: d.find("check box", prefix="Sketchloom"), 60)
        press_until("Boost", "Tab", in_list)
        note("(Boost list: %s)" % [n.get_name() for n in d.nodes(focused_node())
                                    if d._role(n) in ("list item", "check box")])
        step("Boost: Down", lambda: d.key("Down", window_name=""), 3)
        step("Boost: Space selects it", lambda: d.key("space", window_name=""))
        step("Boost: Return on Free up memory", lambda: d.focus_and_press(d.button(prefix="Free up memory")), 2)
        step("Boost: confirm Quit & free memory", confirm(["Quit & free memory"]), 6)
        note(f"(Sketchloom process exit code: {demo_apps[1].poll()})")
    finally:
        window.terminate()
        window.wait(10)
        demo_home.release(home)
        for demo_app in demo_apps:
            demo_app.terminate()
            demo_app.wait(10)
finally:
    orca.terminate()
    orca.wait(10)
    write_transcript()
