// GlWindow: an SDL window with a GL 3.3 core context, shown for play or hidden on SDL's
// off-screen driver (screenshots, benchmarks). It owns the context; keep it alive longer than
// any GL back end made in it.
#pragma once

#include <string>

struct SDL_Window;

namespace stomp {

class GlWindow {
 public:
  GlWindow() = default;
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;
  ~GlWindow();
  // `offscreen`: a hidden window, on SDL's off-screen driver unless SDL_VIDEODRIVER says
  // otherwise. `title` is the caption the window manager shows. False with the reason in `error`.
  bool Open(int w, int h, bool offscreen, std::string& error, const std::string& title = "");
  SDL_Window* window() const { return window_; }
  void DrawableSize(int& w, int& h) const;

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool sdl_ = false;
};

}  // namespace stomp
