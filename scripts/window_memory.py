#!/usr/bin/env python3
"""Peak memory of a windowed race at 1280x720, the game's own apart from the GL driver's.

Plays the same scripted race (hardest level, race mode, autopilot) three ways and prints:
  1. the peak RSS of the headless game, which draws nothing and loads no GL driver;
  2. the peak RSS of the windowed game (under Xvfb when no display is named);
  3. with heaptrack installed, the windowed game's peak heap split by who asked for it: each
     allocation's backtrace is walked up past the allocator and the C++ runtime to the first module
     that wanted the memory (the game and Bullet, or the GL driver and window system).

usage: scripts/window_memory.py [BUILD_DIR] [RACE_SECONDS]
"""
import collections
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from virtual_display import start_xvfb

BUILD = sys.argv[1] if len(sys.argv) > 1 else "build"
SECONDS = float(sys.argv[2]) if len(sys.argv) > 2 else 30.0
GAME = os.path.join(BUILD, "highwire")
LOOPBACK = ["--setting", "worldClock/url=http://127.0.0.1:9/",
            "--setting", "crossPromotion/configFileUrl=http://127.0.0.1:9/promo.json"]


def race_script(folder):
    lines = [{"cmd": "setpref", "key": k, "value": v} for k, v in
             [("Onetime", 1), ("UnlockLevel", 12), ("Mode", 1), ("LevelNo", 12), ("OneTimeTutorial", 1)]]
    lines += [{"cmd": "seconds", "s": 4}, {"cmd": "load", "scene": "GamePlay"},
              {"cmd": "autopilot", "on": True}, {"cmd": "seconds", "s": SECONDS},
              {"cmd": "renderstats"}, {"cmd": "quit"}]
    path = os.path.join(folder, "race.jsonl")
    with open(path, "w") as out:
        out.write("".join(json.dumps(line) + "\n" for line in lines))
    return path


def run(args, folder, tag):
    """Runs the game to its end; its answers and its peak RSS in MiB (from wait4's rusage)."""
    data = os.path.join(folder, "data-" + tag)
    with open(os.path.join(folder, tag + ".log"), "w") as log:
        child = subprocess.Popen(args + ["--data-dir", data, "--seed", "4"] + LOOPBACK,
                                 stdout=subprocess.PIPE, stderr=log, text=True)
        answers = child.stdout.read().splitlines()
        _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        sys.exit(f"{tag} run failed (status {status}); see {folder}/{tag}.log")
    return answers, usage.ru_maxrss / 1024.0


def category(module):
    name = module.rsplit("/", 1)[-1]
    if module == "":
        return "GL driver and window system"  # modules opened later (the DRI driver), left unresolved
    if name == "highwire" or name.startswith(("libBullet", "libLinearMath", "libstb")):
        return "game, engine and Bullet"
    if "dri" in module or re.match(r"(libGL|libEGL|libgbm|libglapi|libgallium|libLLVM|libdrm|libxshmfence|"
                                   r"libwayland|libepoxy|libX|libxcb|libSDL2)", name):
        return "GL driver and window system"
    return "other libraries"


RUNTIME = re.compile(r"(libheaptrack|libc\.so|libstdc\+\+|libgcc_s|ld-linux|libunwind|libm\.so)")


def heap_split(trace_file):
    """Heap in use at its peak, by category, from heaptrack's interpreted trace."""
    strings, ips, traces, allocations, owner = [""], [None], [None], [], {}

    def owner_of(trace):
        chain, found = [], None
        while trace and found is None:
            found = owner.get(trace)
            if found is not None:
                break
            chain.append(trace)
            ip, parent = traces[trace]
            module = strings[ips[ip]]
            if not RUNTIME.search(module):
                found = category(module)
            trace = parent
        found = found or "other libraries"
        for t in chain:
            owner[t] = found
        return found

    live, total, peak, at_peak = collections.Counter(), 0, 0, None
    reader = subprocess.Popen(["zstdcat", trace_file], stdout=subprocess.PIPE, text=True, errors="replace")
    for line in reader.stdout:
        kind = line[:1]
        if kind in "+-":
            size, who = allocations[int(line[2:], 16)]
            if kind == "+":
                live[who] += size
                total += size
                if total > peak:
                    peak, at_peak = total, None
            else:
                if total == peak and at_peak is None:
                    at_peak = dict(live)
                live[who] -= size
                total -= size
        elif kind == "s":
            parts = line.rstrip("\n").split(" ", 2)
            strings.append(parts[2] if len(parts) > 2 else "")
        elif kind == "i":
            ips.append(int(line.split()[2], 16))
        elif kind == "t":
            f = line.split()
            traces.append((int(f[1], 16), int(f[2], 16)))
        elif kind == "a":
            f = line.split()
            allocations.append((int(f[1], 16), owner_of(int(f[2], 16))))
    reader.wait()
    return peak, at_peak if at_peak is not None else dict(live)


def main():
    if not os.path.exists(GAME):
        sys.exit(f"no game at {GAME}")
    folder = tempfile.mkdtemp(prefix="highwire-memory-")
    xvfb = None if os.environ.get("DISPLAY") else start_xvfb()
    try:
        script = race_script(folder)
        _, headless = run([GAME, "--headless", "--script", script], folder, "headless")
        answers, windowed = run([GAME, "--script", script], folder, "windowed")
        stats = json.loads(answers[-2])
        print(f"race of {SECONDS:g} s on level 12, three cars, window {stats['width']}x{stats['height']} "
              f"({stats['output']}, {stats['drawCalls']} draw calls)")
        print(f"peak RSS headless (no GL): {headless:7.1f} MiB")
        print(f"peak RSS windowed:         {windowed:7.1f} MiB  (+{windowed - headless:.1f} MiB)")
        if shutil.which("heaptrack"):
            trace = os.path.join(folder, "windowed")
            subprocess.run(["heaptrack", "-o", trace, GAME, "--script", script, "--data-dir",
                            os.path.join(folder, "data-heaptrack"), "--seed", "4"] + LOOPBACK,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            peak, split = heap_split(trace + ".zst")
            print(f"peak heap windowed (heaptrack): {peak / 2**20:.1f} MiB")
            for who, size in sorted(split.items(), key=lambda kv: -kv[1]):
                if size > 0:
                    print(f"  {size / 2**20:7.1f} MiB  {who}")
        else:
            print("heaptrack is not installed: no split of the heap")
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
