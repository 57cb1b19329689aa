// The browser's side of GlWindow: a WebGL 2 context on the page's canvas. The canvas is
// laid out by the page (it fills the viewport); its drawing buffer follows the element's
// size times the device pixel ratio, checked on every DrawableSize call, so rotation and
// resizing show on the next frame. The ratio is capped at 2 (a phone's 3 would draw more
// than twice the pixels for little to see) and multiplied by the page's render scale
// (Module.stompRenderScale, 0.25 to 1), which the page lowers when frames run slow.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "platform/render/GlWindow.h"

namespace stomp {

namespace {
constexpr const char* kCanvas = "#canvas";
constexpr double kMaxPixelRatio = 2;

// clang-format off
EM_JS(double, stomp_render_scale, (), {
  var s = Module.stompRenderScale;
  return typeof s == 'number' && s > 0 ? Math.min(Math.max(s, 0.25), 1) : 1;
});
// clang-format on
}  // namespace

GlWindow::~GlWindow() {
  (void)sdl_;  // the desktop side starts SDL; the page has no SDL to stop
  if (context_)
    emscripten_webgl_destroy_context(
        static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<intptr_t>(context_)));
}

// The page has its own title; `offscreen` has no meaning for a canvas on a page.
bool GlWindow::Open(int w, int h, bool /*offscreen*/, std::string& error, const std::string& /*title*/) {
  EmscriptenWebGLContextAttributes a;
  emscripten_webgl_init_context_attributes(&a);
  a.majorVersion = 2;
  a.minorVersion = 0;
  a.alpha = false;
  a.depth = true;
  a.stencil = false;
  // The frame is drawn off screen and copied to the canvas at the end; a copy into a
  // multisampled canvas is not allowed.
  a.antialias = false;
  a.premultipliedAlpha = false;
  a.preserveDrawingBuffer = false;
  a.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
  // The renderer draws with WebGL 2 alone: turning on every extension the browser offers
  // costs the first frame a third of a second in a software renderer, for nothing drawn.
  a.enableExtensionsByDefault = false;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(kCanvas, &a);
  if (ctx <= 0) {
    error = "this browser cannot make a WebGL 2 context";
    return false;
  }
  if (emscripten_webgl_make_context_current(ctx) != EMSCRIPTEN_RESULT_SUCCESS) {
    emscripten_webgl_destroy_context(ctx);
    error = "cannot use the WebGL 2 context";
    return false;
  }
  // The renderer's real name (WebGL's own says only "WebKit WebGL"): the GL back end draws
  // fewer samples and cheaper shadows on a software rasteriser such as SwiftShader.
  emscripten_webgl_enable_extension(ctx, "WEBGL_debug_renderer_info");
  context_ = reinterpret_cast<void*>(static_cast<intptr_t>(ctx));
  // Until the page has laid the canvas out, draw at the asked size.
  emscripten_set_canvas_element_size(kCanvas, std::max(w, 1), std::max(h, 1));
  int dw = 0, dh = 0;
  DrawableSize(dw, dh);
  return true;
}

void GlWindow::DrawableSize(int& w, int& h) const {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio) * stomp_render_scale();
  int cw = 0, ch = 0;
  emscripten_get_canvas_element_size(kCanvas, &cw, &ch);
  if (cssW >= 1 && cssH >= 1) {
    const int want[2] = {static_cast<int>(std::lround(cssW * ratio)), static_cast<int>(std::lround(cssH * ratio))};
    if (want[0] != cw || want[1] != ch) {
      emscripten_set_canvas_element_size(kCanvas, want[0], want[1]);
      cw = want[0], ch = want[1];
    }
  }
  w = std::max(cw, 1), h = std::max(ch, 1);
}

}  // namespace stomp
