"""What a screen reader hears from the window, step by step: runs the window
on a demo home, first through onboarding, moves the keyboard focus and
presses keys as a user does, and writes each focus the accessibility bus
reports (name, role, description) and each announcement under the step that
caused it. Exits 1 when a step is not heard as a user needs it. Run on a
private desktop:
    scripts/desktop/with_desktop.sh /usr/bin/python3 scripts/desktop/screen_reader_log.py ZENTREL_PROGRAM [LOG]"""

import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
import demo_home  # noqa: E402
import desktop_driver as d  # noqa: E402
from gi.repository import Atspi  # noqa: E402

if shutil.which("xdotool") is None:  # the keys are pressed through it
    print("skipped: xdotool is not installed", file=sys.stderr)
    sys.exit(77)

program = sys.argv[1]
out = open(sys.argv[2], "w") if len(sys.argv) > 2 else sys.stdout
home = os.environ["ZENTREL_TEST_HOME"]
heard = []
log = {}  # each step's title: what was heard
failures = []


def said(node):
    try:
        words = [node.get_name() or "", node.get_role_name()]
        states = node.get_state_set()
        if node.get_role_name() == "check box":
            words.append("checked" if states.contains(Atspi.StateType.CHECKED) else "not checked")
        if node.get_role_name() == "list":
            words.append(f"with {node.get_child_count()} items")
        description = node.get_description()
        if description:
            words.append(f"({description})")
        # A reader introduces the containers it enters; an unnamed layered pane says nothing of use.
        parent = node.get_parent()
        while parent is not None:
            if parent.get_role_name() == "layered pane":
                words.append(f"[in layered pane {parent.get_name()}]".replace(" ]", "]"))
            parent = parent.get_parent()
        return " ".join(word for word in words if word)
    except Exception as error:  # an element gone meanwhile
        return f"<gone: {error}>"


def on_focus(event):
    if event.detail1 == 1:
        heard.append(said(event.source))


def on_focus_change(mark):
    # A new name or description of the focus is said too, as when a button says why it did nothing.
    def heard_change(event):
        try:
            if event.source.get_state_set().contains(Atspi.StateType.FOCUSED):
                heard.append(f"({mark}) {said(event.source)}")
        except Exception:
            pass
    return heard_change


def on_showing(event):
    # A notification that appears is spoken: what the window announces.
    try:
        if event.detail1 == 1 and event.source.get_role_name() == "notification":
            heard.append(f"(announced) {event.source.get_name()}")
    except Exception:  # any other element, gone meanwhile
        pass


def on_activate(event):
    # A window that comes to the front is read: an alert with its body.
    try:
        heard.append(f"(window) {event.source.get_role_name()} {event.source.get_name()}")
    except Exception:
        pass


activations = Atspi.EventListener.new(on_activate)
activations.register("window:activate")
ticks = Atspi.EventListener.new(on_focus_change("ticked"))  # its new state, read when it flips
ticks.register("object:state-changed:checked")
announcements = Atspi.EventListener.new(on_showing)
announcements.register("object:state-changed:showing")
listener = Atspi.EventListener.new(on_focus)
listener.register("object:state-changed:focused")
renames = Atspi.EventListener.new(on_focus_change("renamed"))
renames.register("object:property-change:accessible-name")
describes = Atspi.EventListener.new(on_focus_change("described"))
describes.register("object:property-change:accessible-description")
# Heard as a screen reader hears them, which listens for new values: Qt tells a
# combo box's new choice only to such a listener (by a new name, heard above).
values = Atspi.EventListener.new(lambda event: None)
values.register("object:value-changed")


pump = d.pump
wait_for = d.wait_pumping


def step(title, action, settle=1.5):
    heard.clear()
    action()
    pump(settle)
    print(f"* {title}", file=out)
    for words in heard or ["(nothing)"]:
        print(f"    {words}", file=out)
    out.flush()
    log[title] = list(heard)


def expect(title, check, need):
    """`need` is what the user must hear at the step `title`."""
    if not check(log.get(title, [])):
        failures.append(f"{title}: {need}; heard {log.get(title)}")


def announced(words):
    return [line[len("(announced) "):] for line in words if line.startswith("(announced) ")]


def focused(words):
    return [line for line in words if not line.startswith("(") and not line.startswith("<")]


def figure(text):
    found = re.search(r"(\d+) tracker cookies", text or "")
    return int(found.group(1)) if found else None


def clean_button():
    # "Clean 1.8 MB", or "Remove 3 tracker cookies" where only cookies are ticked.
    return wait_for("the clean button", lambda: d.find("push button", prefix="Clean ", enabled=True)
                    or d.find("push button", prefix="Remove ", enabled=True))


def finish_button():
    # "Get Started", or "Continue" while a required permission is missing (the bar's own Continue hides).
    return wait_for("the finish button", lambda: d.first(
        "push button", lambda node: node.get_name() in ("Get Started", "Continue") and d.is_showing(node)))


def alert_body(alert):
    """What a screen reader reads as an alert's body: the shown labels in it
    that label nothing and are not its title, then its description."""
    title = alert.get_name() or ""
    labels = [node.get_name() for node in d.nodes(alert) if d._role(node) == "label" and d.is_showing(node)
              and not node.get_relation_set() and node.get_name() and node.get_name() not in title]
    return labels + [alert.get_description() or ""]


def confirm_delete():
    confirm = wait_for("the confirmation", lambda: d.find("push button", prefix="Delete ", enabled=True)
                       or d.find("push button", prefix="Remove ", enabled=True))
    d.key("Tab", window_name="")  # from Cancel, the default of a destructive question
    pump(0.3)
    d.focus_and_press(confirm)
    pump(0.5)
    d.focus_front_window()


def close_sweep_log():
    if not d.windows("^Sweep Log$"):
        print("    (no sweep log is open)", file=out)
        return
    d.key("Escape", window_name="^Sweep Log$")
    pump(0.5)
    for window in d.windows("^Zentrel$"):
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False)


def onboarding():
    """The first run: each step is said as it appears, and the Overview takes the focus after it."""
    demo_home.make(home, onboarded=False)
    window = d.start(program)
    try:
        d.button("Continue")
        pump(2)
        for index in (2, 3, 4):
            step(f"onboarding: Return on Continue to step {index}", lambda: d.key("Return"))
        finish_button()  # the last step's way forward has the focus
        for index in (1, 2, 3):
            step(f"onboarding: shift+Tab to a permission ({index})", lambda: d.key("shift+Tab"), 0.8)
        for index in (1, 2, 3):
            d.key("Tab")
        pump(0.8)
        step("onboarding: Return on Get Started", lambda: d.key("Return"), 3)
    finally:
        window.terminate()
        window.wait(10)
        demo_home.release(home)
    for index in (2, 3):
        expect(f"onboarding: Return on Continue to step {index}", lambda words: len(announced(words)) == 1
               and ". " in announced(words)[0], "the step's heading and text, announced once")
    expect("onboarding: shift+Tab to a permission (1)", lambda words: any(
        re.search(r", (ON|OFF|Enable) push button", line) for line in focused(words)),
        "a permission's row with its state")
    expect("onboarding: Return on Get Started", lambda words: focused(words) and not focused(words)[-1].endswith(
        "list item") and not any(line.startswith("<gone") for line in words),
        "a focus on the Overview, not the sidebar, and none on the onboarding as it goes")


def expect_alert_body(name, words):
    """The alert named `name` is showing, and what is read of its body says `words` once."""
    alert = wait_for(f"the alert {name}", lambda: d.first("alert", lambda node: (node.get_name() or "").startswith(name)
                                                         and d.is_showing(node)), 10)
    body = alert_body(alert)
    if len([text for text in body if words in text]) != 1:
        failures.append(f"the alert {name}: its body read once; it reads {body}")


def uninstall_one_app():
    """A removal asks with what goes, and its result alert says what was freed, each read once."""
    d.select_page("Uninstall Apps")
    d.press(wait_for("Notefold in the list", lambda: d.find("list item", "Notefold"), 60))
    pump(1.0)
    for sheet in d.windows("^Notefold$"):  # a desktop gives a new window the focus
        subprocess.run(["xdotool", "windowfocus", "--sync", sheet], check=False)
    step("Uninstall: Return on the remove button", lambda: d.focus_and_press(d.button(prefix="Uninstall ")), 2)
    expect_alert_body("Permanently delete", "cannot be recovered")
    step("Uninstall: confirm", confirm_delete, 4)
    expect_alert_body("Application uninstalled", "Freed ")
    step("Uninstall: Return on the alert's OK", lambda: d.key("Return", window_name="^Application uninstalled$"), 2)
    if d.windows("^Notefold$"):  # the app's sheet, left open by a removal that kept nothing back
        d.key("Escape", window_name="^Notefold$")
    d.focus_front_window()


def uninstall_search():
    """Tab from the search field that leads the page to the refresh button drawn after it, and back: heard by its name."""
    d.select_page("Uninstall Apps")
    wait_for("the applications' list", lambda: d.find("list", "Uninstall Apps"))
    d.key("shift", window_name="")  # the window active, as under a desktop
    wait_for("the search field", lambda: d.find("text", prefix="Search")).get_component_iface().grab_focus()
    pump(0.5)
    step("Uninstall: Tab from the search field", lambda: d.key("Tab", window_name=""), 0.8)
    step("Uninstall: shift+Tab back", lambda: d.key("shift+Tab", window_name=""), 0.8)
    expect("Uninstall: Tab from the search field", lambda words: any(" push button" in line for line in focused(words)),
           "the refresh button, drawn after the search field")
    expect("Uninstall: shift+Tab back", lambda words: len([line for line in focused(words)
                                                            if line.startswith("Search")]) == 1,
           "the search field, heard once by its name")


def settings_view_mode():
    """The view mode's picker says its choice, and its new one when it changes."""
    d.select_page("Settings")
    picker = wait_for("the view mode picker", lambda: d.find("combo box", prefix="View Mode"))
    step("Settings: the view mode picker takes the focus", lambda: picker.get_component_iface().grab_focus())
    step("Settings: Down chooses the next mode", lambda: d.key("Down", window_name=""))
    step("Settings: Up chooses the first again", lambda: d.key("Up", window_name=""))
    expect("Settings: the view mode picker takes the focus",
           lambda words: any(line.startswith("View Mode, ") for line in focused(words)), "its name and its choice")
    for title in ("Settings: Down chooses the next mode", "Settings: Up chooses the first again"):
        expect(title, lambda words: any(line.startswith("(renamed) View Mode, ") for line in words), "the new choice")


def fresh_rows(node):
    """How many rows the window says `node` has now, not what this reader was told before."""
    node.clear_cache()
    return node.get_child_count()


def boost_ticks():
    """Boost's list is read with the rows it shows, also after one of them
    went (a reader saw it with two); Space on an application says its new
    ticked state."""
    d.select_page("Boost")
    wait_for("Sketchloom in Boost", lambda: d.find("check box", prefix="Sketchloom")
             or d.find("list item", prefix="Sketchloom"), 60)
    seen = wait_for("Boost's list", lambda: d.find("list", "Top apps"))
    before = seen.get_child_count()  # as a reader first sees it
    demo_apps[-1].terminate()  # Sketchloom quits
    demo_apps[-1].wait(10)
    wait_for("Sketchloom gone from Boost", lambda: fresh_rows(d.find("list", "Top apps")) < before, 30)
    step("Boost: the list takes the focus",
         lambda: wait_for("Boost's list", lambda: d.find("list", "Top apps")).get_component_iface().grab_focus())
    # Read as a reader knows it (what it was told), then asked afresh of the window.
    rows = fresh_rows(d.find("list", "Top apps"))
    expect("Boost: the list takes the focus", lambda words: any(line.startswith("Top apps list with ")
                                                                  and f" with {rows} items" in line for line in words),
           f"the list with its {rows} rows")
    for title, state in (("Boost: Space ticks the application", "checked"),
                         ("Boost: Space unticks it", "not checked")):
        step(title, lambda: d.key("space"))
        ticked = re.compile(f"^\\(ticked\\) .* check box {state}( \\(|$)")
        expect(title, lambda words: any(ticked.search(line) for line in words),
               f"the row's new state, {state}, on the focused check box")


onboarding()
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
    # A quick scan may end within the first step. The figure is heard once: by
    # the control that takes the focus, or else announced.
    if len([w for title in ("Full Scan (Return on the header's Full Scan)", "the scan ends")
            for w in announced(log[title]) + focused(log[title]) if "can free up" in w]) != 1:
        failures.append("the scan's end: what it found, heard once")
    tile = wait_for("a tile", lambda: d.find("push button", prefix="Trash"))
    step("Return on the Trash tile", lambda: d.focus_and_press(tile))
    box = wait_for("a check box", lambda: d.find("check box"))
    step("Tab to a check box", lambda: box.get_component_iface().grab_focus())
    step("Space: untick", lambda: d.key("space", window_name=""))
    step("Space: tick again", lambda: d.key("space", window_name=""))
    step("Return on Clean", lambda: d.focus_and_press(clean_button()))
    step("confirm: Delete", confirm_delete, 4)
    step("Return on Done", lambda: d.focus_and_press(d.button("Done")), 2)
    # A category that still has items: Scan Again keeps the focus on the page.
    d.select_page("App Junk")
    step("Return on Scan Again", lambda: d.focus_and_press(d.button("Scan Again")), 1)
    step("the category's scan ends", lambda: wait_for("the scan's end", lambda: d.find("push button", "Scan Again")), 2)
    for title in ("Return on Scan Again", "the category's scan ends"):
        expect(title, lambda words: not any(" list item" in line or " list with " in line
                                            for line in focused(words)), "the focus kept on the page, not the sidebar")

    d.select_page("Privacy Data")
    cookie_box = wait_for("a store's check box", lambda: d.first("check box", lambda node: figure(node.get_name())))
    step("Tab to a store's check box", lambda: cookie_box.get_component_iface().grab_focus())
    expect("Tab to a store's check box",
           lambda words: any("\u2014" in line and line.count("tracker cookies") == 1 for line in focused(words)),
           "the browser and profile, and the figure once")
    step("Return on Select Trackers", lambda: d.focus_and_press(d.button("Select Trackers")))
    step("Return on Clean", lambda: d.focus_and_press(clean_button()))
    step("confirm: Delete the tracker cookies", confirm_delete, 4)
    # The result's heading takes the focus, then the sweep log opens in front: it says the result.
    expect("confirm: Delete the tracker cookies", lambda words: any(
        line.startswith("Cleaned. ") for line in announced(words)), "the result, said once the sweep log opened")
    removed = figure(wait_for("the clean result", lambda: d.find("heading", prefix="Cleaned")).get_name())
    undo = wait_for("the sweep log", lambda: d.find("push button", prefix="Undo "), 30)
    for sheet in d.windows("^Sweep Log$"):  # active before its Undo takes the focus
        subprocess.run(["xdotool", "windowfocus", "--sync", sheet], check=False)
    pump(0.5)
    step("Return on an Undo", lambda: d.focus_and_press(undo), 3)
    expect("Return on an Undo",
           lambda words: len([w for w in announced(words) if w.startswith("Restored ")]) == 1
           and not any(line.startswith("<gone") for line in words),
           "what was restored, said once, and no object gone under the focus")
    heading = d.find("heading", prefix="Cleaned")
    left = figure(heading.get_name() if heading else None)
    if removed is None or left is None or not left < removed:
        failures.append(f"the result after the undo: fewer than {removed} tracker cookies; it says {left}")
    elif not any(figure(label) == left for label in d.shown_labels() if "removed" not in label):
        failures.append(f"the sidebar after the undo: {left} tracker cookies")
    # Undo the rest: no result of nothing is left ("0 KB freed"), and the trackers are listed again.
    for _ in range(6):
        rest = d.find("push button", prefix="Undo ", enabled=True)
        if rest is None:
            break
        d.focus_and_press(rest)
        pump(1.5)
    step("Escape: the sweep log closes", close_sweep_log, 2)
    try:
        wait_for("the trackers listed again", lambda: d.first("check box", lambda node: figure(node.get_name())), 30)
    except AssertionError:
        failures.append("the trackers after undoing every cookie: listed again; they are not")
    stale = [node.get_name() for node in [d.find("heading", prefix="All clean"), d.find("heading", prefix="Cleaned")]
             if node is not None and d.is_showing(node)]
    if stale:
        failures.append(f"the result after undoing every cookie: none left; it says {stale}")

    d.select_page("Smart Cleanup")
    step("Return on Smart Cleanup's apply", lambda: d.focus_and_press(d.button(prefix="Apply")))
    step("confirm: Delete", confirm_delete, 4)
    # The demo home holds a file that cannot be deleted: its alert says so.
    expect_alert_body("Some items could not be deleted", "could not be deleted:")
    step("Return on the alert's OK", lambda: d.key("Return", window_name="^Some items could not be deleted$"), 2)
    # Its privacy traces went too: the sweep log opens; Escape closes it.
    step("Escape: the sweep log closes", close_sweep_log, 2)

    d.select_page("Duplicate Files")
    for index in range(4):
        step(f"Tab through the duplicates ({index + 1})", lambda: d.key("Tab", window_name=""), 0.8)
    # The private desktop runs no file previewer: the button says so.
    step("Return on a preview (no previewer here)", lambda: d.focus_and_press(wait_for("a preview", d.preview_button)))
    expect("Return on a preview (no previewer here)", lambda words: len(announced(words)) == 1,
           "that no previewer is available, announced")
    copy_box = wait_for("a copy's check box", lambda: d.find("check box"))
    step("a copy's check box", lambda: copy_box.get_component_iface().grab_focus())
    # Smart Cleanup left the copies unticked: tick, untick, tick again.
    step("Space: tick it", lambda: d.key("space", window_name=""))
    step("Space: untick it", lambda: d.key("space", window_name=""))
    step("Space: tick it again", lambda: d.key("space", window_name=""))
    for title in ("Space: tick it", "Space: untick it"):
        expect(title, lambda words: len(announced(words)) == 1, "the copy's new fate, announced")
    step("Return on Clean", lambda: d.focus_and_press(clean_button()))
    named = [label for label in d.shown_labels() if label.startswith("\u2022 ")]
    # The copies lie in the demo home: their folders are named from "~", as on the page.
    if not named or not all(", in ~/" in label for label in named):
        failures.append(f"the duplicates' confirmation: each copy with its folder from ~; it shows {named}")
    step("confirm: Delete", confirm_delete, 4)
    boost_ticks()  # while both demo applications are listed
    uninstall_one_app()
    uninstall_search()
    settings_view_mode()
finally:
    window.terminate()
    window.wait(10)
    demo_home.release(home)
    for demo_app in demo_apps:
        demo_app.terminate()
        demo_app.wait(10)

# A page stack is no unnamed "layered pane" a reader introduces.
for title, words in log.items():
    if any("[in layered pane]" in line for line in words):
        failures.append(f"{title}: the focus in an unnamed layered pane")
for failure in failures:
    print(f"FAILED: {failure}", file=sys.stderr)
sys.exit(1 if failures else 0)
