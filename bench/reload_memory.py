#!/usr/bin/env python3
"""Live reload's memory: the window runner's peak resident memory after N reloads.

    bench/reload_memory.py [--bin build/bin/stomp] [--reloads 100,500]

Each run plays level 1 in a window (its own Xvfb) on a scratch copy of data/ with an edits
script that rewrites one material every 10 frames, so the scene reloads N times; the line
gives the reloads done (from the state dump), the wall time and the runner's peak resident
memory (maxrss). Memory that stays flat from the shortest run to the longest is what a
reload replaces being freed.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run(binary, data, scratch, reloads, display):
    edits = []
    for i in range(reloads):
        colour = "#ff00ff" if i % 2 else "#00ffff"
        text = json.dumps({"type": "Material", "shader": "Lit", "color": colour})
        edits.append({"frame": 10 + 10 * i, "path": "materials/asphalt.json", "text": text})
    script = os.path.join(scratch, "edits_%d.json" % reloads)
    dump = os.path.join(scratch, "dump_%d.json" % reloads)
    with open(script, "w") as f:
        json.dump(edits, f)
    cmd = [binary, "--scene", "1", "--size", "540x960", "--frames", str(10 * reloads + 20),
           "--data", data, "--edits", script, "--dump", dump]
    env = dict(os.environ, DISPLAY=display)
    start = time.monotonic()
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(p.pid, 0)
    seconds = time.monotonic() - start
    if status != 0:
        sys.exit("reload_memory: the run of %d reloads failed (status %d)" % (reloads, status))
    with open(dump) as f:
        done = json.load(f)["liveReload"]["reloads"]
    return done, seconds, usage.ru_maxrss / 1024.0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", default=os.path.join(ROOT, "build", "bin", "stomp"))
    ap.add_argument("--reloads", default="100,500")
    args = ap.parse_args()
    scratch = tempfile.mkdtemp(prefix="stomp-reload-mem-")
    display = ":%d" % (200 + os.getpid() % 500)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1080x1920x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1.0)  # the server's start (a benchmark, not a test)
        data = os.path.join(scratch, "data")
        shutil.copytree(os.path.join(ROOT, "data"), data)
        for n in [int(x) for x in args.reloads.split(",")]:
            done, seconds, mb = run(args.bin, data, scratch, n, display)
            print("reloads %4d: %6.1f s, peak RSS %7.1f MB" % (done, seconds, mb), flush=True)
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
