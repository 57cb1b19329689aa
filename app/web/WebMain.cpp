// The game in a browser page. The page passes its options as arguments (the same ones as
// the desktop runner, from the page's address), the project loads from the packed data
// folder, and each animation frame of the browser steps and draws one frame: nothing here
// blocks. What the page and the browser test read (scene, frame, outcome) is published on
// `window.stomp` after every frame; errors go to the page through `Module.stompFailed`.
//
// The page tells the game when it is hidden (another app, another tab, the screen off):
// stomp_page_hidden pauses a level under way (the pause page shows on the way back). A lost
// WebGL context (the browser reclaims the GPU) skips drawing until the browser gives the
// context back; then a new renderer uploads everything again, with no reload.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/AutoPilot.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "game/flow/PauseMenu.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/web/HtmlInput.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/GlWindow.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/Engine.h"
#include "platform/services/Analytics.h"

namespace stomp::app {
namespace {

// The WebGL renderer behind a switch: a run stepping several frames per animation frame
// draws only the last of them, the one the page shows (each draw is a whole frame of work
// for the browser's GPU process, and the others would never be seen).
class PageRenderer : public RenderBackend {
 public:
  std::unique_ptr<GlRenderer> gl = std::make_unique<GlRenderer>();
  bool draw = true;
  bool lost = false;  // the WebGL context is gone until the browser restores it
  void Render(const DrawList& list) override {
    if (draw && !lost) gl->Render(list);
  }
};

struct WebApp {
  Options o;
  int stepsPerFrame = 1;  // > 1 runs a fixed-delta run faster than the display
  GlWindow window;        // first in, last out: the renderer frees GL objects in its context
  std::unique_ptr<Engine> engine;
  PageRenderer* renderer = nullptr;
  HtmlInput input;
  Ref<AutoPilot> pilot;
  double lastMs = 0;
  long long frames = 0;
  // The engine's own time over the steps that draw nothing (what bench/webframe.py sets
  // against a native headless frame): the first step, which warms the caches, left out.
  double simMs = 0;
  long long simSteps = 0;
  bool finished = false;
  int contextsRestored = 0;
};

WebApp* g_app = nullptr;  // for the page's calls (hidden, context events)

// Tells the page that the game cannot run; the page shows the messages written to stderr.
void Fail(int code) {
  std::cerr.flush();
  EM_ASM(
      {
        if (Module.stompFailed) Module.stompFailed($0);
      },
      code);
}

// The outcome of the level under way, from the progression events: "won" / "lost" with
// the frame of the first end after the level's start, or "playing".
const char* Outcome(long long& frame) {
  frame = -1;
  const char* word = "playing";
  for (const AnalyticsEvent& e : Analytics::Events()) {
    if (e.status == ProgressionStatus::Start) {
      word = "playing", frame = -1;
    } else if (frame < 0) {
      word = e.status == ProgressionStatus::Complete ? "won" : "lost";
      frame = e.frame;
    }
  }
  return word;
}

// Marks a moment of the run on the page (window.stomp.startMs.<what>): the browser test
// reports where the time to the first frame goes.
void MarkStart(const char* what) {
  EM_ASM(
      {
        var s = window.stomp || (window.stomp = {});
        (s.startMs || (s.startMs = {}))[UTF8ToString($0)] = Math.round(performance.now());
      },
      what);
}

void Publish(WebApp& app, int w, int h) {
  Engine& e = *app.engine;
  long long outcomeFrame = -1;
  const char* outcome = Outcome(outcomeFrame);
  GameObject* giant = e.Find("Giant");
  const double giantZ = giant ? static_cast<double>(giant->transform()->position().z) : 0.0;
  PauseMenu* pause = e.FindObjectOfType<PauseMenu>();
  // The heap's top (the allocator takes more from it but never gives back): its peak use.
  const double heapTop = static_cast<double>(reinterpret_cast<uintptr_t>(sbrk(0)));
  EM_ASM(
      {
        var s = window.stomp || (window.stomp = {});
        if (!s.firstFrameMs) s.firstFrameMs = performance.now();
        s.frame = $0;
        s.scene = UTF8ToString($1);
        s.outcome = UTF8ToString($2);
        s.outcomeFrame = $3;
        s.giantZ = $4;
        s.finished = !!$5;
        s.width = $6;
        s.height = $7;
        s.time = $8;
        s.paused = !!$9;
        s.heapTop = $10;
        s.heapSize = HEAP8.length;
        s.contextLost = !!$11;
        s.contextsRestored = $12;
        s.simMs = $13;
        s.simSteps = $14;
        if (Module.stompFrame) Module.stompFrame(s);
      },
      static_cast<double>(Time::frameCount()), e.activeSceneName().c_str(), outcome, static_cast<double>(outcomeFrame),
      giantZ, app.finished ? 1 : 0, w, h, static_cast<double>(Time::time()), pause && pause->paused() ? 1 : 0, heapTop,
      app.renderer->lost ? 1 : 0, app.contextsRestored, app.simMs, static_cast<double>(app.simSteps));
}

void Frame(void* user) {
  WebApp& app = *static_cast<WebApp*>(user);
  if (app.finished) return;
  int w = 0, h = 0;
  app.window.DrawableSize(w, h);
  Engine& e = *app.engine;
  e.GetModule<RenderModule>().SetScreenSize(w, h);
  e.GetModule<InputModule>().SetScreenSize(w, h);
  const double now = emscripten_get_now();
  const bool bounded = app.o.frames >= 0;
  const int steps = bounded ? app.stepsPerFrame : 1;
  for (int i = 0; i < steps; ++i) {
    // A bounded run (--frames) steps by the fixed delta so that it repeats a native run
    // frame for frame; an open-ended game follows the clock, like the desktop window.
    float dt = app.o.dt;
    if (!bounded && app.lastMs > 0) {
      const double raw = (now - app.lastMs) / 1000.0;
      dt = static_cast<float>(std::abs(raw - app.o.dt) < 0.25 * app.o.dt ? app.o.dt : std::clamp(raw, 0.0, 0.1));
    }
    const bool last = i == steps - 1 || (bounded && app.frames + 1 >= app.o.frames);
    app.renderer->draw = last;
    if (app.frames == 0) MarkStart("firstStep");
    const double stepFrom = emscripten_get_now();
    e.Step(dt);
    if (app.frames == 0) {
      MarkStart("firstStepDone");
    } else if (!last) {
      app.simMs += emscripten_get_now() - stepFrom;
      ++app.simSteps;
    }
    ++app.frames;
    if (bounded && app.frames >= app.o.frames) {
      app.finished = true;
      break;
    }
  }
  app.renderer->draw = true;
  app.lastMs = now;
  if (!app.renderer->lost) app.renderer->gl->Present(w, h);
  if (app.frames == 1) MarkStart("firstFrameDrawn");
  if (app.finished) {
    MarkStart("finished");  // a bounded run's end: how long its frames took
    long long at = -1;
    const char* word = Outcome(at);
    std::printf("outcome: %s \"%s\" at frame %lld (%lld frames run)\n", word, e.activeSceneName().c_str(), at,
                app.frames);
    std::fflush(stdout);
  }
  Publish(app, w, h);
  if (app.finished) emscripten_cancel_main_loop();
}

// Takes the page-only options out of the argument list.
std::vector<char*> WebOptions(int argc, char** argv, WebApp& app) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--steps-per-frame") == 0 && i + 1 < argc) {
      app.stepsPerFrame = std::clamp(std::atoi(argv[++i]), 1, 64);
      continue;
    }
    rest.push_back(argv[i]);
  }
  return rest;
}

EM_BOOL OnContextLost(int, const void*, void*) {
  if (g_app && g_app->renderer) g_app->renderer->lost = true;
  return EM_TRUE;  // the browser restores the context only if its loss was expected
}

EM_BOOL OnContextRestored(int, const void*, void*) {
  if (!g_app || !g_app->renderer) return EM_TRUE;
  // The old renderer's GL names died with the context; a new one makes them again as the
  // next frames draw.
  auto gl = std::make_unique<GlRenderer>();
  std::string error;
  if (!gl->Init(error)) {
    std::cerr << "stomp: the WebGL context came back unusable: " << error << "\n";
    return EM_TRUE;
  }
  g_app->renderer->gl = std::move(gl);
  g_app->renderer->lost = false;
  ++g_app->contextsRestored;
  return EM_TRUE;
}

int Start(int argc, char** argv) {
  MarkStart("main");
  // The page's frames go on after main returns: everything they use lives on the heap.
  static WebApp* app = new WebApp();
  g_app = app;
  std::vector<char*> args = WebOptions(argc, argv, *app);
  std::string error;
  auto opts = ParseOptions(static_cast<int>(args.size()), args.data(), error);
  if (!opts) {
    std::cerr << "stomp: " << error << "\n";
    return kBadCommandLine;
  }
  app->o = *opts;
  // Warnings and errors reach the page's console, as a headless run's reach the terminal; the
  // game's informational lines (some come every frame of a level) stay in the run's log.
  Log::SetEcho(true, LogLevel::Warning);
  if (!app->window.Open(app->o.width, app->o.height, false, error)) {
    std::cerr << "stomp: " << error << "\n";
    return kNoDevice;
  }
  // The page's sound device starts suspended; the first touch or click resumes it.
  AudioModule::SetDefaultBackend(app->o.headless ? AudioModule::Backend::Loopback : AudioModule::Backend::Device);
  app->engine = std::make_unique<Engine>();
  Content* content = nullptr;
  if (int rc = Prepare(app->o, *app->engine, content); rc != kRan) return rc;
  MarkStart("prepared");
  auto renderer = std::make_unique<PageRenderer>();
  if (!renderer->gl->Init(error)) {
    std::cerr << "stomp: the WebGL back end cannot start: " << error << "\n";
    return kNoDevice;
  }
  app->renderer = renderer.get();
  app->engine->GetModule<RenderModule>().SetBackend(std::move(renderer));
  if (app->o.autoplay) {
    GameObject* host = app->engine->CreateGameObject("AutoPilot");
    app->pilot = Ref<AutoPilot>(host->AddComponent<AutoPilot>());
  }
  app->input.Attach(app->engine->GetModule<InputModule>());
  emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, OnContextLost);
  emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, OnContextRestored);
  emscripten_set_main_loop_arg(Frame, app, 0, false);
  return kRan;
}

}  // namespace
}  // namespace stomp::app

// The page is hidden (1) or shown again (0). Hidden, a level under way pauses; shown, it
// stays paused on its pause page until the player resumes it. (The page stops the sound.)
extern "C" EMSCRIPTEN_KEEPALIVE void stomp_page_hidden(int hidden) {
  using namespace stomp;
  if (!hidden || !app::g_app || !app::g_app->engine) return;
  if (PauseMenu* pause = app::g_app->engine->FindObjectOfType<PauseMenu>()) pause->Pause();
}

int main(int argc, char** argv) {
  int rc = stomp::app::Start(argc, argv);
  if (rc != stomp::app::kRan) stomp::app::Fail(rc);
  return rc;
}
