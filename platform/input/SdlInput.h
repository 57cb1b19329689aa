// SdlInput: the window's input source. Turns SDL mouse, touch and keyboard events into the
// input module's events: the primary pointer is mouse button 0 or the first finger down
// (touches also make SDL mouse events; those are ignored so a tap counts once); a second
// finger down while the first holds is the interface's second finger (finger 1).
#pragma once

#include <SDL2/SDL_events.h>

#include "platform/input/Input.h"

namespace stomp {

class SdlInput {
 public:
  // Pushes what `e` means for the game into `input`; false when the event is not input.
  // `w`, `h`: the window size in SDL's event coordinates.
  bool Feed(const SDL_Event& e, InputModule& input, int w, int h);
  static KeyCode KeyFromSdl(SDL_Keycode k);

 private:
  SDL_FingerID primaryFinger_ = -1, secondFinger_ = -1;
  bool fingerDown_ = false, secondDown_ = false;
};

}  // namespace stomp
