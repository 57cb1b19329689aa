/*
 * Translates SDL events into InputEvents and pushes them to the InputModule, with positions
 * normalised from the bottom-left. For touches it remembers which SDL finger holds the primary
 * slot and which the second, so that motions and releases reach the right pointer. These slots
 * live between calls, so one SdlInput has to see the whole event stream in order.
 */
#include "platform/input/SdlInput.h"

#include <SDL2/SDL_touch.h>

namespace stomp {

KeyCode SdlInput::KeyFromSdl(SDL_Keycode k) {
  // The offset works because KeyCode lists A to Z and Alpha0 to Alpha9 without gaps, in SDL's
  // order: SDLK_c is 2 past SDLK_a and gives KeyCode::C. Reordering the enum would break both
  // ranges.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  switch (k) {
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_F1:
      return KeyCode::F1;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    default:
      return KeyCode::None;
  }
}

bool SdlInput::Feed(const SDL_Event& e, InputModule& input, int w, int h) {
  using K = InputEvent::Kind;
  auto mouse = [&](K kind, int x, int y) {
    // SDL counts pixels from the top-left; the game from the bottom-left, normalised.
    InputEvent ev;
    ev.kind = kind;
    // The half pixel aims at the pixel's centre: in a 100 by 100 window, pixel (0, 0) becomes
    // (0.005, 0.995). The max keeps a zero-sized window from dividing by zero.
    ev.position = {(static_cast<float>(x) + 0.5f) / static_cast<float>(std::max(w, 1)),
                   1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(std::max(h, 1))};
    input.Push(ev);
    return true;
  };
  auto finger = [&](K kind, const SDL_TouchFingerEvent& f, int which = 0) {
    InputEvent ev;
    ev.kind = kind;
    // SDL already gives finger positions as fractions of the window, so y is flipped and w and h
    // play no part.
    ev.position = {f.x, 1.0f - f.y};
    ev.finger = which;
    input.Push(ev);
    return true;
  };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      return mouse(e.type == SDL_MOUSEBUTTONDOWN ? K::PointerDown : K::PointerUp, e.button.x, e.button.y);
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      return mouse(K::PointerMove, e.motion.x, e.motion.y);
    case SDL_FINGERDOWN:
      // The second finger is not promoted when the first lifts. It keeps its own slot, and the
      // next finger to land becomes the primary one.
      if (!fingerDown_) {
        fingerDown_ = true, primaryFinger_ = e.tfinger.fingerId;
        return finger(K::PointerDown, e.tfinger);
      }
      if (secondDown_) return false;  // a third finger is ignored
      secondDown_ = true, secondFinger_ = e.tfinger.fingerId;
      return finger(K::PointerDown, e.tfinger, 1);
    case SDL_FINGERMOTION:
      if (fingerDown_ && e.tfinger.fingerId == primaryFinger_) return finger(K::PointerMove, e.tfinger);
      if (secondDown_ && e.tfinger.fingerId == secondFinger_) return finger(K::PointerMove, e.tfinger, 1);
      return false;
    case SDL_FINGERUP:
      if (fingerDown_ && e.tfinger.fingerId == primaryFinger_) {
        fingerDown_ = false;
        return finger(K::PointerUp, e.tfinger);
      }
      if (secondDown_ && e.tfinger.fingerId == secondFinger_) {
        secondDown_ = false;
        return finger(K::PointerUp, e.tfinger, 1);
      }
      return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is dropped here, so a held key is pushed once.
      if (e.key.repeat) return false;
      KeyCode k = KeyFromSdl(e.key.keysym.sym);
      if (k == KeyCode::None) return false;
      InputEvent ev;
      ev.kind = e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
      ev.key = k;
      input.Push(ev);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace stomp
