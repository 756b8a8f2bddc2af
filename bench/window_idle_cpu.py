"""The idle window's CPU time per page; run by bench/window_idle_cpu on a
private desktop.
    window_idle_cpu.py ZENTREL_PROGRAM"""

import json
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "scripts", "desktop"))
import demo_home  # noqa: E402
import desktop_driver as d  # noqa: E402

program = sys.argv[1]
home = os.environ["ZENTREL_TEST_HOME"]
span = float(os.environ.get("ZENTREL_IDLE_SPAN", "10"))
# Longer than the backdrop takes to rest after the last input.
settle = 15.0
ticks_per_second = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid, thread=None):
    with open(f"/proc/{pid}/task/{thread}/stat" if thread else f"/proc/{pid}/stat") as file:
        fields = file.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / ticks_per_second


def focus_window():
    found = d.wait_for("the window", lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", "^Zentrel$"], capture_output=True, text=True).stdout.split())
    subprocess.run(["xdotool", "windowsize", found[-1], "1100", "720"], check=True)
    subprocess.run(["xdotool", "windowfocus", "--sync", found[-1]], check=True)


def measure(app, page):
    focus_window()
    time.sleep(settle)
    before, start = cpu_seconds(app.pid), time.monotonic()
    time.sleep(span)
    share = (cpu_seconds(app.pid) - before) / (time.monotonic() - start) * 100
    print(f"{page:<20} {share:5.2f} % of a core{'' if share < 1 else '   (over 1 %)'}", flush=True)


def session(onboarded, pages):
    demo_home.release(home)
    # The window manager writes its own files below the home meanwhile.
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home, exist_ok=True)
    try:
        demo_home.make(home, onboarded)
        app = d.start(program)
        try:
            pages(app)
        finally:
            app.terminate()
            app.wait(10)
    finally:
        demo_home.release(home)


def onboarding(app):
    d.wait_for("the onboarding", lambda: d.find("push button", "Continue"))
    measure(app, "Onboarding")


def main_pages(app):
    d.wait_for("the content window", lambda: d.find("push button", "Full Scan"))
    measure(app, "Overview")
    for page in ("Smart Cleanup", "Boost", "Uninstall Apps", "Vietnamese Typing", "Settings"):
        d.press(d.wait_for(f"the sidebar row {page}", lambda: d.find("list item", prefix=page)))
        d.wait_for(f"the page {page}", lambda: page in d.labels())
        measure(app, page)


def first_minute(app):
    """A start with the results of a scan stored: the main thread's CPU time
    over its first minute, and what each 10 s of it took."""
    d.wait_for("the content window", lambda: d.find("push button", "Full Scan"))
    d.press(d.find("push button", "Full Scan"))
    d.wait_for("the scan's end", lambda: d.find("push button", prefix="Clean "), 120)
    time.sleep(2)  # its results written
    app.terminate()
    app.wait(10)
    again = d.start(program)
    started = time.monotonic()
    # With ZENTREL_PROFILE=FILE, perf records the main thread's stacks meanwhile.
    profile = os.environ.get("ZENTREL_PROFILE")
    perf = subprocess.Popen(["perf", "record", "--call-graph", "dwarf", "-F", "250", "-o", profile,
                             "-t", str(again.pid), "--", "sleep", "60"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) if profile else None
    try:
        # The thread's count starts with the process.
        marks = []
        for step in range(1, 7):
            time.sleep(max(0.0, started + 10 * step - time.monotonic()))
            marks.append(cpu_seconds(again.pid, again.pid))
        whole = cpu_seconds(again.pid)
        steps = " ".join(f"{later - earlier:.2f}" for earlier, later in zip([0.0] + marks, marks))
        print(f"{'first minute':<20} {marks[-1]:5.2f} s on the main thread after a start with stored results"
              f" (each 10 s: {steps}), {whole:.2f} s in all (goal: at most 0.5 s)", flush=True)
    finally:
        if perf:
            perf.wait(30)
        again.terminate()
        again.wait(10)


# A window manager gives the window the focus, as a user's desktop does: its backdrop moves as it would there.
if not shutil.which("openbox"):
    sys.exit(print("skipped: openbox is not installed", file=sys.stderr) or 77)
window_manager = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
print(f"idle CPU under openbox, {span:.0f} s per page after {settle:.0f} s at rest")
session(False, onboarding)
if os.environ.get("ZENTREL_IDLE_PAGES", "1") != "0":
    session(True, main_pages)
session(True, first_minute)
