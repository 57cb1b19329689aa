#!/usr/bin/env python3
"""The browser's frame against the native one: one level played by the bot for a fixed number
of frames at the fixed delta, in the page (headless Chromium, many simulation steps to each
drawn frame: --steps-per-frame) and by the native headless runner, same seed. Prints the time
of a simulated frame in each and their ratio: on the clock, busy on the page's main thread, and
the simulation's own (the engine's steps that draw nothing, timed inside the page around each
step: window.stomp.simMs over simSteps) against native's. Then what ran on the page's main
thread while it played (the DevTools protocol's sampling profiler): self time by function, the
JavaScript glue's functions by name, the WebAssembly by module (by function with a page built
for profiling: scripts/web.sh profile), and what the page wrote to its console meanwhile.

    /usr/bin/python3 bench/webframe.py [--page build-web/page] [--native build/bin/stomp]
                              [--scene 22] [--frames 1200] [--steps 64] [--top 25] [--runs 1]

Timings are reported, never checked. Needs what tests/web/browser_test.py needs.
"""
import argparse
import asyncio
import json
import os
import subprocess
import sys
import tempfile
import time
import urllib.request

import websockets

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
import browser_test  # noqa: E402  (its page server, browser start and DevTools page)


def native_frame_ms(native, scene, seed, frames):
    """A native run's time per frame, on the clock and in CPU time (the process's user and
    system time, which other work on a busy machine barely moves): the run of `frames` frames
    less the run of one, the best of three each."""
    def run(n):
        best = None
        for _ in range(3):
            t0, c0 = time.perf_counter(), os.times()
            subprocess.run([native, "--headless", "--autoplay", "--scene", str(scene), "--seed", str(seed),
                            "--frames", str(n)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
            c1 = os.times()
            t = (time.perf_counter() - t0, c1.children_user + c1.children_system - c0.children_user - c0.children_system)
            best = t if best is None else (min(best[0], t[0]), min(best[1], t[1]))
        return best
    many, one = run(frames), run(1)
    return 1e3 * (many[0] - one[0]) / (frames - 1), 1e3 * (many[1] - one[1]) / (frames - 1)


def renderer_cpu_ms(browser_pid):
    """CPU time (ms) of the main threads of the browser's page processes so far."""
    total = 0
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                if b"--type=renderer" not in f.read():
                    continue
            with open("/proc/%s/task/%s/stat" % (pid, pid)) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) != browser_pid and not _descends(int(fields[1]), browser_pid):
            continue
        total += int(fields[11]) + int(fields[12])  # utime, stime of the process's main thread
    return 1e3 * total / os.sysconf("SC_CLK_TCK")


def _descends(pid, ancestor):
    for _ in range(8):
        if pid in (0, 1):
            return False
        if pid == ancestor:
            return True
        try:
            with open("/proc/%d/stat" % pid) as f:
                pid = int(f.read().rsplit(")", 1)[1].split()[1])
        except OSError:
            return False
    return False


def self_times(profile):
    """Self time (ms) by function name over the profile's samples."""
    nodes = {n["id"]: n for n in profile["nodes"]}
    dt = profile.get("timeDeltas", [])
    per = {}
    for sample, delta in zip(profile.get("samples", []), dt[1:] + [0]):
        cf = nodes[sample]["callFrame"]
        name = cf["functionName"] or "(anonymous)"
        url = os.path.basename(cf.get("url", ""))
        key = "%s %s" % (name, url) if url else name
        per[key] = per.get(key, 0) + delta / 1000.0
    return per


async def browser_frame(browser_pid, port, base, scene, seed, frames, steps, runs):
    """The best of `runs` plays of the page (each from a fresh navigation): its time a frame
    on the clock, its simulation's time a step, the page's main thread's CPU time a frame, its
    profile and console lines."""
    best = None
    for _ in range(runs):
        run = await browser_run(browser_pid, port, base, scene, seed, frames, steps)
        if best is None or run[1] < best[1]:
            best = run
    return best


async def browser_run(browser_pid, port, base, scene, seed, frames, steps):
    targets = json.load(urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port))
    target = next(t for t in targets if t["type"] == "page")
    async with websockets.connect(target["webSocketDebuggerUrl"], max_size=256 * 1024 * 1024,
                                  ping_interval=None) as ws:
        page = browser_test.Page(ws, target["id"])
        for m in ("Page.enable", "Runtime.enable", "Profiler.enable"):
            await page.call(m)
        await page.call("Profiler.setSamplingInterval", interval=200)
        url = "%s/?scene=%d&seed=%d&frames=%d&steps=%d&autoplay" % (base, scene, seed, frames, steps)
        await page.call("Page.navigate", url=url)
        await page.wait_for("the first step", lambda s: "firstStepDone" in s.get("startMs", {}), 120)
        await page.call("Profiler.start")
        page.console.clear()
        cpu_from, frame_from = renderer_cpu_ms(browser_pid), (await page.state()).get("frame", 0)
        # Asked seldom, so that the asking barely shows in the profile.
        deadline = time.monotonic() + 600
        while not await page.eval("!!(window.stomp && (window.stomp.finished || window.stomp.error))"):
            if time.monotonic() > deadline:
                sys.exit("webframe: the page did not finish in time")
            await asyncio.sleep(0.5)
        cpu = (renderer_cpu_ms(browser_pid) - cpu_from) / max(1, frames - frame_from)
        profile = (await page.call("Profiler.stop"))["profile"]
        s = await page.state()
        marks = s.get("startMs", {})
        if "finished" not in marks:
            sys.exit("webframe: the page did not finish: %s" % s)
        ms = (marks["finished"] - marks["firstStepDone"]) / (frames - 1)
        sim = s["simMs"] / s["simSteps"] if s.get("simSteps") else float("nan")
        return ms, sim, cpu, profile, list(page.console)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--page", default=os.path.join(ROOT, "build-web", "page"))
    ap.add_argument("--native", default=os.path.join(ROOT, "build", "bin", "stomp"))
    ap.add_argument("--scene", type=int, default=22)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--frames", type=int, default=1200)
    ap.add_argument("--steps", type=int, default=64)
    ap.add_argument("--top", type=int, default=25)
    ap.add_argument("--runs", type=int, default=1, help="plays of the page; the fastest simulation is shown")
    args = ap.parse_args()
    native, native_cpu = native_frame_ms(args.native, args.scene, args.seed, args.frames)
    server = browser_test.PageServer(args.page)
    with tempfile.TemporaryDirectory(ignore_cleanup_errors=True) as profile_dir:
        proc, port = browser_test.start_chromium(profile_dir)
        try:
            web, sim, cpu, profile, console = asyncio.run(
                browser_frame(proc.pid, port, server.base, args.scene, args.seed, args.frames, args.steps, max(1, args.runs)))
        finally:
            proc.kill()
            proc.wait()
            server.stop()
    per = self_times(profile)
    total = sum(per.values())
    # The main thread waits (idle) while the browser's GPU process draws.
    busy = (total - per.get("(idle)", 0)) / (args.frames - 1)
    print("level %d, %d frames, seed %d (%d steps a drawn frame): native %.3f ms a frame; browser %.3f ms a "
          "frame on the clock (%.2fx), %.3f ms of it busy on the page's main thread (%.2fx)" %
          (args.scene, args.frames, args.seed, args.steps, native, web, web / native, busy, busy / native))
    print("simulation: browser %.3f ms a step, native %.3f ms a frame: %.2fx native" % (sim, native, sim / native))
    # CPU time: what a busy machine's other work moves least (the page's main thread, a drawn
    # frame's share included, against the native process).
    print("CPU time: the page's main thread %.3f ms a frame, native %.3f ms a frame: %.2fx native" %
          (cpu, native_cpu, cpu / native_cpu if native_cpu > 0 else float("nan")))
    print("the page's main thread while it played: %.0f ms sampled" % total)
    for name, ms in sorted(per.items(), key=lambda kv: -kv[1])[:args.top]:
        print("  %8.1f ms %5.1f%%  %s" % (ms, 100 * ms / total if total else 0, name))
    print("the page's console while it played: %d lines" % len(console))
    for line in console[:5]:
        print("  " + line[:160])


if __name__ == "__main__":
    main()
