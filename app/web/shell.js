// The page's shell: the game's options from the page's address, the loading and error
// screens, and what a phone's browser needs (back button, pause when hidden, sound, wake
// lock, fullscreen, render scale, storage, service worker). index.html loads it; the
// playable ad holds it inline.
(function () {
  'use strict';
  var params = new URLSearchParams(location.search);
  // The page's address carries the runner's options: ?scene=1&seed=7&date=2027-01-31&frames=900&autoplay
  var args = [];
  [['scene', '--scene'], ['seed', '--seed'], ['date', '--date'], ['frames', '--frames'], ['dt', '--dt'],
   ['steps', '--steps-per-frame']].forEach(function (p) {
    if (params.has(p[0])) args.push(p[1], params.get(p[0]));
  });
  if (params.has('autoplay')) args.push('--autoplay');
  var script = params.get('input');  // an input script, inline: ?input=[{"frame":10,...}]
  if (script !== null) args.push('--input', '/input.json');

  var fill = document.getElementById('fill'), status = document.getElementById('status');
  var errors = [];  // what the game wrote to stderr, shown if it cannot go on
  var failed = false;

  function showError(text) {
    if (failed) return;
    failed = true;
    window.stomp = Object.assign(window.stomp || {}, { error: text });
    document.getElementById('loading').style.display = 'none';
    document.getElementById('errortext').textContent = text;
    document.getElementById('error').style.display = 'block';
  }
  function progress(done, total, text) {
    if (total > 0) fill.style.width = Math.round(100 * Math.min(done / total, 1)) + '%';
    if (text) status.textContent = text;
  }

  var codes = { 2: 'bad options in the page address', 3: 'bad game data', 4: 'no WebGL 2 or sound device' };
  window.Module = {
    arguments: args,
    canvas: document.getElementById('canvas'),
    print: function (line) { console.log(line); },
    printErr: function (line) {
      console.error(line);
      if (errors.length >= 200) errors.shift();  // the last lines are the ones that tell
      errors.push(line);
    },
    preRun: [function () {
      if (script !== null) Module.FS.writeFile('/input.json', script);
    }],
    setStatus: function (text) {
      // "Downloading data... (done/total)" while the packed data comes in.
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m) progress(+m[1], +m[2], 'Loading the city\u2026');
      else if (text) progress(0, 0, text);
    },
    monitorRunDependencies: function (left) {
      if (left === 0) progress(1, 1, 'Starting\u2026');
    },
    stompFailed: function (code) {
      showError((codes[code] || 'exit code ' + code) + '\n\n' + (errors.join('\n') || '(no message)'));
    },
    stompFrame: function (s) {
      if (s.frame >= 1 && document.getElementById('loading').style.display !== 'none') {
        document.getElementById('loading').style.display = 'none';
        s.interactiveMs = performance.now();
        registerWorker();
      }
      s.renderScale = Module.stompRenderScale;
      if (stepsPerFrame <= 1) pace(s);
      keepAwake(s);
    },
    onAbort: function (what) {
      showError('The game stopped: ' + what + '\n\n' + errors.join('\n'));
    }
  };
  // F11: the page's own fullscreen where the browser has one (as the desktop window's F11);
  // elsewhere the key is left to the browser.
  document.addEventListener('keydown', function (e) {
    var root = document.documentElement;
    if (e.code !== 'F11' || !root.requestFullscreen) return;
    e.preventDefault();
    if (e.repeat) return;
    var done = document.fullscreenElement ? document.exitFullscreen() : root.requestFullscreen();
    if (done && done.catch) done.catch(function (err) { console.warn('fullscreen: ' + err); });
  }, true);
  // A phone's back button goes back in the page's history: in the game it is the Escape
  // key (a level pauses, a paused one resumes); from the title it leaves the page. The entry
  // it pops is pushed at the first touch, click or key (browsers skip entries pushed before).
  var backArmed = false;
  function armBack() {
    if (backArmed) return;
    backArmed = true;
    history.pushState({ stomp: 'back' }, '');
  }
  ['touchstart', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, armBack, { capture: true, passive: true });
  });
  window.addEventListener('popstate', function () {
    if (!backArmed) return;
    if (!window.stomp || window.stomp.scene === 'Title' || failed) {
      history.back();
      return;
    }
    history.pushState({ stomp: 'back' }, '');
    ['keydown', 'keyup'].forEach(function (type) {
      document.dispatchEvent(new KeyboardEvent(type, { code: 'Escape', key: 'Escape', keyCode: 27, bubbles: true }));
    });
  });
  // [SECTION] a phone's browser

  // Render scale: frames slower than 40 a second (over half a second) draw fewer pixels, by
  // steps; frames faster than 55 a second (over three seconds) step back up.
  // Never while a finger or the mouse button is down: the interface lays itself out for a new
  // size a frame late, and a button's press or release in that frame would miss it.
  // A run of several steps to a drawn frame (?steps=, for tests and measurements) draws
  // seldom by design: its frame rate says nothing about the cost of drawing.
  Module.stompRenderScale = 1;
  var stepsPerFrame = +(params.get('steps') || 1);
  var paceFrom = 0, paceFrames = 0, paceFast = 0, pressed = 0;
  ['touchstart', 'touchend', 'touchcancel'].forEach(function (type) {
    document.addEventListener(type, function (e) { pressed = e.touches.length; }, { capture: true, passive: true });
  });
  document.addEventListener('mousedown', function () { pressed = Math.max(pressed, 1); }, true);
  document.addEventListener('mouseup', function () { pressed = 0; }, true);
  function pace(s) {
    var now = performance.now();
    if (!paceFrom || document.hidden || pressed) { paceFrom = now; paceFrames = 0; return; }
    ++paceFrames;
    if (now - paceFrom < 500) return;
    var fps = paceFrames * 1000 / (now - paceFrom);
    paceFrom = now; paceFrames = 0;
    var scale = Module.stompRenderScale;
    // Not below half, nor below three drawn pixels for four of the page's (text would blur).
    var least = Math.max(0.5, 0.75 / Math.min(Math.max(window.devicePixelRatio || 1, 1), 2));
    if (fps < 40 && scale > least) {
      Module.stompRenderScale = Math.max(least, Math.round((scale - 0.125) * 8) / 8);
      paceFast = 0;
    } else if (fps > 55 && scale < 1 && ++paceFast >= 6) {
      Module.stompRenderScale = Math.min(1, scale + 0.125);
      paceFast = 0;
    }
  }

  // The page's sound: every audio context of the game's sound device.
  function audioContexts() {
    var out = [];
    if (typeof AL == 'undefined' || !AL.contexts) return out;
    for (var id in AL.contexts) {
      var c = AL.contexts[id];
      if (c && c.audioCtx) out.push(c.audioCtx);
    }
    return out;
  }

  // Hidden (another app, another tab, the screen off): the level pauses and the sound
  // stops; shown again, the sound goes on and the level waits on its pause page.
  // (An ad's container says so through its own events: window.stompShell.setHidden.)
  function setHidden(hidden) {
    if (Module._stomp_page_hidden) Module._stomp_page_hidden(hidden ? 1 : 0);
    audioContexts().forEach(function (ctx) {
      if (hidden && ctx.state === 'running') { ctx.stompWasRunning = true; ctx.suspend(); }
      else if (!hidden && ctx.stompWasRunning) { ctx.stompWasRunning = false; ctx.resume(); }
    });
    if (!hidden && wakeLock === null) keepAwake(window.stomp || {});
  }
  document.addEventListener('visibilitychange', function () { setHidden(document.hidden); });
  window.stompShell = { setHidden: setHidden };

  // The screen stays on while a level runs (the browser releases the lock when the page is
  // hidden; it is asked for again when the page shows).
  var wakeLock = null, wakeAsked = false;
  function keepAwake(s) {
    var want = !!s.scene && s.scene !== 'Title' && !s.paused && s.outcome === 'playing' && !document.hidden;
    var st = window.stomp || (window.stomp = {});
    if (!('wakeLock' in navigator)) { st.wakeLock = 'none'; return; }
    if (want && !wakeLock && !wakeAsked) {
      wakeAsked = true;
      navigator.wakeLock.request('screen').then(function (lock) {
        wakeAsked = false;
        wakeLock = lock;
        st.wakeLock = 'held';
        lock.addEventListener('release', function () { wakeLock = null; st.wakeLock = 'released'; });
      }, function (err) {
        st.wakeLock = 'refused: ' + err.name;  // asked again only after the page is shown anew
      });
    } else if (!want && wakeLock) {
      var lock = wakeLock;
      wakeLock = null;
      lock.release();
    }
  }
  document.addEventListener('visibilitychange', function () { if (!document.hidden) wakeAsked = false; });

  // The first tap (a touch that ends, or a click: what counts as the player's own gesture)
  // takes the page to fullscreen where the browser allows it, held upright.
  var firstTap = true;
  function onFirstTap(e) {
    if (!firstTap || !e.isTrusted) return;
    firstTap = false;
    var root = document.documentElement;
    var standalone = window.matchMedia && matchMedia('(display-mode: standalone)').matches;
    if (!root.requestFullscreen || document.fullscreenElement || standalone) return;
    root.requestFullscreen({ navigationUI: 'hide' }).then(function () {
      if (screen.orientation && screen.orientation.lock)
        return screen.orientation.lock('portrait').catch(function () {});
    }).catch(function (err) { console.warn('fullscreen: ' + err); });
  }
  ['touchend', 'click'].forEach(function (type) {
    document.addEventListener(type, onFirstTap, { capture: true, passive: true });
  });

  // Saved progress that lasts: the browser may otherwise clear the page's storage when the
  // phone runs short of space.
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persist().then(function (granted) {
      (window.stomp || (window.stomp = {})).storagePersisted = granted;
    }, function () {});
  }

  // Installable and offline: the service worker keeps the page's files (registered once the
  // game runs, so that it does not compete with the first frame).
  var workerAsked = false;
  function registerWorker() {
    if (workerAsked || !('serviceWorker' in navigator) || window.stompLoad) return;
    workerAsked = true;
    navigator.serviceWorker.register('sw.js').then(function (reg) {
      (window.stomp || (window.stomp = {})).worker = 'registered';
    }, function (err) {
      console.warn('service worker: ' + err);
    });
  }

  window.addEventListener('error', function (e) {
    showError('Script error: ' + (e.message || e) + '\n\n' + errors.join('\n'));
  });
  if (!window.WebAssembly) showError('This browser cannot run WebAssembly.');

  // The sound device's audio context is made now, while the game's files download: the
  // browser takes a while to start its audio thread (a tenth of a second in a busy headless
  // browser), and the title's first sound would wait for it on the way to the first frame.
  // The game's first `new AudioContext()` gets this one (suspended until the first touch,
  // as any context the page makes before the player's gesture).
  var MadeAudio = window.AudioContext || window.webkitAudioContext, early = null;
  try { early = MadeAudio && !failed ? new MadeAudio() : null; } catch (e) { early = null; }
  if (early) {
    var Handed = function (options) {
      if (early && options === undefined) {
        var ctx = early;
        early = null;
        return ctx;
      }
      return new MadeAudio(options);
    };
    Handed.prototype = MadeAudio.prototype;
    window.AudioContext = Handed;
  }

  // The game's code: stomp.js from the server, or what the page that holds the game in
  // itself (the playable ad) gives (window.stompLoad(Module, showError)).
  if (window.stompLoad) {
    window.stompLoad(Module, showError);
  } else {
    var s = document.createElement('script');
    s.src = 'stomp.js';
    s.onerror = function () { showError('Cannot load stomp.js from the server.'); };
    document.body.appendChild(s);
  }
})();
