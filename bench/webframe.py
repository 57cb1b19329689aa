#!/usr/bin/env python3
"""The browser's frame against the native one: one level played by the bot for a fixed number
of frames at the fixed delta, in the page (headless Chromium, many simulation steps to each
drawn frame: --steps-per-frame) and by the native headless runner, same seed. Prints the time
of a simulated frame in each and their ratio, then what ran on the page's main thread while it
played (the DevTools protocol's sampling profiler): self time by function, the JavaScript
glue's functions by name, the WebAssembly by module.

    /usr/bin/python3 bench/webframe.py [--page build-web/page] [--native build/bin/stomp]
                              [--scene 22] [--frames 1200] [--steps 64] [--top 25]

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
    """A native run's time per frame: the run of `frames` frames less the run of one."""
    def run(n):
        best = None
        for _ in range(3):
            t0 = time.perf_counter()
            subprocess.run([native, "--headless", "--autoplay", "--scene", str(scene), "--seed", str(seed),
                            "--frames", str(n)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
            t = time.perf_counter() - t0
            best = t if best is None else min(best, t)
        return best
    return 1e3 * (run(frames) - run(1)) / (frames - 1)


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


async def browser_frame(port, base, scene, seed, frames, steps):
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
        # Asked seldom, so that the asking barely shows in the profile.
        deadline = time.monotonic() + 600
        while not await page.eval("!!(window.stomp && (window.stomp.finished || window.stomp.error))"):
            if time.monotonic() > deadline:
                sys.exit("webframe: the page did not finish in time")
            await asyncio.sleep(0.5)
        profile = (await page.call("Profiler.stop"))["profile"]
        s = await page.state()
        marks = s.get("startMs", {})
        if "finished" not in marks:
            sys.exit("webframe: the page did not finish: %s" % s)
        ms = (marks["finished"] - marks["firstStepDone"]) / (frames - 1)
        return ms, profile


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--page", default=os.path.join(ROOT, "build-web", "page"))
    ap.add_argument("--native", default=os.path.join(ROOT, "build", "bin", "stomp"))
    ap.add_argument("--scene", type=int, default=22)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--frames", type=int, default=1200)
    ap.add_argument("--steps", type=int, default=64)
    ap.add_argument("--top", type=int, default=25)
    args = ap.parse_args()
    native = native_frame_ms(args.native, args.scene, args.seed, args.frames)
    server = browser_test.PageServer(args.page)
    with tempfile.TemporaryDirectory() as profile_dir:
        proc, port = browser_test.start_chromium(profile_dir)
        try:
            web, profile = asyncio.run(browser_frame(port, server.base, args.scene, args.seed, args.frames,
                                                     args.steps))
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
    print("the page's main thread while it played: %.0f ms sampled" % total)
    for name, ms in sorted(per.items(), key=lambda kv: -kv[1])[:args.top]:
        print("  %8.1f ms %5.1f%%  %s" % (ms, 100 * ms / total if total else 0, name))


if __name__ == "__main__":
    main()
