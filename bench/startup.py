#!/usr/bin/env python3
"""A headless run's fixed cost: the wall time from starting the runner to the end of its first
frame, split into its parts, each the median of many runs pinned to one core:

  process start   `stomp --help`: the program loaded, its libraries linked, nothing read
  load            `--frames 0` less process start: the data folder read, the scene built
  first frame     `--frames 1` less `--frames 0`
  fixed cost      `--frames 1` (what a run pays before its frames become steady)
  steady frame    (`--frames 61` less `--frames 1`) / 60, for comparison

    /usr/bin/python3 bench/startup.py [--stomp build/bin/stomp] [--before OTHER/stomp]
                                      [--scene 1] [--runs 41] [--core 2] [--audio-out]

--audio-out adds a run that renders its sound into a file (the loopback device's cost);
--before measures another build of the runner in the same run, the two taking turns.
Timings are reported, never checked.
"""
import argparse
import os
import statistics
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def wall_ms(argvs, runs):
    """For each argv, the median wall time and median CPU time (user + system, ms) of running
    it to its exit, spawned directly (no shell). The programs take turns, so that a change in
    the machine's load falls on all of them alike; the CPU time is the steadier figure on a
    busy machine."""
    walls = [[] for _ in argvs]
    cpus = [[] for _ in argvs]
    devnull = os.open(os.devnull, os.O_WRONLY)
    try:
        for i in range(runs + 2):
            for k, argv in enumerate(argvs):
                t0 = time.perf_counter()
                pid = os.posix_spawn(argv[0], argv, os.environ,
                                     file_actions=[(os.POSIX_SPAWN_DUP2, devnull, 1),
                                                   (os.POSIX_SPAWN_DUP2, devnull, 2)])
                _, status, usage = os.wait4(pid, 0)
                t = (time.perf_counter() - t0) * 1e3
                code = os.waitstatus_to_exitcode(status)
                if code not in (0, 1):
                    sys.exit("startup: %s exited with %d" % (" ".join(argv), code))
                if i >= 2:  # the first runs warm the page cache
                    walls[k].append(t)
                    cpus[k].append((usage.ru_utime + usage.ru_stime) * 1e3)
    finally:
        os.close(devnull)
    return [(statistics.median(w), statistics.median(c)) for w, c in zip(walls, cpus)]


def table(a, times, label):
    true, start, f0, f1, f61 = times[:5]
    print("%s: headless fixed cost of scene %s (median of %d runs on core %d), ms" % (label, a.scene, a.runs, a.core))
    print("  %-16s %9s %9s" % ("", "wall", "cpu"))
    rows = [("process start", start, (0, 0)), ("load", f0, start), ("first frame", f1, f0), ("fixed cost", f1, (0, 0))]
    for name, t, less in rows:
        print("  %-16s %9.2f %9.2f" % (name, t[0] - less[0], t[1] - less[1]))
    print("  %-16s %9.3f %9.3f" % ("steady frame", (f61[0] - f1[0]) / 60, (f61[1] - f1[1]) / 60))
    print("  %-16s %9.2f %9.2f" % ("(/bin/true)", true[0], true[1]))
    if len(times) > 5:
        print("  %-16s %9.2f %9.2f" % ("with --audio-out", times[5][0], times[5][1]))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--stomp", default=os.path.join(ROOT, "build", "bin", "stomp"))
    ap.add_argument("--before", help="another build of the runner, measured in the same run (taking turns)")
    ap.add_argument("--scene", default="1")
    ap.add_argument("--runs", type=int, default=41)
    ap.add_argument("--core", type=int, default=2, help="the one core every run is pinned to")
    ap.add_argument("--audio-out", action="store_true")
    a = ap.parse_args()
    os.sched_setaffinity(0, {a.core})  # children inherit it

    programs = [os.path.abspath(p) for p in ([a.before] if a.before else []) + [a.stomp]]
    with tempfile.TemporaryDirectory() as tmp:
        argvs = []
        for stomp in programs:
            run = [stomp, "--headless", "--scene", a.scene, "--frames"]
            argvs += [["/bin/true"], [stomp, "--help"], run + ["0"], run + ["1"], run + ["61"]]
            if a.audio_out:
                argvs.append(run + ["1", "--audio-out", os.path.join(tmp, "out.wav")])
        times = wall_ms(argvs, a.runs)
    per = len(times) // len(programs)
    for i, stomp in enumerate(programs):
        table(a, times[i * per:(i + 1) * per], "before" if a.before and i == 0 else "now")


if __name__ == "__main__":
    main()
