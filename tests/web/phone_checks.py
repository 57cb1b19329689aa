"""The browser test's checks of the page as a phone app (run by browser_test.py, which hands
over its helpers as `bt`): installable and offline, hidden and shown, a lost WebGL context,
the device pixel ratio, safe-area insets, the fixed heap, and the playable ad."""
import asyncio
import os
import shutil
import time

bt = None  # browser_test's module: expect, Page helpers, the play button, sizes


# [SECTION] installable and offline

async def worker_controls(page, timeout=60):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if await page.eval("!!(navigator.serviceWorker && navigator.serviceWorker.controller)"):
            return True
        await asyncio.sleep(0.1)
    return False


async def tap(page, x, y):
    await page.touch("touchStart", x, y)
    await page.frames_later(3)
    await page.touch("touchEnd")


async def check_offline(page, base):
    """Level 1 has been won (progress: reached 2). The service worker has the page's files:
    offline, a reload starts the game, PLAY starts level 2, and a held touch walks."""
    await bt.set_size(page, bt.WIDTH, bt.HEIGHT)
    await page.open(base + "/")
    bt.expect(await worker_controls(page), "no service worker controls the page after a reload")
    errors = (await page.call("Page.getInstallabilityErrors")).get("installabilityErrors", [])
    manifest = await page.call("Page.getAppManifest")
    print("installable: errors %s; manifest errors %s" % (errors, manifest.get("errors")), flush=True)
    bt.expect(errors == [], "Chromium's installability check reports %s" % errors)
    bt.expect(not manifest.get("errors"), "the manifest has errors: %s" % manifest.get("errors"))
    caches = await page.eval("caches.keys()")
    bt.expect(len(caches) == 1 and caches[0].startswith("stomp-"), "the page's caches: %s" % caches)

    await page.call("Network.enable")
    await page.call("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                    uploadThroughput=-1)
    try:
        s = await page.open(base + "/")
        bt.expect(not s.get("error") and s.get("scene") == "Title", "offline, the reload shows %s" % s)
        await page.frames_later(10)
        await tap(page, *bt.PLAY_BUTTON)
        s = await page.wait_for("level 2 offline", lambda s: s.get("scene") not in (None, "Title"), 30)
        bt.expect(s.get("scene") == "Level 2", "offline, PLAY after a won level 1 leads to %r" % s.get("scene"))
        await page.frames_later(20)
        z0 = (await page.state()).get("giantZ", 0)
        await page.touch("touchStart", bt.WIDTH * 0.5, bt.HEIGHT * 0.7)
        s = await page.frames_later(45)
        await page.touch("touchEnd")
        print("offline: reload plays %r; the giant walked %.2f m" % (s.get("scene"), s.get("giantZ", 0) - z0),
              flush=True)
        bt.expect(s.get("giantZ", 0) > z0 + 0.5, "offline, a held touch moved the giant %.2f m" %
                  (s.get("giantZ", 0) - z0))
        record = await bt.stored_progress(page) or ""
        bt.expect("\nreached=2\n" in record, "offline, the stored progress is %r" % record)
    finally:
        await page.call("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
                        uploadThroughput=-1)
        await page.call("Network.disable")


# [SECTION] a phone's browser

async def check_hidden(page, browser):
    """In a level: another tab in front hides the page (the level pauses, the sound stops);
    back in front, the level waits on its pause page. Also: the wake lock while it runs."""
    s = await page.frames_later(10)
    bt.expect(s.get("scene", "").startswith("Level") and not s.get("paused"), "not a running level: %s" % s)
    print("wake lock in a level: %s; storage persisted: %s" % (s.get("wakeLock"), s.get("storagePersisted")),
          flush=True)
    bt.expect(s.get("wakeLock") == "held", "a running level holds no wake lock: %r" % s.get("wakeLock"))
    bt.expect("storagePersisted" in s, "the page did not ask for persistent storage")
    audio = await page.eval(bt.AUDIO_STATE)
    bt.expect(audio["state"] == "running", "the sound is %r in a level" % audio)
    other = (await browser.call("Target.createTarget", url="about:blank"))["targetId"]
    try:
        deadline = time.monotonic() + 20
        while await page.eval("document.visibilityState") != "hidden" and time.monotonic() < deadline:
            await asyncio.sleep(0.05)
        hidden = await page.eval("document.visibilityState")
        audio_hidden = await page.eval(bt.AUDIO_STATE)
        lock_hidden = await page.eval("window.stomp.wakeLock")
    finally:
        await browser.call("Target.closeTarget", targetId=other)
    await browser.call("Target.activateTarget", targetId=page.target)
    s = await page.wait_for("the page shown again", lambda s: True, 5)
    deadline = time.monotonic() + 20
    while await page.eval("document.visibilityState") != "visible" and time.monotonic() < deadline:
        await asyncio.sleep(0.05)
    t0 = (await page.frames_later(3)).get("time", 0)
    s = await page.frames_later(15)
    print("hidden: %s, sound %s, wake lock %s; shown again: paused %s, game time %.2f -> %.2f" %
          (hidden, audio_hidden["state"], lock_hidden, s.get("paused"), t0, s.get("time", 0)), flush=True)
    bt.expect(hidden == "hidden", "another tab in front leaves the page %r" % hidden)
    bt.expect(audio_hidden["state"] != "running", "the sound goes on while the page is hidden: %s" % audio_hidden)
    bt.expect(s.get("paused") and s.get("time", 0) == t0, "back from hidden, the level runs on: %s" % s)
    bt.expect(s.get("scene", "").startswith("Level"), "back from hidden, the page shows %r" % s.get("scene"))


async def check_context_loss(page, out):
    """The browser takes the WebGL context away and gives it back: the game draws again,
    without a reload."""
    await page.eval("window.stompNoReload = 1")
    lose = "(() => { const gl = document.getElementById('canvas').getContext('webgl2');" \
           " window.stompLoseExt = gl.getExtension('WEBGL_lose_context'); window.stompLoseExt.loseContext();" \
           " return !!window.stompLoseExt; })()"
    bt.expect(await page.eval(lose), "the context has no WEBGL_lose_context")
    s = await page.wait_for("the context lost", lambda s: s.get("contextLost"), 30)
    frame_lost = s.get("frame", 0)
    await page.frames_later(5)  # the game goes on without drawing
    await page.eval("window.stompLoseExt.restoreContext()")
    s = await page.wait_for("the context restored", lambda s: s.get("contextsRestored", 0) >= 1, 30)
    s = await page.frames_later(10)
    stats = bt.pixel_stats(await page.screenshot(os.path.join(out, "web_restored.png")))
    print("context: lost at frame %d, restored (%d), frame %d: %s" %
          (frame_lost, s.get("contextsRestored", 0), s.get("frame", 0), stats), flush=True)
    bt.expect(not s.get("error") and not s.get("contextLost"), "after the context came back: %s" % s)
    bt.expect(await page.eval("window.stompNoReload === 1"), "the page reloaded to get its context back")
    bt.check_not_blank(stats, "the level after the context came back")


async def canvas_size(page):
    return await page.eval("(() => { const c = document.getElementById('canvas'), r = c.getBoundingClientRect();"
                           " return {w: c.width, h: c.height, cssW: r.width, cssH: r.height, top: r.top,"
                           " bottom: r.bottom, vh: innerHeight}; })()")


async def check_ratio_insets_heap(page, base):
    """A phone of ratio 3 draws at most at ratio 2, lower when frames run slow; the game stays
    inside the safe-area insets; the heap is fixed (at most 256 MiB), never grown."""
    w, h = 390, 844
    await page.call("Emulation.setDeviceMetricsOverride", width=w, height=h, deviceScaleFactor=3, mobile=True)
    insets = {"top": 47, "topMax": 47, "bottom": 34, "bottomMax": 34, "left": 0, "leftMax": 0, "right": 0,
              "rightMax": 0}
    has_insets = True
    try:
        await page.call("Emulation.setSafeAreaInsetsOverride", insets=insets)
    except RuntimeError as e:
        has_insets = False
        print("insets: this Chromium cannot emulate them (%s)" % e, flush=True)
    try:
        await page.open(base + "/?scene=22")
        first = await canvas_size(page)
        s = await page.wait_for("a lower render scale", lambda s: s.get("renderScale", 1) < 1, 60)
        await page.frames_later(2)
        later, s = await canvas_size(page), await page.state()
        print("ratio 3 at %dx%d: drawing buffer %dx%d at first, %dx%d at render scale %s; canvas %.0f..%.0f of %d" %
              (w, h, first["w"], first["h"], later["w"], later["h"], s.get("renderScale"), later["top"],
               later["bottom"], later["vh"]), flush=True)
        bt.expect(first["w"] <= round(first["cssW"] * 2) and first["h"] <= round(first["cssH"] * 2),
                  "at ratio 3 the drawing buffer is %s" % first)
        scale = s.get("renderScale", 1)
        bt.expect(scale < 1 and abs(later["w"] - round(later["cssW"] * 2 * scale)) <= 2,
                  "slow frames: render scale %s, drawing buffer %s" % (scale, later))
        if has_insets:
            bt.expect(later["top"] == 47 and later["bottom"] == later["vh"] - 34,
                      "the canvas is not inside the safe area: %s" % later)
        s = await page.frames_later(60)
        print("heap: %d MiB, fixed; level 22's top of the heap at %.1f MiB" %
              (s.get("heapSize", 0) >> 20, s.get("heapTop", 0) / (1 << 20)), flush=True)
        bt.expect(not s.get("error"), "level 22 on the fixed heap: %s" % s.get("error"))
        bt.expect(s.get("heapSize") == 128 << 20 and s.get("heapTop", 0) < s.get("heapSize", 0),
                  "the heap is %s with its top at %s" % (s.get("heapSize"), s.get("heapTop")))
    finally:
        if has_insets:
            await page.call("Emulation.setSafeAreaInsetsOverride", insets={})
        await bt.set_size(page, bt.WIDTH, bt.HEIGHT)


# [SECTION] the playable ad

# A stand-in for an ad container's mraid object: 'loading' until the test says it is ready,
# not viewable until the test says so; open() records the link.
STAND_IN_MRAID = """window.mraid = (() => {
  const listeners = {}, opened = [];
  let state = 'loading', viewable = false;
  const fire = (name, ...args) => (listeners[name] || []).slice().forEach(f => f(...args));
  return {
    opened,
    getState: () => state, isViewable: () => viewable, getVersion: () => '2.0',
    addEventListener: (name, f) => { (listeners[name] = listeners[name] || []).push(f); },
    removeEventListener: (name, f) => { listeners[name] = (listeners[name] || []).filter(g => g !== f); },
    open: (url) => { opened.push(url); },
    testReady: () => { state = 'default'; fire('ready'); },
    testViewable: (v) => { viewable = v; fire('viewableChange', v); },
  };
})();"""


async def check_playable(page, playable, link, tmp):
    """The playable ad file on its own: one request, waits for mraid, the title, level 3 won
    by the bot, the end card's button calls mraid.open with the store link."""
    size = os.path.getsize(playable)
    print("playable: %s, %d bytes" % (playable, size), flush=True)
    bt.expect(size <= 2 * 1000 * 1000, "the playable file is %d bytes" % size)
    folder = os.path.join(tmp, "ad")
    os.makedirs(folder, exist_ok=True)
    shutil.copy(playable, os.path.join(folder, "index.html"))
    server = bt.PageServer(folder)
    script = (await page.call("Page.addScriptToEvaluateOnNewDocument", source=STAND_IN_MRAID))["identifier"]
    requests = []
    page.requests = requests
    await page.call("Network.enable")
    try:
        await bt.set_size(page, bt.WIDTH // 2, bt.HEIGHT // 2)
        await page.call("Page.navigate", url=server.base + "/index.html")
        await page.wait_for("the playable page", lambda s: True, 5)
        await asyncio.sleep(0.5)  # a while with the container still loading: the game must wait
        s = await page.state()
        bt.expect(not s.get("started") and not s.get("frame"), "the ad starts before mraid is ready: %s" % s)
        await page.eval("mraid.testReady()")
        await asyncio.sleep(0.5)
        s = await page.state()
        bt.expect(not s.get("started"), "the ad starts before it is viewable: %s" % s)
        await page.eval("mraid.testViewable(true)")
        s = await page.wait_for("the playable's title", lambda s: s.get("frame", 0) >= 10, 60)
        bt.expect(s.get("scene") == "Title" and not s.get("error"), "the playable starts on %s" % s)
        bt.check_not_blank(bt.pixel_stats(await page.screenshot(None)), "the playable's title")

        # Level 3 (the last one in the file), played by the bot on the fixed step (as the
        # desktop runner plays it: won at frame 1156).
        await page.call("Page.navigate", url=server.base + "/index.html?scene=3&autoplay&seed=1&frames=1500&steps=32")
        await page.wait_for("the playable page", lambda s: True, 5)
        await page.eval("mraid.testReady(); mraid.testViewable(true)")
        s = await page.wait_for("level 3 won", lambda s: s.get("outcome") in ("won", "lost"), 300)
        bt.expect(s.get("scene") == "Level 3" and s.get("outcome") == "won", "the playable's level 3: %s" % s)
        s = await page.wait_for("the end card", lambda s: s.get("endCard"), 30)
        button = await page.eval("(() => { const r = document.getElementById('install').getBoundingClientRect();"
                                 " return getComputedStyle(document.getElementById('endcard')).display == 'none'"
                                 " ? null : [r.left + r.width / 2, r.top + r.height / 2]; })()")
        bt.expect(button is not None, "no end card after level 3 was won")
        if button:
            await page.touch("touchStart", *button)
            await page.touch("touchEnd")
            await page.wait_for("the install tap", lambda s: s.get("installTapped"), 10)
        opened = await page.eval("mraid.opened")
        own = [u for u in requests if not u.startswith("data:")]
        print("playable: mraid.open(%s); requests %s" % (opened, own), flush=True)
        bt.expect(opened == [link], "the end card's button opened %s, not %s" % (opened, link))
        # Two page loads above, each exactly one request: the file itself.
        bt.expect(len(own) == 2 and all(u.startswith(server.base + "/index.html") for u in own),
                  "the playable made requests %s" % own)
    finally:
        page.requests = None
        await page.call("Network.disable")
        await page.call("Page.removeScriptToEvaluateOnNewDocument", identifier=script)
        server.stop()
        await bt.set_size(page, bt.WIDTH, bt.HEIGHT)


def report_playable(path):
    if os.path.exists(path):
        print("size: playable   %9d bytes" % os.path.getsize(path), flush=True)

