#!/usr/bin/env python3
"""Time from exec to the first frame the windowed game shows, as medians of many runs.

Each run starts the game in a window for one frame (`--frames 1`, the splash) and times, from the
kernel's exec of the process, the first call of SDL_GL_SwapWindow ("swap") and its return ("shown":
the frame has been handed to the X server). The times come from perf: the exec tracepoint and
uprobes on libSDL2, all on CLOCK_MONOTONIC, so nothing in the game is changed to measure it. With
several games the runs alternate between them (a, b, a, b, ...), so that a busy machine weighs on
each alike.

usage: scripts/first_frame.py [--runs N] [GAME ...]     (GAME defaults to build/highwire)

It needs perf and the right to add uprobes (root, or a perf_event_paranoid that allows them); the
probes it adds are left in place for the next run. Without DISPLAY it runs its own Xvfb.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from virtual_display import start_xvfb

LOOPBACK = ["--setting", "worldClock/url=http://127.0.0.1:9/",
            "--setting", "crossPromotion/configFileUrl=http://127.0.0.1:9/promo.json"]
PROBE = "probe_libSDL2:SDL_GL_SwapWindow"


def sdl_library():
    out = subprocess.run(["ldconfig", "-p"], capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        if "libSDL2-2.0.so.0" in line and "=>" in line:
            return os.path.realpath(line.split("=>")[1].strip())
    sys.exit("libSDL2-2.0.so.0 is not installed")


def ensure_probes():
    listed = subprocess.run(["perf", "probe", "-l"], capture_output=True, text=True).stdout
    library = sdl_library()
    for name, point in ((PROBE, "SDL_GL_SwapWindow"), (PROBE + "__return", "SDL_GL_SwapWindow%return")):
        if name + " (" in listed:
            continue
        added = subprocess.run(["perf", "probe", "-q", "-x", library, "-a", point], capture_output=True, text=True)
        if added.returncode != 0:
            sys.exit(f"cannot add the uprobe {point} on {library} (root needed?): {added.stderr.strip()}")


def one_run(game, folder, index):
    data = os.path.join(folder, f"run{index}")
    record = os.path.join(folder, f"run{index}.perf")
    events = ["-e", "sched:sched_process_exec", "-e", PROBE, "-e", PROBE + "__return"]
    with open(os.path.join(folder, f"run{index}.log"), "w") as log:
        status = subprocess.run(["perf", "record", "-q", "-k", "CLOCK_MONOTONIC", "-o", record] + events +
                                ["--", game, "--frames", "1", "--seed", "4", "--data-dir", data] + LOOPBACK,
                                stdout=subprocess.DEVNULL, stderr=log).returncode
    if status != 0:
        sys.exit(f"{game} failed (status {status}); see {folder}/run{index}.log")
    script = subprocess.run(["perf", "script", "-i", record, "-F", "time,event"], capture_output=True,
                            text=True).stdout
    times = {}
    for line in script.splitlines():
        fields = line.split()
        if len(fields) < 2:
            continue
        at = float(fields[0].rstrip(":"))
        event = fields[1].rstrip(":")
        times.setdefault(event, at)
    start = times.get("sched:sched_process_exec")
    swap, shown = times.get(PROBE), times.get(PROBE + "__return")
    if start is None or swap is None or shown is None:
        sys.exit(f"run {index} of {game}: no exec or no swap in the perf record (did the window open?)")
    shutil.rmtree(data, ignore_errors=True)
    os.remove(record)
    return (swap - start) * 1000.0, (shown - start) * 1000.0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=11, help="runs of each game (default 11)")
    parser.add_argument("games", nargs="*", default=["build/highwire"])
    args = parser.parse_args()
    for game in args.games:
        if not os.access(game, os.X_OK):
            sys.exit(f"no game at {game}")
    if not shutil.which("perf"):
        sys.exit("perf is not installed (Debian: linux-perf)")
    ensure_probes()
    folder = tempfile.mkdtemp(prefix="highwire-first-frame-")
    xvfb = None if os.environ.get("DISPLAY") else start_xvfb()
    results = {game: [] for game in args.games}
    try:
        load_before = os.getloadavg()
        count = 0
        for _ in range(args.runs):
            for game in args.games:
                results[game].append(one_run(game, folder, count))
                count += 1
        load_after = os.getloadavg()
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(folder, ignore_errors=True)
    print(f"exec to the first frame, {args.runs} runs each, display {os.environ['DISPLAY']}; load average "
          f"{load_before[0]:.2f} before, {load_after[0]:.2f} after")
    for game, runs in results.items():
        swaps = [r[0] for r in runs]
        shown = [r[1] for r in runs]
        print(f"{game}")
        print(f"  swap  median {statistics.median(swaps):6.1f} ms  (min {min(swaps):6.1f}, max {max(swaps):6.1f})")
        print(f"  shown median {statistics.median(shown):6.1f} ms  (min {min(shown):6.1f}, max {max(shown):6.1f})")


if __name__ == "__main__":
    main()
