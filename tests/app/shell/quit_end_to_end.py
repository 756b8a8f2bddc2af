"""Under a window manager: a scan quit by Ctrl+Q or SIGTERM ends in 2 s with 0, and a start meanwhile is the window; a clean stopped by
SIGTERM or kill -9 is in the next start's history as the disk tells it; the window comes back where it was."""

import base64, json, os, shutil, signal, subprocess, sys, time  # noqa: E401

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "../../../scripts/desktop"))
import desktop_driver as d  # noqa: E402

program, home = sys.argv[1], os.environ["ZENTREL_TEST_HOME"]
config = os.path.join(home, ".config/zentrel")
junk = [os.path.join(home, ".local/share/Trash"), os.path.join(home, ".cache")]

def fill(folder, count=20_000):
    os.makedirs(folder, exist_ok=True)
    for index in range(count):
        open(os.path.join(folder, f"f{index:06}"), "wb").write(b"z" * 4096)

def disk_bytes():
    return sum(os.lstat(os.path.join(parent, name)).st_blocks * 512 for folder in junk
               for parent, folders, names in os.walk(folder) for name in names + folders)

def stored(key):
    value = json.load(open(os.path.join(config, "com.torvane.zentrel.json"))).get(key)
    return json.loads(base64.b64decode(value["data"])) if isinstance(value, dict) else value

def started():
    process = d.start(program)
    d.wait_for("the content window", lambda: d.find("push button", "Full Scan"), 60)
    return process

def leave(process, how="term"):
    begun = time.monotonic()
    d.key("ctrl+q") if how == "ctrl+q" else process.send_signal(signal.SIGTERM)
    assert process.wait(30) == 0 and time.monotonic() - begun <= 2, "no clean, quick exit"

def geometry():
    window = d.wait_for("the window", lambda: d.windows("^Zentrel$"))[-1]
    shown = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], capture_output=True, text=True)
    return [line for line in shown.stdout.split() if line.split("=")[0] in ("X", "Y", "WIDTH", "HEIGHT")]

if not shutil.which("openbox"):
    sys.exit(print("skipped: openbox is not installed", file=sys.stderr) or 77)
subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
fill(os.path.join(junk[1], "com.example.big"))
os.makedirs(config, exist_ok=True)
json.dump({"hasCompletedOnboarding": True}, open(os.path.join(config, "com.torvane.zentrel.json"), "w"))

for how, delay in [("ctrl+q", 0.2), ("ctrl+q", 1.0), ("term", 0.3), ("term", 1.5)]:
    process = started()
    d.press(d.find("push button", "Full Scan"))
    time.sleep(delay)
    leave(process, how)

process = started()  # a start while the last one leaves (its scan stopping) is the window
d.press(d.find("push button", "Full Scan"))
process.send_signal(signal.SIGTERM)
time.sleep(0.2)
later = d.start(program)
assert process.wait(30) == 0 and d.wait_for("its window", lambda: later.poll() is None and d.find("push button", "Full Scan"), 60)
leave(later)

for stop in ("term", "kill"):
    for part in ("files", "info"):
        fill(os.path.join(junk[0], part))
    before, process = disk_bytes(), started()
    d.press(d.find("push button", "Full Scan"))
    d.press(d.wait_for("a clean button", lambda: d.find("push button", prefix="Clean ", enabled=True), 120))
    d.press(d.wait_for("the confirmation", lambda: d.find("push button", prefix="Delete ")))
    ledger = os.path.join(config, "clean-in-progress.json")
    d.wait_for("the clean", lambda: os.path.exists(ledger) and json.load(open(ledger))["freedBytes"] > 0, 60)
    process.kill() if stop == "kill" else leave(process)
    process.wait(10)
    freed, records = before - disk_bytes(), len(stored("cleaningHistory") or [])
    assert os.listdir(os.path.join(junk[0], "files")), "the clean ended before it was stopped"
    process = started()
    d.wait_for("the record", lambda: len(stored("cleaningHistory") or []) > records)
    record, lag = stored("cleaningHistory")[-1], 0 if stop == "term" else 16 * 1024 * 1024
    assert record.get("interrupted") and freed - lag <= record["freedBytes"] <= freed, (record, freed)
    assert "Trash & Downloads" in stored("categoriesToScanAgain"), "the Trash's stored figure is left"
    leave(process)

process = started()
for move in (["windowsize", "--sync"], ["900", "600"]), (["windowmove", "--sync"], ["200", "170"]):
    subprocess.run(["xdotool", *move[0], d.windows("^Zentrel$")[-1], *move[1]], check=True)
for _ in range(3):
    time.sleep(0.5)
    left, _ = geometry(), leave(process)
    process = started()
    time.sleep(0.5)
    assert geometry() == left, (geometry(), left)
leave(process)
