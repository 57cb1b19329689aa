/*
 * Brings up SDL video, then a window, then a GL context, each step relying on the one before. A
 * failed step reports SDL's error and leaves what was already made in the members, where the
 * destructor finds and releases it.
 */
#include "platform/render/GlWindow.h"

#include <SDL2/SDL.h>

#include <cstdlib>

namespace stomp {

GlWindow::~GlWindow() {
  // Release runs in reverse order of creation, and each test lets a partly opened window be
  // destroyed.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdl_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

static bool InitVideo(bool offscreen, std::string& error) {
  // A driver named in the environment wins over the off-screen choice.
  if (offscreen && !std::getenv("SDL_VIDEODRIVER")) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "");  // fall back to whatever display there is
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  error = std::string("cannot start video: ") + SDL_GetError();
  return false;
}

bool GlWindow::Open(int w, int h, bool offscreen, std::string& error, const std::string& title) {
  if (!InitVideo(offscreen, error)) return false;
  sdl_ = true;
  // SDL reads these attributes when it creates the window and context, so they must be set first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE);
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string("cannot make an OpenGL 3.3 context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  return true;
}

// With high-DPI windows this size in pixels can exceed the size passed to Open.
void GlWindow::DrawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }

}  // namespace stomp
