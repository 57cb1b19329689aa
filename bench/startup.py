#!/usr/bin/env python3
"""A headless run's fixed cost: the wall time from starting the runner to the end of its first
frame, split into its parts, each the median of many runs pinned to one core:

  process start   `stomp --help`: the program loaded, its libraries linked, nothing read
  load            `--frames 0` less process start: the data folder read, the scene built
  first frame     `--frames 1` less `--frames 0`
  fixed cost      `--frames 1` (what a run pays before its frames become steady)
  steady frame    (`--frames 61` less `--frames 1`) / 60, for comparison

    /usr/bin/python3 bench/startup.py [--stomp build/bin/stomp] [--scene 1] [--runs 41]
                                      [--core 2] [--audio-out]

--audio-out adds a run that renders its sound into a file (the loopback device's cost).
Timings are reported, never checked.
"""
import argparse
import os
import statistics
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def wall_ms(argv, runs):
    """Median wall time and median CPU time (user + system, ms) of running argv to its exit,
    spawned directly (no shell). The CPU time is the steadier figure on a busy machine."""
    walls, cpus = [], []
    devnull = os.open(os.devnull, os.O_WRONLY)
    try:
        for i in range(runs + 2):
            t0 = time.perf_counter()
            pid = os.posix_spawn(argv[0], argv, os.environ,
                                 file_actions=[(os.POSIX_SPAWN_DUP2, devnull, 1), (os.POSIX_SPAWN_DUP2, devnull, 2)])
            _, status, usage = os.wait4(pid, 0)
            t = (time.perf_counter() - t0) * 1e3
            code = os.waitstatus_to_exitcode(status)
            if code not in (0, 1):
                sys.exit("startup: %s exited with %d" % (" ".join(argv), code))
            if i >= 2:  # the first runs warm the page cache
                walls.append(t)
                cpus.append((usage.ru_utime + usage.ru_stime) * 1e3)
    finally:
        os.close(devnull)
    return statistics.median(walls), statistics.median(cpus)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--stomp", default=os.path.join(ROOT, "build", "bin", "stomp"))
    ap.add_argument("--scene", default="1")
    ap.add_argument("--runs", type=int, default=41)
    ap.add_argument("--core", type=int, default=2, help="the one core every run is pinned to")
    ap.add_argument("--audio-out", action="store_true")
    a = ap.parse_args()
    os.sched_setaffinity(0, {a.core})  # children inherit it

    stomp = os.path.abspath(a.stomp)
    run = [stomp, "--headless", "--scene", a.scene, "--frames"]
    true = wall_ms(["/bin/true"], a.runs)
    start = wall_ms([stomp, "--help"], a.runs)
    f0 = wall_ms(run + ["0"], a.runs)
    f1 = wall_ms(run + ["1"], a.runs)
    f61 = wall_ms(run + ["61"], a.runs)
    print("headless fixed cost of scene %s (median of %d runs on core %d), ms" % (a.scene, a.runs, a.core))
    print("  %-16s %9s %9s" % ("", "wall", "cpu"))
    rows = [("process start", start, (0, 0)), ("load", f0, start), ("first frame", f1, f0), ("fixed cost", f1, (0, 0))]
    for name, t, less in rows:
        print("  %-16s %9.2f %9.2f" % (name, t[0] - less[0], t[1] - less[1]))
    print("  %-16s %9.3f %9.3f" % ("steady frame", (f61[0] - f1[0]) / 60, (f61[1] - f1[1]) / 60))
    print("  %-16s %9.2f %9.2f" % ("(/bin/true)", true[0], true[1]))
    if a.audio_out:
        with tempfile.TemporaryDirectory() as tmp:
            fa = wall_ms(run + ["1", "--audio-out", os.path.join(tmp, "out.wav")], a.runs)
        print("  %-16s %9.2f %9.2f" % ("with --audio-out", fa[0], fa[1]))


if __name__ == "__main__":
    main()
