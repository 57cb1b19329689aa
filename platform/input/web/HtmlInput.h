// HtmlInput: the browser's input source. Turns the page's touch, mouse and keyboard events
// on the canvas into the input module's events, as SdlInput does for a window: the primary
// pointer is the left mouse button or the first finger down; a finger that leaves the canvas
// or a cancelled touch releases it, as lifting the finger would. Every touch, click or key
// also counts as the user gesture browsers want before they let a page make sound.
#pragma once

#include <string>

#include "platform/input/Input.h"

namespace stomp {

class HtmlInput {
 public:
  HtmlInput() = default;
  HtmlInput(const HtmlInput&) = delete;
  HtmlInput& operator=(const HtmlInput&) = delete;
  ~HtmlInput();
  // Listens on the element named by the CSS selector `target` (keys on the whole page).
  // The events go to `input` until this object is destroyed.
  bool Attach(InputModule& input, const std::string& target = "#canvas");

  // Maps a DOM KeyboardEvent.code ("KeyA", "Digit1", "Space", ...) to a key; None if unused.
  static KeyCode KeyFromDomCode(const std::string& code);

  // Event handling, public for the page's callbacks: positions in CSS pixels of the target.
  void Pointer(InputEvent::Kind kind, double x, double y, int finger = 0);
  void TouchStart(long id, double x, double y);
  void TouchMove(long id, double x, double y);
  void TouchEnd(long id, double x, double y, bool cancelled);
  void MouseButton(bool down, double x, double y);
  void MouseMove(double x, double y);
  void MouseLeave(double x, double y);
  bool Key(bool down, const std::string& code, bool repeat);

 private:
  bool Inside(double x, double y) const;
  InputModule* input_ = nullptr;
  std::string target_;
  long finger_ = -1;  // the primary touch, -1 when none is down
  long second_ = -1;  // a second touch (it taps the interface only), -1 when none
  bool mouseDown_ = false;
};

}  // namespace stomp
