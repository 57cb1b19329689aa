/*
 * Turns queued input events into the state that game code polls during one frame. BeginFrame
 * clears the one-frame flags, moves due scheduled events behind the pushed ones, then takes each
 * event through the filter, the recorder and Apply, which updates pointers, touches and keys. What
 * is held (held_, secondHeld_, keys_) carries over between frames, while the down and up state
 * lasts until the next BeginFrame. The static Input functions read all this from the current
 * engine's module and answer false, zero or a default value without one.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Time.h"
#include "platform/scene/Engine.h"

namespace stomp {

namespace {
struct KeyNameEntry {
  KeyCode key;
  const char* name;
};
constexpr KeyNameEntry kKeys[] = {
    {KeyCode::Space, "Space"},
    {KeyCode::Return, "Return"},
    {KeyCode::Escape, "Escape"},
    {KeyCode::Backspace, "Backspace"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::UpArrow, "UpArrow"},
    {KeyCode::DownArrow, "DownArrow"},
    {KeyCode::LeftArrow, "LeftArrow"},
    {KeyCode::RightArrow, "RightArrow"},
    {KeyCode::A, "A"},
    {KeyCode::B, "B"},
    {KeyCode::C, "C"},
    {KeyCode::D, "D"},
    {KeyCode::E, "E"},
    {KeyCode::F, "F"},
    {KeyCode::G, "G"},
    {KeyCode::H, "H"},
    {KeyCode::I, "I"},
    {KeyCode::J, "J"},
    {KeyCode::K, "K"},
    {KeyCode::L, "L"},
    {KeyCode::M, "M"},
    {KeyCode::N, "N"},
    {KeyCode::O, "O"},
    {KeyCode::P, "P"},
    {KeyCode::Q, "Q"},
    {KeyCode::R, "R"},
    {KeyCode::S, "S"},
    {KeyCode::T, "T"},
    {KeyCode::U, "U"},
    {KeyCode::V, "V"},
    {KeyCode::W, "W"},
    {KeyCode::X, "X"},
    {KeyCode::Y, "Y"},
    {KeyCode::Z, "Z"},
    {KeyCode::Alpha0, "Alpha0"},
    {KeyCode::Alpha1, "Alpha1"},
    {KeyCode::Alpha2, "Alpha2"},
    {KeyCode::Alpha3, "Alpha3"},
    {KeyCode::Alpha4, "Alpha4"},
    {KeyCode::Alpha5, "Alpha5"},
    {KeyCode::Alpha6, "Alpha6"},
    {KeyCode::Alpha7, "Alpha7"},
    {KeyCode::Alpha8, "Alpha8"},
    {KeyCode::Alpha9, "Alpha9"},
    {KeyCode::F1, "F1"},
};

bool Has(const std::vector<KeyCode>& v, KeyCode k) { return std::find(v.begin(), v.end(), k) != v.end(); }

InputModule* Current() {
  Engine* e = Engine::CurrentOrNull();
  return e ? &e->GetModule<InputModule>() : nullptr;
}
}  // namespace

// The match is exact and case-sensitive, so "space" gives None. The string "None" is not in the
// table either and ends in the same result.
KeyCode KeyFromName(const std::string& name) {
  for (const auto& k : kKeys)
    if (name == k.name) return k.key;
  return KeyCode::None;
}

const char* KeyName(KeyCode key) {
  for (const auto& k : kKeys)
    if (key == k.key) return k.name;
  return "None";
}

InputModule::InputModule(Engine& e) : EngineModule(e) {}

void InputModule::BeginFrame() {
  down_ = up_ = false;
  secondDown_ = secondUp_ = false;
  keysDown_.clear();
  keysUp_.clear();
  // An ended touch stays in the list for the frame it ended in and is dropped here. This must come
  // before the reset to Stationary, which would hide the Ended phase and keep the touch forever.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (auto& t : touches_) t.phase = TouchPhase::Stationary;
  long long frame = Time::frameCount();
  for (auto it = scheduled_.begin(); it != scheduled_.end();) {
    // Overdue events are taken too, not lost. At frame 10, entries for frames 10 and 5 both move
    // to pending_, in the order they were scheduled rather than by frame number.
    if (it->frame <= frame) {
      pending_.push_back(it->e);
      it = scheduled_.erase(it);
    } else {
      ++it;
    }
  }
  std::vector<InputEvent> events;
  // The swap leaves pending_ empty before the loop, so an event pushed from inside the filter
  // waits for the next frame and does not disturb the iteration.
  events.swap(pending_);
  for (const auto& e : events) {
    if (filter_ && filter_(e)) continue;  // taken by a tool over the game: not the game's input
    if (recording_) recorded_.push_back({frame, e});
    Apply(e);
  }
}

// A move for a finger with no entry adds nothing, so a mouse hovering with no button pressed makes
// no touch.
void InputModule::SetTouch(int finger, Vector2 px, TouchPhase phase) {
  for (auto& t : touches_)
    if (t.fingerId == finger) {
      t.position = px;
      // A touch that began this frame stays Began through moves of the same frame.
      if (phase != TouchPhase::Moved || t.phase == TouchPhase::Stationary) t.phase = phase;
      return;
    }
  if (phase == TouchPhase::Began) touches_.push_back({finger, px, phase});
}

void InputModule::Apply(const InputEvent& e) {
  using K = InputEvent::Kind;
  // Pixels come from the screen size at the time of applying: (0.5, 0.5) on the default 1080 by
  // 1920 becomes (540, 960).
  Vector2 px{e.position.x * static_cast<float>(screenW_), e.position.y * static_cast<float>(screenH_)};
  const bool pointerEvent = e.kind == K::PointerDown || e.kind == K::PointerUp || e.kind == K::PointerMove;
  if (pointerEvent && e.finger != 0) return ApplySecond(e, px);
  switch (e.kind) {
    case K::PointerDown:
      pos_ = px;
      if (!held_) down_ = true;
      held_ = true;
      // Dropping the old entry first keeps one touch per finger when a release and a new press
      // fall in the same frame. Inserting at the front makes the primary finger index 0 for
      // GetTouch.
      std::erase_if(touches_, [](const Touch& t) { return t.fingerId == 0; });
      touches_.insert(touches_.begin(), {0, px, TouchPhase::Began});
      break;
    case K::PointerUp:
      // A press and release within one frame leave both down_ and up_ true with held_ false, so a
      // quick tap is still seen. pos_ keeps the last press or move position.
      if (held_) up_ = true;
      held_ = false;
      for (auto& t : touches_)
        if (t.fingerId == 0) t.phase = TouchPhase::Ended;
      break;
    case K::PointerMove:
      pos_ = px;
      SetTouch(0, px, TouchPhase::Moved);
      break;
    case K::KeyDown:
      // A repeated down for a key already held is ignored, so GetKeyDown reports a long press
      // once.
      if (!Has(keys_, e.key)) {
        keys_.push_back(e.key);
        keysDown_.push_back(e.key);
      }
      break;
    case K::KeyUp:
      if (Has(keys_, e.key)) {
        std::erase(keys_, e.key);
        keysUp_.push_back(e.key);
      }
      break;
  }
}

// Follows the primary pointer's steps on separate fields, so a second finger leaves held_, down_
// and pos_ alone. It does appear in touches_, behind finger 0.
void InputModule::ApplySecond(const InputEvent& e, Vector2 px) {
  using K = InputEvent::Kind;
  if (e.kind == K::PointerDown) {
    if (!secondHeld_) secondDown_ = true;
    secondHeld_ = true;
    secondPos_ = px;
    std::erase_if(touches_, [](const Touch& t) { return t.fingerId == 1; });
    touches_.push_back({1, px, TouchPhase::Began});
  } else if (e.kind == K::PointerUp) {
    if (secondHeld_) secondUp_ = true;
    secondHeld_ = false;
    for (auto& t : touches_)
      if (t.fingerId == 1) t.phase = TouchPhase::Ended;
  } else {
    secondPos_ = px;
    SetTouch(1, px, TouchPhase::Moved);
  }
}

bool InputModule::Key(KeyCode k) const { return Has(keys_, k); }
bool InputModule::KeyDown(KeyCode k) const { return Has(keysDown_, k); }
bool InputModule::KeyUp(KeyCode k) const { return Has(keysUp_, k); }

bool Input::GetMouseButton(int b) { return b == 0 && Current() && Current()->pointerHeld(); }
bool Input::GetMouseButtonDown(int b) { return b == 0 && Current() && Current()->pointerDown(); }
bool Input::GetMouseButtonUp(int b) { return b == 0 && Current() && Current()->pointerUp(); }
Vector2 Input::mousePosition() { return Current() ? Current()->pointerPosition() : Vector2{}; }
bool Input::GetKey(KeyCode k) { return Current() && Current()->Key(k); }
bool Input::GetKeyDown(KeyCode k) { return Current() && Current()->KeyDown(k); }
bool Input::GetKeyUp(KeyCode k) { return Current() && Current()->KeyUp(k); }
int Input::touchCount() { return Current() ? static_cast<int>(Current()->touches().size()) : 0; }
Touch Input::GetTouch(int i) {
  auto* m = Current();
  // The default Touch returned here has finger 0 and phase Began, so callers need touchCount to
  // tell it from a real one.
  if (!m || i < 0 || i >= static_cast<int>(m->touches().size())) return {};
  return m->touches()[static_cast<size_t>(i)];
}

}  // namespace stomp
