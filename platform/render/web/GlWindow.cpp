// The browser's side of GlWindow: a WebGL 2 context on the page's canvas. The canvas is
// laid out by the page (it fills the viewport); its drawing buffer follows the element's
// size times the device pixel ratio, checked on every DrawableSize call (one call into the
// page, which touches the canvas only when the size changed), so rotation and
// resizing show on the next frame. The ratio is capped at 2 (a phone's 3 would draw more
// than twice the pixels for little to see) and multiplied by the page's render scale
// (Module.stompRenderScale, 0.25 to 1), which the page lowers when frames run slow.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "platform/render/GlWindow.h"

namespace stomp {

namespace {
constexpr const char* kCanvas = "#canvas";
constexpr double kMaxPixelRatio = 2;

// clang-format off
// Fits the canvas's drawing buffer to its laid-out size (CSS pixels times the capped device
// pixel ratio times the render scale), touching the canvas only when that changed (a resize
// allocates the buffer anew and waits for the GPU), and writes the buffer's size to size[0..1];
// false while the page has not laid the canvas out. One call into the page a frame, where the
// html5 helpers take five, each finding the canvas by its selector again.
EM_JS(int, stomp_fit_canvas, (int* size, double maxRatio), {
  var c = Module.canvas || document.querySelector('#canvas');
  var s = Module.stompRenderScale;
  var scale = typeof s == 'number' && s > 0 ? Math.min(Math.max(s, 0.25), 1) : 1;
  var ratio = Math.min(Math.max(window.devicePixelRatio || 1, 1), maxRatio) * scale;
  var r = c.getBoundingClientRect();
  var laidOut = r.width >= 1 && r.height >= 1;
  if (laidOut) {
    var w = Math.round(r.width * ratio), h = Math.round(r.height * ratio);
    if (c.width != w) c.width = w;
    if (c.height != h) c.height = h;
  }
  HEAP32[size >> 2] = c.width;
  HEAP32[(size >> 2) + 1] = c.height;
  return laidOut ? 1 : 0;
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
  // The drawing buffer at its size before the context makes it (each resize makes it again):
  // the laid-out size, or the asked one until the page has laid the canvas out.
  int size[2] = {0, 0};
  if (!stomp_fit_canvas(size, kMaxPixelRatio))
    emscripten_set_canvas_element_size(kCanvas, std::max(w, 1), std::max(h, 1));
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
  return true;
}

void GlWindow::DrawableSize(int& w, int& h) const {
  int size[2] = {0, 0};
  stomp_fit_canvas(size, kMaxPixelRatio);
  w = std::max(size[0], 1), h = std::max(size[1], 1);
}

}  // namespace stomp
