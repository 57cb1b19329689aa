// The game in a browser page. The page passes its options as arguments (the same ones as
// the desktop runner, from the page's address), the project loads from the packed data
// folder, and each animation frame of the browser steps and draws one frame: nothing here
// blocks. What the page and the browser test read (scene, frame, outcome) is published on
// `window.stomp` after every frame; errors go to the page through `Module.stompFailed`.
#include <emscripten.h>
#include <emscripten/html5.h>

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
#include "platform/audio/AudioModule.h"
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
  GlRenderer gl;
  bool draw = true;
  void Render(const DrawList& list) override {
    if (draw) gl.Render(list);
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
  bool finished = false;
};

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

void Publish(WebApp& app, int w, int h) {
  Engine& e = *app.engine;
  long long outcomeFrame = -1;
  const char* outcome = Outcome(outcomeFrame);
  GameObject* giant = e.Find("Giant");
  const double giantZ = giant ? static_cast<double>(giant->transform()->position().z) : 0.0;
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
        if (Module.stompFrame) Module.stompFrame(s);
      },
      static_cast<double>(Time::frameCount()), e.activeSceneName().c_str(), outcome, static_cast<double>(outcomeFrame),
      giantZ, app.finished ? 1 : 0, w, h, static_cast<double>(Time::time()));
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
    e.Step(dt);
    ++app.frames;
    if (bounded && app.frames >= app.o.frames) {
      app.finished = true;
      break;
    }
  }
  app.renderer->draw = true;
  app.lastMs = now;
  app.renderer->gl.Present(w, h);
  if (app.finished) {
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

int Start(int argc, char** argv) {
  // The page's frames go on after main returns: everything they use lives on the heap.
  static WebApp* app = new WebApp();
  std::vector<char*> args = WebOptions(argc, argv, *app);
  std::string error;
  auto opts = ParseOptions(static_cast<int>(args.size()), args.data(), error);
  if (!opts) {
    std::cerr << "stomp: " << error << "\n";
    return kBadCommandLine;
  }
  app->o = *opts;
  if (!app->window.Open(app->o.width, app->o.height, false, error)) {
    std::cerr << "stomp: " << error << "\n";
    return kNoDevice;
  }
  // The page's sound device starts suspended; the first touch or click resumes it.
  AudioModule::SetDefaultBackend(app->o.headless ? AudioModule::Backend::Loopback : AudioModule::Backend::Device);
  app->engine = std::make_unique<Engine>();
  Content* content = nullptr;
  if (int rc = Prepare(app->o, *app->engine, content); rc != kRan) return rc;
  auto renderer = std::make_unique<PageRenderer>();
  if (!renderer->gl.Init(error)) {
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
  emscripten_set_main_loop_arg(Frame, app, 0, false);
  return kRan;
}

}  // namespace
}  // namespace stomp::app

int main(int argc, char** argv) {
  int rc = stomp::app::Start(argc, argv);
  if (rc != stomp::app::kRan) stomp::app::Fail(rc);
  return rc;
}
