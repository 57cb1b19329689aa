#include "app/Window.h"

#include <SDL2/SDL.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/AutoPilot.h"
#include "app/Autoplay.h"
#include "app/Recorder.h"
#include "app/Runner.h"
#include "app/WindowTools.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/input/SdlInput.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/GlWindow.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/Engine.h"
#include "platform/services/SocialSdk.h"

namespace stomp::app {

// [SECTION] renderer and screenshots

GlRenderer* AttachRenderer(Engine& engine, std::string& error) {
  auto r = std::make_unique<GlRenderer>();
  if (!r->Init(error)) return nullptr;
  GlRenderer* raw = r.get();
  engine.GetModule<RenderModule>().SetBackend(std::move(r));
  return raw;
}

bool WriteScreenshot(const GlRenderer& renderer, const std::string& file) {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  if (!renderer.ReadPixels(w, h, px)) {
    std::cerr << "stomp: --screenshot: no frame to capture\n";
    return false;
  }
  // GL rows run bottom to top; a negative stride writes them top row first.
  const uint8_t* top = px.data() + static_cast<size_t>(h - 1) * w * 4;
  std::string png;
  auto append = [](void* ctx, void* data, int size) {
    static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  bool ok = stbi_write_png_to_func(append, &png, w, h, 4, top, -w * 4) != 0;
  // Every step of the write is checked: a full disk must not pass for a screenshot.
  std::ofstream out(file, std::ios::binary);
  if (ok && out) out.write(png.data(), static_cast<std::streamsize>(png.size()));
  if (out) out.flush();
  if (out.is_open()) out.close();
  if (!ok || !out) {
    std::cerr << "stomp: --screenshot: cannot write \"" << file << "\"\n";
    return false;
  }
  return true;
}

// [SECTION] play loop

namespace {

// Frame deltas for a steady pace: with vsync, a delta close to the display's frame time is
// taken as exactly that, so jitter in the clock does not show as jitter on screen.
class Pacer {
 public:
  Pacer(double frameTime, bool vsync) : frame_(frameTime), vsync_(vsync), last_(SDL_GetPerformanceCounter()) {}
  float Next() {
    if (!vsync_) {
      double spent = Seconds(SDL_GetPerformanceCounter() - last_);
      if (spent < frame_) SDL_Delay(static_cast<Uint32>((frame_ - spent) * 1000.0));
    }
    Uint64 now = SDL_GetPerformanceCounter();
    double raw = Seconds(now - last_);
    last_ = now;
    if (first_) return first_ = false, static_cast<float>(frame_);
    if (std::fabs(raw - frame_) < 0.25 * frame_) raw = frame_;
    return static_cast<float>(std::clamp(raw, 0.0, 0.1));
  }
  void Reset() { last_ = SDL_GetPerformanceCounter(), first_ = true; }

 private:
  static double Seconds(Uint64 ticks) {
    return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
  }
  double frame_;
  bool vsync_;
  Uint64 last_;
  bool first_ = true;
};

struct LoopState {
  bool quit = false, paused = false;
};

void HandleWindowEvent(const SDL_WindowEvent& w, LoopState& s, Pacer& pacer) {
  switch (w.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      s.paused = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
      if (s.paused) pacer.Reset();
      s.paused = false;
      break;
    // Losing focus is the platform covering the game: the social SDK's hide/show hook.
    case SDL_WINDOWEVENT_FOCUS_LOST:
      SocialSdk::SetGameShown(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      SocialSdk::SetGameShown(true);
      break;
    default:
      break;
  }
}

// SDL falls back to an invisible driver when there is no display; a window there would
// play unseen for ever. Asked for by name (SDL_VIDEODRIVER), such a driver is fine.
bool NoDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return true;
  std::string d = driver;
  return (d == "offscreen" || d == "dummy" || d == "evdev") && !std::getenv("SDL_VIDEODRIVER");
}

// F11: the desktop's fullscreen (the window's size and the game's canvas follow), and back.
void ToggleFullscreen(SDL_Window* win) {
  const bool full = (SDL_GetWindowFlags(win) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(win, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    Log::Warning(std::string("Window: cannot switch fullscreen: ") + SDL_GetError());
}

double DisplayFrameTime(SDL_Window* win) {
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(win, &mode) == 0 && mode.refresh_rate > 0) return 1.0 / mode.refresh_rate;
  return 1.0 / 60.0;
}

}  // namespace

int RunWindowMode(const Options& o) {
  GlWindow win;  // outlives the engine: the renderer frees GL objects in its context
  std::string error;
  if (!win.Open(o.width, o.height, false, error, "Stomp")) {
    std::cerr << "stomp: no display: " << error << " (use --headless without a display)\n";
    return kNoDevice;
  }
  if (NoDisplay()) {
    std::cerr << "stomp: no display (use --headless to run without one)\n";
    return kNoDevice;
  }
  bool vsync = SDL_GL_SetSwapInterval(1) == 0;
  // A window plays through the sound device; headless runs keep the loopback renderer.
  AudioModule::SetDefaultBackend(AudioModule::Backend::Device);
  int rc;
  {
    Engine engine;
    Content* content = nullptr;
    rc = Prepare(o, engine, content);
    if (rc != kRan) return rc;
    GlRenderer* renderer = AttachRenderer(engine, error);
    if (!renderer) {
      std::cerr << "stomp: the OpenGL back end cannot start: " << error << "\n";
      return kNoDevice;
    }
    auto& input = engine.GetModule<InputModule>();
    auto& render = engine.GetModule<RenderModule>();
    const bool recording = !o.recordFile.empty();
    const std::string firstScene = engine.activeSceneName();
    if (recording) input.StartRecording();
    SdlInput sdlInput;
    Pacer pacer(DisplayFrameTime(win.window()), vsync);
    LoopState state;
    Ref<AutoPilot> pilot(o.autoplay ? StartAutoPilot(engine, o) : nullptr);
    WindowTools tools;  // F1 inspector, live reload
    if ((rc = tools.Start(o, engine)) != kRan) return rc;
    for (long long frame = 0; !state.quit && (o.frames < 0 || frame < o.frames);) {
      SDL_Event e;
      bool got = state.paused ? SDL_WaitEvent(&e) : SDL_PollEvent(&e);
      for (; got; got = SDL_PollEvent(&e)) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(win.window(), &ww, &wh);
        if (e.type == SDL_QUIT)
          state.quit = true;
        else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat)
          ToggleFullscreen(win.window());
        else if (e.type == SDL_WINDOWEVENT)
          HandleWindowEvent(e.window, state, pacer);
        else
          sdlInput.Feed(e, input, ww, wh);
      }
      if (state.paused || state.quit) continue;
      tools.BeforeFrame(frame);
      Uint64 frameStart = SDL_GetPerformanceCounter();
      int dw = 0, dh = 0;
      win.DrawableSize(dw, dh);
      render.SetScreenSize(dw, dh);
      float paced = pacer.Next();
      // A bounded run (--frames, as screenshots use) steps by the fixed --dt, so that its
      // frames repeat exactly whatever the machine's load; an open-ended game follows the clock.
      // A recorded run steps by the fixed delta too, so that its replay meets the same frames.
      engine.Step(o.frames >= 0 || recording ? o.dt : paced);
      renderer->Present(dw, dh);
      SDL_GL_SwapWindow(win.window());
      tools.AfterFrame(static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                           static_cast<double>(SDL_GetPerformanceFrequency()),
                       renderer->drawCalls());
      ++frame;
      if (Application::quitRequested() || AutoPilotDone(pilot.get())) state.quit = true;
    }
    if (o.autoplay) rc = ReportOutcome(pilot.get(), engine, o);
    if (!o.screenshotFile.empty() && !WriteScreenshot(*renderer, o.screenshotFile)) rc = kBadCommandLine;
    if (recording && !WriteRecording(o.recordFile, input, firstScene, SeedInUse(), DateAtStart(), ProgressAtStart()))
      rc = kBadCommandLine;
    int dumpRc = WriteDump(o, engine);
    if (rc == kRan) rc = dumpRc;
  }
  return rc;
}

}  // namespace stomp::app
