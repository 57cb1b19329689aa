// Input as game code reads it: the primary pointer (mouse button 0 or the first touch),
// a second finger (it only taps the interface: a pause press while the first finger holds),
// touches, keys that went down or up this frame. Sampled once at the start of each frame
// from the active source: the window's SDL events or a scripted list (tests, replays).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Module.h"

namespace stomp {

enum class KeyCode {
  None,
  Space,
  Return,
  Escape,
  Backspace,
  Tab,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  F1,
};
KeyCode KeyFromName(const std::string& name);  // None when unknown
const char* KeyName(KeyCode k);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;  // pixels, origin bottom-left
  TouchPhase phase = TouchPhase::Began;
};

// One raw event from a source, applied at the start of the frame it belongs to.
struct InputEvent {
  enum class Kind { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp } kind = Kind::PointerMove;
  Vector2 position;  // normalised 0..1 of the screen, origin bottom-left
  KeyCode key = KeyCode::None;
  int finger = 0;  // pointer events: 0 the playing pointer, 1 a second finger
};

class InputModule : public EngineModule {
 public:
  explicit InputModule(Engine& e);
  int order() const override { return -100; }
  void BeginFrame() override;

  // Events for the coming frame (the window pushes SDL events here; scripts push theirs).
  void Push(const InputEvent& e) { pending_.push_back(e); }
  // Scripted events by frame number: applied when that frame begins.
  void Schedule(long long frame, const InputEvent& e) { scheduled_.push_back({frame, e}); }
  void SetScreenSize(int w, int h) { screenW_ = w, screenH_ = h; }
  // Sees every event before the game does (a tool drawn over the game takes its own
  // keys and clicks); an event it returns true for is not applied.
  void SetFilter(std::function<bool(const InputEvent&)> filter) { filter_ = std::move(filter); }
  int screenWidth() const { return screenW_; }
  int screenHeight() const { return screenH_; }

  bool pointerHeld() const { return held_; }
  bool pointerDown() const { return down_; }
  bool pointerUp() const { return up_; }
  Vector2 pointerPosition() const { return pos_; }  // pixels, bottom-left origin
  // The second finger: never the game's pointer (the giant ignores it); the interface takes
  // its presses and releases as it does the primary pointer's.
  bool secondHeld() const { return secondHeld_; }
  bool secondDown() const { return secondDown_; }
  bool secondUp() const { return secondUp_; }
  Vector2 secondPosition() const { return secondPos_; }
  bool Key(KeyCode k) const;
  bool KeyDown(KeyCode k) const;
  bool KeyUp(KeyCode k) const;
  const std::vector<Touch>& touches() const { return touches_; }

  // Recording: from StartRecording on, every event applied is kept with the frame it was
  // applied in, so a run's input can be written out and scheduled again frame for frame.
  struct Applied {
    long long frame;
    InputEvent e;
  };
  void StartRecording() { recording_ = true; }
  const std::vector<Applied>& recorded() const { return recorded_; }

 private:
  struct Scheduled {
    long long frame;
    InputEvent e;
  };
  void Apply(const InputEvent& e);
  void ApplySecond(const InputEvent& e, Vector2 px);
  void SetTouch(int finger, Vector2 px, TouchPhase phase);
  std::vector<InputEvent> pending_;
  std::vector<Scheduled> scheduled_;
  std::vector<Applied> recorded_;
  bool recording_ = false;
  std::function<bool(const InputEvent&)> filter_;
  std::vector<KeyCode> keys_, keysDown_, keysUp_;
  std::vector<Touch> touches_;
  bool held_ = false, down_ = false, up_ = false;
  Vector2 pos_;
  bool secondHeld_ = false, secondDown_ = false, secondUp_ = false;
  Vector2 secondPos_;
  int screenW_ = 1080, screenH_ = 1920;
};

// Static access on the current engine, as game code uses it.
class Input {
 public:
  static bool GetMouseButton(int button);      // held (button 0: the primary pointer)
  static bool GetMouseButtonDown(int button);  // went down this frame
  static bool GetMouseButtonUp(int button);
  static Vector2 mousePosition();
  static bool GetKey(KeyCode k);
  static bool GetKeyDown(KeyCode k);
  static bool GetKeyUp(KeyCode k);
  static int touchCount();
  static Touch GetTouch(int i);
};

}  // namespace stomp
