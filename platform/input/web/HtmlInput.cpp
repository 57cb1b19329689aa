/*
 * Feeds browser touch, mouse and key events to an InputModule. Attach registers OnTouch, OnMouse
 * and OnKey with `this` as their user data; each casts it back and calls the matching method,
 * which updates the held touches or mouse button and pushes an event through Pointer or Key. The
 * object must therefore stay at one address while attached, and the InputModule must outlive it,
 * as only a raw pointer is kept. Handler results tell the browser whether to skip its own default
 * action.
 */
#include "platform/input/web/HtmlInput.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

namespace stomp {

namespace {

// Browsers keep a page's audio suspended until the user has touched, clicked or typed; the
// sound device's audio contexts are resumed from inside such an event.
void WakeAudio() {
  // AL is Emscripten's OpenAL object and may not exist in the page, hence the typeof test.
  // Contexts already running are left alone, so calling this on every gesture costs little.
  EM_ASM({
    if (typeof AL == 'undefined' || !AL.contexts) return;
    for (var id in AL.contexts) {
      var c = AL.contexts[id];
      if (c && c.audioCtx && c.audioCtx.state == 'suspended') c.audioCtx.resume();
    }
  });
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  auto* self = static_cast<HtmlInput*>(user);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The event lists the other fingers on the screen too; without this test a second finger
    // landing would replay the first one's touch.
    if (!t.isChanged) continue;
    const double x = t.targetX, y = t.targetY;
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART:
        self->TouchStart(t.identifier, x, y);
        break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE:
        self->TouchMove(t.identifier, x, y);
        break;
      case EMSCRIPTEN_EVENT_TOUCHEND:
        self->TouchEnd(t.identifier, x, y, false);
        break;
      default:
        self->TouchEnd(t.identifier, x, y, true);
        break;
    }
  }
  // Only the end of a touch is used, because browsers do not generally accept its start as a user
  // gesture.
  if (type == EMSCRIPTEN_EVENT_TOUCHEND) WakeAudio();
  return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  auto* self = static_cast<HtmlInput*>(user);
  const double x = e->targetX, y = e->targetY;
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      // Other buttons are handed back to the browser, so the context menu of a right click still
      // works.
      if (e->button != 0) return EM_FALSE;
      self->MouseButton(true, x, y);
      WakeAudio();
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEUP:  // the end of a click (iOS resumes audio only there)
      if (e->button != 0) return EM_FALSE;
      self->MouseButton(false, x, y);
      WakeAudio();
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      self->MouseMove(x, y);
      return EM_TRUE;
    default:
      self->MouseLeave(x, y);
      return EM_TRUE;
  }
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
  auto* self = static_cast<HtmlInput*>(user);
  if (type == EMSCRIPTEN_EVENT_KEYDOWN) WakeAudio();
  // Keys the game does not know return false and keep their browser action, so F5 still reloads,
  // while Space and the arrows do not scroll the page.
  return self->Key(type == EMSCRIPTEN_EVENT_KEYDOWN, e->code, e->repeat) ? EM_TRUE : EM_FALSE;
}

}  // namespace

HtmlInput::~HtmlInput() {
  // An empty target means Attach has not run and there is nothing to remove. Otherwise a null
  // callback unregisters each handler, since the page would go on calling into a destroyed object.
  if (target_.empty()) return;
  const char* t = target_.c_str();
  emscripten_set_touchstart_callback(t, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchmove_callback(t, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchend_callback(t, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchcancel_callback(t, nullptr, EM_FALSE, nullptr);
  emscripten_set_mousedown_callback(t, nullptr, EM_FALSE, nullptr);
  emscripten_set_mouseup_callback(t, nullptr, EM_FALSE, nullptr);
  emscripten_set_mousemove_callback(t, nullptr, EM_FALSE, nullptr);
  emscripten_set_mouseleave_callback(t, nullptr, EM_FALSE, nullptr);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, nullptr);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, nullptr);
}

bool HtmlInput::Attach(InputModule& input, const std::string& target) {
  // Both members are set before the first callback is registered, because the handlers need the
  // module to push to and the selector to measure the element.
  input_ = &input;
  target_ = target;
  const char* t = target_.c_str();
  bool ok = emscripten_set_touchstart_callback(t, this, EM_TRUE, OnTouch) == EMSCRIPTEN_RESULT_SUCCESS;
  // `ok` stands last so that && cannot skip the registration after an earlier failure. The result
  // is false if one fails, yet those that succeeded stay active.
  ok = emscripten_set_touchmove_callback(t, this, EM_TRUE, OnTouch) == EMSCRIPTEN_RESULT_SUCCESS && ok;
  ok = emscripten_set_touchend_callback(t, this, EM_TRUE, OnTouch) == EMSCRIPTEN_RESULT_SUCCESS && ok;
  ok = emscripten_set_touchcancel_callback(t, this, EM_TRUE, OnTouch) == EMSCRIPTEN_RESULT_SUCCESS && ok;
  ok = emscripten_set_mousedown_callback(t, this, EM_TRUE, OnMouse) == EMSCRIPTEN_RESULT_SUCCESS && ok;
  ok = emscripten_set_mouseup_callback(t, this, EM_TRUE, OnMouse) == EMSCRIPTEN_RESULT_SUCCESS && ok;
  ok = emscripten_set_mousemove_callback(t, this, EM_TRUE, OnMouse) == EMSCRIPTEN_RESULT_SUCCESS && ok;
  ok = emscripten_set_mouseleave_callback(t, this, EM_TRUE, OnMouse) == EMSCRIPTEN_RESULT_SUCCESS && ok;
  ok = emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnKey) ==
           EMSCRIPTEN_RESULT_SUCCESS &&
       ok;
  ok = emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnKey) ==
           EMSCRIPTEN_RESULT_SUCCESS &&
       ok;
  return ok;
}

KeyCode HtmlInput::KeyFromDomCode(const std::string& code) {
  // The size test comes first so that code[3] exists. "KeyA" becomes "A", and below "Digit1"
  // becomes "Alpha1".
  if (code.size() == 4 && code.compare(0, 3, "Key") == 0 && code[3] >= 'A' && code[3] <= 'Z')
    return KeyFromName(code.substr(3));
  if (code.size() == 6 && code.compare(0, 5, "Digit") == 0 && code[5] >= '0' && code[5] <= '9')
    return KeyFromName("Alpha" + code.substr(5));
  // Both Enter keys map to Return; the other numpad codes are not listed and give None.
  static const std::pair<const char*, const char*> kNamed[] = {
      {"Space", "Space"},          {"Enter", "Return"},        {"NumpadEnter", "Return"},
      {"Escape", "Escape"},        {"Backspace", "Backspace"}, {"Tab", "Tab"},
      {"ArrowUp", "UpArrow"},      {"ArrowDown", "DownArrow"}, {"ArrowLeft", "LeftArrow"},
      {"ArrowRight", "RightArrow"}};
  for (const auto& [dom, name] : kNamed)
    if (code == dom) return KeyFromName(name);
  return KeyCode::None;
}

bool HtmlInput::Inside(double x, double y) const {
  double w = 0, h = 0;
  emscripten_get_element_css_size(target_.c_str(), &w, &h);
  // The right and bottom edges are outside: on a canvas 300 wide, x = 299.5 is inside and 300 is
  // not.
  return x >= 0 && y >= 0 && x < w && y < h;
}

void HtmlInput::Pointer(InputEvent::Kind kind, double x, double y, int finger) {
  if (!input_) return;
  double w = 0, h = 0;
  // The size is read anew for each event, so a resized canvas needs no notice. On 800 by 600, the
  // point (200, 150) becomes (0.25, 0.75), and (900, 700) is clamped to (1, 0). The max with 1.0
  // keeps an element of no size from dividing by zero.
  emscripten_get_element_css_size(target_.c_str(), &w, &h);
  // The page counts CSS pixels from the top-left; the game from the bottom-left, normalised.
  InputEvent ev;
  ev.kind = kind;
  ev.finger = finger;
  ev.position = {static_cast<float>(std::clamp(x / std::max(w, 1.0), 0.0, 1.0)),
                 static_cast<float>(1.0 - std::clamp(y / std::max(h, 1.0), 0.0, 1.0))};
  input_->Push(ev);
}

void HtmlInput::TouchStart(long id, double x, double y) {
  // Identifiers can be 0, so only negative values mean "none". A third finger is ignored, and a
  // second is not promoted when the first lifts: it stays finger 1, and the next new touch becomes
  // the primary.
  if (finger_ < 0) {
    finger_ = id;
    Pointer(InputEvent::Kind::PointerDown, x, y);
  } else if (second_ < 0) {  // one finger plays; a second one taps the interface
    second_ = id;
    Pointer(InputEvent::Kind::PointerDown, x, y, 1);
  }
}

void HtmlInput::TouchMove(long id, double x, double y) {
  // The second finger is not released at the edge; Pointer clamps its position instead.
  if (second_ >= 0 && id == second_) return Pointer(InputEvent::Kind::PointerMove, x, y, 1);
  if (finger_ < 0 || id != finger_) return;
  if (!Inside(x, y)) {  // sliding off the canvas lets go, like lifting the finger
    // This clears finger_, so later moves of the same touch are ignored even if it slides back,
    // and its real end pushes no second PointerUp.
    TouchEnd(id, x, y, true);
    return;
  }
  Pointer(InputEvent::Kind::PointerMove, x, y);
}

void HtmlInput::TouchEnd(long id, double x, double y, bool /*cancelled*/) {
  if (second_ >= 0 && id == second_) {
    second_ = -1;
    return Pointer(InputEvent::Kind::PointerUp, x, y, 1);
  }
  // Ends of touches that are not held, such as a third finger or one already released at the edge,
  // stop here.
  if (finger_ < 0 || id != finger_) return;
  finger_ = -1;
  Pointer(InputEvent::Kind::PointerUp, x, y);
}

void HtmlInput::MouseButton(bool down, double x, double y) {
  // Drops a change that changes nothing, such as the button coming up over the canvas after
  // MouseLeave has already released it.
  if (down == mouseDown_) return;
  mouseDown_ = down;
  Pointer(down ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp, x, y);
}

// Moves are pushed with the button up as well, so hovering is reported.
void HtmlInput::MouseMove(double x, double y) { Pointer(InputEvent::Kind::PointerMove, x, y); }

void HtmlInput::MouseLeave(double x, double y) {
  // A button let go outside the element sends no mouseup here, so without this the pointer would
  // stay down.
  if (mouseDown_) MouseButton(false, x, y);
}

bool HtmlInput::Key(bool down, const std::string& code, bool repeat) {
  KeyCode k = KeyFromDomCode(code);
  if (k == KeyCode::None || !input_) return false;
  // An auto-repeat is claimed but not pushed: the browser still skips its default action, and the
  // game sees one KeyDown per press.
  if (repeat) return true;
  InputEvent ev;
  ev.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
  ev.key = k;
  input_->Push(ev);
  return true;
}

}  // namespace stomp
