#!/usr/bin/env python3
"""The browser test: the web build in headless Chromium, driven through its DevTools protocol.

It serves build-web/page/ with tools/webserve.py on a free local port, opens the page, and
checks, as a player would: the title is drawn (not a blank canvas) with no error on the page; a tap on the LEVEL 1 button
starts level 1; a held touch walks the giant and lifting or cancelling it freezes him; the
page's audio stays suspended until the first touch and then runs and plays; bad input data
shows its precise message on the page; a scripted run of level 1 ends on the same outcome,
at the same frame, as a native headless run of the same script and seed; and progress is
kept in the page's local storage across a reload (the level reached, its stars, the
giant's outfit, the street of the day's best), a damaged record is a fresh start and a
storage that throws leaves the game playing; in a level, Escape and the browser's back
button pause and resume, and F11 toggles the page's fullscreen; then the page as a phone app
(tests/web/phone_checks.py: installable and offline, hidden, a lost WebGL context, the pixel
ratio, safe-area insets, the fixed heap, and with --playable the playable ad). It prints the
page's load times and file sizes (raw, gzip, brotli; a note when the gzip total is over 1 MB),
and with --fps the frame rate of level 1 in the page and in the native window under Xvfb;
timings are reported, never checked.

    python3 tests/web/browser_test.py --page build-web/page --native build/bin/stomp [--out DIR]
        [--playable build-web/playable/stomp-playable.html --link URL] [--only CHECK]

Needs Debian's chromium and python3-websockets (scripts/setup.sh installs both).
"""
import argparse
import asyncio
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

import websockets

import phone_checks

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from webicons import decode_png  # noqa: E402  (the PNG reader the icons' writer uses)

WIDTH, HEIGHT = 540, 960  # the game's portrait size, in CSS pixels at a ratio of 1
SERVER = os.path.join(ROOT, "tools", "webserve.py")


# [SECTION] pixels

def pixel_stats(png):
    """Colours in use, luminance spread and the share of the most common colour, sampled."""
    w, h, ch, rows = decode_png(png)
    counts, lum = {}, []
    for y in range(0, h, 4):
        row = rows[y]
        for x in range(0, w, 4):
            r, g, b = row[x * ch], row[x * ch + 1], row[x * ch + 2]
            counts[(r >> 3, g >> 3, b >> 3)] = counts.get((r >> 3, g >> 3, b >> 3), 0) + 1
            lum.append(0.2126 * r + 0.7152 * g + 0.0722 * b)
    mean = sum(lum) / len(lum)
    spread = (sum((v - mean) ** 2 for v in lum) / len(lum)) ** 0.5
    return {"width": w, "height": h, "colours": len(counts), "lumSpread": round(spread, 1),
            "topShare": round(max(counts.values()) / len(lum), 3)}


def check_not_blank(stats, what):
    ok = stats["colours"] >= 40 and stats["lumSpread"] >= 15 and stats["topShare"] <= 0.6
    expect(ok, "%s looks blank: %s" % (what, stats))


# [SECTION] test bookkeeping

failures = []


def expect(ok, message):
    if not ok:
        failures.append(message)
        print("FAIL: " + message, flush=True)
    return ok


# [SECTION] the page's server and the browser

class PageServer:
    """The page server players use (tools/webserve.py), on a free port of 127.0.0.1."""

    def __init__(self, folder):
        self.proc = subprocess.Popen([sys.executable, SERVER, folder, "--port", "0", "--quiet"],
                                     stdout=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline()
        port = line.rsplit(":", 1)[-1].split("/")[0] if "http://" in line else ""
        if not port.isdigit():
            self.proc.kill()
            sys.exit("browser_test: the page server did not start: %r" % line)
        self.base = "http://127.0.0.1:" + port

    def stop(self):
        self.proc.terminate()
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        self.proc.stdout.close()


def start_chromium(profile):
    exe = shutil.which("chromium") or shutil.which("chromium-browser")
    if not exe:
        sys.exit("browser_test: chromium is not installed (scripts/setup.sh installs it)")
    flags = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--no-first-run", "--no-default-browser-check", "--user-data-dir=" + profile,
             "--remote-debugging-port=0", "--window-size=%d,%d" % (WIDTH, HEIGHT),
             # A phone's rule: no sound before the page's first touch or click.
             "--autoplay-policy=document-user-activation-required", "about:blank"]
    if os.geteuid() == 0:
        flags.insert(0, "--no-sandbox")  # Chromium refuses to run its sandbox as root
    proc = subprocess.Popen([exe] + flags, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    port_file = os.path.join(profile, "DevToolsActivePort")
    deadline = time.monotonic() + 60
    while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
        if proc.poll() is not None or time.monotonic() > deadline:
            proc.kill()
            sys.exit("browser_test: chromium did not start")
        time.sleep(0.1)
    port = int(open(port_file).read().split()[0])
    return proc, port


class Page:
    """One tab, spoken to over the DevTools protocol."""

    def __init__(self, ws, target=None):
        self.ws, self.next_id, self.console, self.target = ws, 0, [], target
        self.requests = None  # the addresses asked for while Network is enabled, when a list

    async def call(self, method, **params):
        self.next_id += 1
        my = self.next_id
        await self.ws.send(json.dumps({"id": my, "method": method, "params": params}))
        while True:
            msg = json.loads(await self.ws.recv())
            if msg.get("method") == "Runtime.consoleAPICalled":
                self.console.append(" ".join(str(a.get("value", "")) for a in msg["params"]["args"]))
            if msg.get("method") == "Network.requestWillBeSent" and self.requests is not None:
                self.requests.append(msg["params"]["request"]["url"])
            if msg.get("id") == my:
                if "error" in msg:
                    raise RuntimeError("%s: %s" % (method, msg["error"]))
                return msg.get("result", {})

    async def eval(self, expr):
        r = await self.call("Runtime.evaluate", expression=expr, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in r:
            raise RuntimeError("page: %s: %s" % (expr, r["exceptionDetails"].get("text")))
        return r["result"].get("value")

    async def state(self):
        return await self.eval("window.stomp ? JSON.parse(JSON.stringify(window.stomp)) : null") or {}

    async def wait_for(self, what, cond, timeout):
        """Polls the page's state until `cond(state)` holds; the page's frames set the pace."""
        deadline = time.monotonic() + timeout
        while True:
            s = await self.state()
            if s.get("error") or cond(s):
                return s
            if time.monotonic() > deadline:
                expect(False, "timed out waiting for %s; page state %s" % (what, s))
                return s
            await asyncio.sleep(0.05)

    async def frames_later(self, n, timeout=60):
        start = (await self.state()).get("frame", 0)
        return await self.wait_for("%d frames" % n, lambda s: s.get("frame", 0) >= start + n, timeout)

    async def open(self, url, timeout=120):
        await self.call("Page.navigate", url=url)
        return await self.wait_for("the first frames of " + url,
                                   lambda s: s.get("frame", 0) >= 5 or s.get("finished"), timeout)

    async def touch(self, kind, x=None, y=None):
        points = [] if x is None else [{"x": x, "y": y, "id": 1, "radiusX": 4, "radiusY": 4, "force": 1}]
        await self.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    async def key(self, code, vk):
        for kind in ("rawKeyDown", "keyUp"):
            await self.call("Input.dispatchKeyEvent", type=kind, code=code, key=code, windowsVirtualKeyCode=vk)

    async def screenshot(self, path):
        png = base64.b64decode((await self.call("Page.captureScreenshot", format="png"))["data"])
        if path:
            with open(path, "wb") as f:
                f.write(png)
        return png


# [SECTION] the checks

PLAY_BUTTON = (WIDTH * 0.5, HEIGHT * 0.456)  # the title's PLAY LEVEL n button, CSS pixels
OUTFIT_BUTTON = (WIDTH * 0.5, HEIGHT * 0.948)  # the title's OUTFIT button, CSS pixels
PROGRESS_KEY = "stomp/progress.txt"  # the page's local storage key of the progress record


async def stored_progress(page):
    return await page.eval("localStorage.getItem(%s)" % json.dumps(PROGRESS_KEY))


async def store_progress(page, base, text):
    # From a page of the game's origin that does not start the game (the server's 404).
    await page.call("Page.navigate", url=base + "/no-game-here")
    await page.wait_for("the blank page", lambda s: True, 5)
    await page.eval("localStorage.setItem(%s, %s)" % (json.dumps(PROGRESS_KEY), json.dumps(text)))


def console_lines(page, text):
    return [line for line in page.console if text in line]


async def check_title_and_play(page, base, out):
    # A damaged record (it would offer level 3 if it were read in part): a fresh start.
    await store_progress(page, base, "stomp progress 1\nreached=3\nlast=x\n")
    page.console.clear()
    s = await page.open(base + "/")
    expect(not s.get("error"), "the title page shows an error: %s" % s.get("error"))
    expect(console_lines(page, "is damaged"), "a damaged progress record gives no warning: %s" % page.console[-5:])
    s = await page.frames_later(30)
    expect(s.get("scene") == "Title", "the page starts on scene %r, not the title" % s.get("scene"))
    stats = pixel_stats(await page.screenshot(os.path.join(out, "web_title.png")))
    check_not_blank(stats, "the title")
    print("title: %s; first frame at %.0f ms, interactive at %.0f ms after navigation (start: %s)" %
          (stats, s.get("firstFrameMs", -1), s.get("interactiveMs", -1), s.get("startMs")), flush=True)
    audio_before = await page.eval(AUDIO_STATE)
    expect(audio_before["state"] == "suspended", "the audio context is %r before the first touch" % audio_before)

    await page.touch("touchStart", *PLAY_BUTTON)
    await page.frames_later(3)
    await page.touch("touchEnd")
    s = await page.wait_for("level 1 after the tap", lambda s: s.get("scene") == "Level 1", 30)
    expect(s.get("scene") == "Level 1", "a tap on PLAY after a damaged record leads to %r" % s.get("scene"))
    s = await page.frames_later(3)
    expect(await page.eval("!!document.fullscreenElement"), "the first tap does not take the page to fullscreen")
    s = await page.frames_later(60)
    record = await stored_progress(page) or ""
    expect(record.startswith("stomp progress 2\n") and "\nreached=1\n" in record and "\nlast=1\n" in record,
           "starting level 1 stores %r" % record)
    audio_after = await page.eval(AUDIO_STATE)
    print("audio: %s before the first touch, %s after it" % (audio_before, audio_after), flush=True)
    expect(audio_after["state"] == "running", "the audio context is %r after the first touch" % audio_after)
    expect(audio_after["playing"] > 0, "no sound source plays in level 1: %s" % audio_after)
    stats = pixel_stats(await page.screenshot(os.path.join(out, "web_level1.png")))
    check_not_blank(stats, "level 1")
    print("level 1: %s" % stats, flush=True)


# The state of the page's audio context and how many of its sources play (0x1012: AL_PLAYING).
AUDIO_STATE = """(() => {
  if (typeof AL == 'undefined' || !AL.contexts) return {state: 'none', playing: 0};
  for (const id in AL.contexts) {
    const c = AL.contexts[id];
    if (!c) continue;
    const playing = Object.values(c.sources || {}).filter(s => s && s.state === 0x1012).length;
    return {state: c.audioCtx.state, playing: playing};
  }
  return {state: 'none', playing: 0};
})()"""

# A browser that refuses its storage (private mode, a full quota) throws from every call.
THROWING_STORAGE = """for (const f of ['getItem', 'setItem', 'removeItem'])
  Storage.prototype[f] = function () { throw new DOMException('the quota is exceeded', 'QuotaExceededError'); };"""


async def set_size(page, w, h):
    await page.call("Emulation.setDeviceMetricsOverride", width=w, height=h, deviceScaleFactor=1, mobile=True)


async def check_held_touch(page, base):
    # With a storage that throws: the level plays all the same, and says so once. The
    # walking does not depend on the drawing: a quarter of the pixels draws faster.
    script = (await page.call("Page.addScriptToEvaluateOnNewDocument", source=THROWING_STORAGE))["identifier"]
    page.console.clear()
    w, h = WIDTH // 2, HEIGHT // 2
    await set_size(page, w, h)
    await page.open(base + "/?scene=1")
    await page.frames_later(20)
    cases = [
        # name, how the touch ends
        ("lifted", lambda: page.touch("touchEnd")),
        ("cancelled", lambda: page.touch("touchCancel")),
        ("slid off the page", lambda: page.touch("touchMove", w * 0.5, h + 40)),
    ]
    name = None
    for name, end in cases:
        z0 = (await page.state()).get("giantZ", 0)
        await page.touch("touchStart", w * 0.5, h * 0.7)
        s = await page.frames_later(45)
        z1 = s.get("giantZ", 0)
        expect(z1 > z0 + 0.5, "held touch (%s): the giant moved %.2f m" % (name, z1 - z0))
        await end()
        await page.frames_later(10)  # the foot in the air settles
        z2 = (await page.state()).get("giantZ", 0)
        s = await page.frames_later(40)
        z3 = s.get("giantZ", 0)
        expect(abs(z3 - z2) < 0.05, "touch %s: the giant went on walking (%.2f m)" % (name, z3 - z2))
        if s.get("outcome") != "playing":
            break  # the level ended under the giant's feet: the remaining cases need a new run
    if name == "slid off the page":  # that finger is still down: lifted, for the next checks
        await page.touch("touchEnd")
    s = await page.state()
    expect(not s.get("error"), "a throwing storage stops the page: %s" % s.get("error"))
    reads, saves = console_lines(page, "cannot read the saved progress"), console_lines(page, "cannot save progress")
    expect(len(reads) == 1 and len(saves) == 1 and "QuotaExceededError" in saves[0],
           "a throwing storage: warnings %s" % (reads + saves))
    await page.call("Page.removeScriptToEvaluateOnNewDocument", identifier=script)
    await set_size(page, WIDTH, HEIGHT)


async def check_bad_data(page, base):
    bad = urllib.parse.quote(json.dumps([{"frame": "soon", "pointer": "down"}]))
    await page.call("Page.navigate", url=base + "/?input=" + bad)
    s = await page.wait_for("the error page", lambda s: bool(s.get("error")), 60)
    text = await page.eval("document.getElementById('error').style.display == 'block' ? "
                           "document.getElementById('errortext').textContent : ''")
    # The reader's own message, naming the file and the JSON pointer of the fault.
    expect("bad game data" in text and "/input.json: /0" in text and '"soon"' in text,
           "bad input data shows %r on the page" % text)


def native_outcome(native, script, frames, seed, tmp):
    path, dump = os.path.join(tmp, "script.json"), os.path.join(tmp, "dump.json")
    with open(path, "w") as f:
        json.dump(script, f)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", ALSOFT_DRIVERS="null")
    subprocess.run([native, "--headless", "--scene", "1", "--seed", str(seed), "--frames", str(frames),
                    "--input", path, "--dump", dump], check=True, stdout=subprocess.DEVNULL, env=env)
    events = json.load(open(dump)).get("analytics", [])
    ends = [e for e in events if e.get("status") in ("complete", "fail")]
    if not ends:
        return "playing", -1
    # The first end decides the level (the page stops there, as a player's level ends there).
    return ("won" if ends[0]["status"] == "complete" else "lost"), ends[0]["frame"]


async def check_same_as_native(page, base, native, tmp):
    # Level 1 with the finger held from frame 30 on: the same script and seed on both builds.
    script = [{"frame": 30, "pointer": "down", "x": 0.5, "y": 0.3}]
    frames, seed = 2400, 1
    want = native_outcome(native, script, frames, seed, tmp)
    url = "%s/?scene=1&seed=%d&frames=%d&steps=32&input=%s" % (base, seed, frames,
                                                               urllib.parse.quote(json.dumps(script)))
    # The outcome does not depend on the drawing: a quarter of the pixels draws faster.
    await set_size(page, WIDTH // 2, HEIGHT // 2)
    await page.call("Page.navigate", url=url)
    s = await page.wait_for("the scripted run", lambda s: s.get("finished") or s.get("outcome") in ("won", "lost"), 400)
    got = (s.get("outcome"), s.get("outcomeFrame"))
    print("scripted level 1: native %s at frame %s, browser %s at frame %s" % (want + got), flush=True)
    expect(want[0] != "playing", "the scripted level 1 did not end in %d frames" % frames)
    expect(got == want, "the browser's outcome %s differs from the native one %s" % (got, want))


async def check_progress_kept(page, base):
    # The bot wins level 1 (on the fixed step, faster than the display); the reloaded
    # title then offers level 2, and its PLAY button starts it.
    await set_size(page, WIDTH // 2, HEIGHT // 2)
    await page.call("Page.navigate", url=base + "/?scene=1&autoplay&seed=1&frames=1200&steps=32")
    s = await page.wait_for("the bot's run", lambda s: s.get("finished") or s.get("outcome") in ("won", "lost"), 300)
    expect(s.get("outcome") == "won", "the bot's level 1 ends %r" % s.get("outcome"))
    record = await stored_progress(page) or ""
    expect("\nreached=2\n" in record and "\nstars.1=" in record, "winning level 1 stores %r" % record)
    await set_size(page, WIDTH, HEIGHT)
    # The win's stars unlocked the first outfit: OUTFIT dresses the giant in it and keeps
    # the choice. After a reload the page has the stars and the outfit: the next tap goes
    # on to the next unlocked outfit, his own clothes, whose choice the record leaves out.
    for what, chosen in (("the first outfit", True), ("his own clothes after a reload", False)):
        await page.open(base + "/")
        await page.frames_later(10)
        await phone_checks.tap(page, *OUTFIT_BUTTON)
        await page.frames_later(3)
        record = await stored_progress(page) or ""
        expect(("\ngiantOutfit=1\n" in record) == chosen and "\nstars.1=" in record,
               "OUTFIT, choosing %s, stores %r" % (what, record))
    await page.open(base + "/")
    await page.frames_later(10)
    await page.touch("touchStart", *PLAY_BUTTON)
    await page.frames_later(3)
    await page.touch("touchEnd")
    s = await page.wait_for("the level after the tap", lambda s: s.get("scene") not in (None, "Title"), 30)
    print("progress: after a won level 1 and a reload, PLAY starts %r" % s.get("scene"), flush=True)
    expect(s.get("scene") == "Level 2", "after a reload, PLAY leads to %r, not level 2" % s.get("scene"))
    await check_keys(page)


def record_value(record, name):
    for line in (record or "").splitlines():
        if line.startswith(name + "="):
            return int(line[len(name) + 1:])
    return None


async def check_daily_kept(page, base):
    # The bot walks the street of the day of a fixed date; its best is stored, a reload reads
    # it back (the record is written again from what was read when the next street starts),
    # and a shorter walk of the same day keeps it.
    day = "date=2027-01-01"
    await set_size(page, WIDTH // 2, HEIGHT // 2)
    await page.call("Page.navigate", url=base + "/?scene=Daily%20Street&autoplay&seed=1&frames=3000&steps=32&" + day)
    s = await page.wait_for("the bot's daily run", lambda s: s.get("finished") or s.get("outcome") in ("won", "lost"), 300)
    record = await stored_progress(page) or ""
    best = record_value(record, "dailyBest")
    expect(record_value(record, "dailyDate") == 20270101 and best and best > 0,
           "the bot's street of the day (%r) stores %r" % (s.get("outcome"), record))
    await set_size(page, WIDTH, HEIGHT)
    # A hold from the first frame, never let go: squashed early on, a shorter walk.
    hold = urllib.parse.quote(json.dumps([{"frame": 0, "pointer": "down", "x": 0.5, "y": 0.5}]))
    await page.call("Page.navigate", url=base + "/?scene=Daily%20Street&seed=1&frames=1500&steps=32&input=" + hold +
                    "&" + day)
    await page.wait_for("the held daily run", lambda s: s.get("finished"), 300)
    record = await stored_progress(page) or ""
    print("daily: the bot's best %s m kept after a reload and a shorter walk: %s" %
          (best, record_value(record, "dailyBest")), flush=True)
    expect(record_value(record, "dailyBest") == best and record_value(record, "dailyDate") == 20270101,
           "after a reload and another walk, the stored record is %r (the best was %s)" % (record, best))


async def check_keys(page):
    # In a level: Escape, and the browser's back (a phone's back button), pause game time
    # and resume it; F11 takes the page to the browser's fullscreen and back.
    async def game_time_runs():
        t0 = (await page.frames_later(2)).get("time", 0)
        return (await page.frames_later(12)).get("time", 0) > t0
    expect(await game_time_runs(), "game time stands still in a level")
    await page.key("Escape", 27)
    expect(not await game_time_runs(), "Escape does not pause the level")
    await page.key("Escape", 27)
    expect(await game_time_runs(), "a second Escape does not resume the level")
    await page.eval("history.back()")  # a phone's back button
    expect(not await game_time_runs(), "the back button does not pause the level")
    await page.key("Escape", 27)
    expect(await game_time_runs(), "Escape does not resume the level paused by the back button")
    expect((await page.state()).get("scene") == "Level 2", "the back button in a level leaves the page")
    fullscreen = "!!document.fullscreenElement"
    # From the page's own window (the first tap of the page took it to fullscreen).
    await page.eval("document.fullscreenElement ? document.exitFullscreen() : null")
    await page.frames_later(3)
    await page.key("F11", 122)
    await page.frames_later(3)
    on = await page.eval(fullscreen)
    await page.key("F11", 122)
    await page.frames_later(3)
    off = not await page.eval(fullscreen)
    print("keys: Escape pauses and resumes; F11 fullscreen %s, again %s" % (on, not off), flush=True)
    expect(on and off, "F11 gives fullscreen %s, a second F11 leaves it %s" % (on, not off))


async def measure_fps(page, base, seconds=10.0):
    await page.open(base + "/?scene=1&autoplay&seed=1")
    s0, t0 = await page.frames_later(30), time.monotonic()
    await asyncio.sleep(seconds)  # a measurement over wall-clock time, reported only
    s1, t1 = await page.state(), time.monotonic()
    fps = (s1.get("frame", 0) - s0.get("frame", 0)) / (t1 - t0)
    print("fps: level 1 in headless Chromium (SwiftShader) at %dx%d: %.1f over %.0f s" %
          (WIDTH, HEIGHT, fps, t1 - t0), flush=True)


def measure_native_fps(native, frames=(60, 660)):
    """The desktop window's frame rate under Xvfb (Mesa's llvmpipe), same size and level: two
    runs of a fixed number of frames, timed; their difference leaves out start-up."""
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", ALSOFT_DRIVERS="null", LIBGL_ALWAYS_SOFTWARE="1")
    took = []
    for n in frames:
        t0 = time.monotonic()
        subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", native, "--scene", "1", "--autoplay",
                        "--seed", "1", "--frames", str(n), "--size", "%dx%d" % (WIDTH, HEIGHT)], check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        took.append(time.monotonic() - t0)
    fps = (frames[1] - frames[0]) / max(took[1] - took[0], 1e-6)
    print("fps: level 1 in the native window (Xvfb, llvmpipe) at %dx%d: %.1f (%d frames in %.1f s more)" %
          (WIDTH, HEIGHT, fps, frames[1] - frames[0], took[1] - took[0]), flush=True)


def report_sizes(page_dir):
    """Each file of the page as the server sends it: raw, and its gzip and brotli twins."""
    total = [0, 0, 0]
    for root, _, files in sorted(os.walk(page_dir)):
        for name in sorted(files):
            if name.endswith((".gz", ".br")):
                continue
            path = os.path.join(root, name)
            sizes = [os.path.getsize(path)]
            for twin in (".gz", ".br"):
                sizes.append(os.path.getsize(path + twin) if os.path.exists(path + twin) else sizes[0])
            total = [a + b for a, b in zip(total, sizes)]
            print("size: %-26s %9d bytes, %9d gzip, %9d brotli" % ((os.path.relpath(path, page_dir),) + tuple(sizes)))
    print("size: %-26s %9d bytes, %9d gzip, %9d brotli" % (("total",) + tuple(total)), flush=True)
    # Reported, not checked: the 1 MB with gzip holds for today's art, and models will add to it.
    if total[1] > 1000 * 1000:
        print("size: note: the page is over 1 MB with gzip (%d bytes)" % total[1], flush=True)


async def run(args, base, devtools_port, tmp):
    targets = json.load(urllib.request.urlopen("http://127.0.0.1:%d/json/list" % devtools_port))
    target = next(t for t in targets if t["type"] == "page")
    browser_url = json.load(urllib.request.urlopen("http://127.0.0.1:%d/json/version" % devtools_port))
    async with websockets.connect(target["webSocketDebuggerUrl"], max_size=64 * 1024 * 1024, ping_interval=None) as ws, \
            websockets.connect(browser_url["webSocketDebuggerUrl"], ping_interval=None) as bws:
        page, browser = Page(ws, target["id"]), Page(bws)
        for m in ("Page.enable", "Runtime.enable"):
            await page.call(m)
        await set_size(page, WIDTH, HEIGHT)
        await page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        if args.fps:
            await measure_fps(page, base)
            if os.path.exists(args.native):
                measure_native_fps(args.native)
            return
        checks = [("title and play", lambda: check_title_and_play(page, base, args.out)),
                  ("held touch", lambda: check_held_touch(page, base)),
                  ("bad data", lambda: check_bad_data(page, base)),
                  ("same as native", lambda: check_same_as_native(page, base, args.native, tmp)),
                  # The street of the day first: the progress check ends in a running level
                  # (level 2), which the phone checks after it start from.
                  ("daily kept", lambda: check_daily_kept(page, base)),
                  ("progress kept", lambda: check_progress_kept(page, base)),
                  ("hidden", lambda: phone_checks.check_hidden(page, browser)),
                  ("context lost", lambda: phone_checks.check_context_loss(page, args.out)),
                  ("offline", lambda: phone_checks.check_offline(page, base)),
                  ("ratio, heap", lambda: phone_checks.check_ratio_insets_heap(page, base))]
        if args.playable:
            checks.append(("playable", lambda: phone_checks.check_playable(page, args.playable, args.link, tmp)))
        for name, check in checks:
            if args.only and name not in args.only:
                continue
            t0 = time.monotonic()
            await check()
            print("time: %-15s %5.1f s" % (name, time.monotonic() - t0), flush=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--page", default="build-web/page", help="the page's folder (index.html, stomp.js, ...)")
    ap.add_argument("--native", default="build/bin/stomp", help="the desktop runner, for the comparison")
    ap.add_argument("--out", default="out/web", help="folder for the screenshots")
    ap.add_argument("--fps", action="store_true",
                    help="only measure the frame rate of level 1, in the page and in the native window")
    ap.add_argument("--playable", help="the playable ad file (scripts/web.sh playable) to check as well")
    ap.add_argument("--link", default="", help="the store link the playable was built with")
    ap.add_argument("--only", action="append", help="run only this check (by its name; may be repeated)")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    report_sizes(args.page)
    server = PageServer(os.path.abspath(args.page))
    base = server.base
    tmp = tempfile.mkdtemp(prefix="stomp-web-")
    proc, port = start_chromium(os.path.join(tmp, "profile"))
    try:
        asyncio.run(asyncio.wait_for(run(args, base, port, tmp), timeout=900))
    finally:
        proc.terminate()
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
        server.stop()
        shutil.rmtree(tmp, ignore_errors=True)
    if failures:
        print("browser_test: %d check(s) failed" % len(failures))
        sys.exit(1)
    print("browser_test: all checks passed")


phone_checks.bt = sys.modules[__name__]

if __name__ == "__main__":
    main()
