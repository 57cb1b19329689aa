// The tweening library: a motion moves a value (float, Color, Vector3 or Vector4) from the
// value its getter returns to an end value over a duration, calling its setter on every
// update and finally with exactly the end value, then its completion callback once.
//
//   Tween t = Tweening::To([this] { return cur; }, [this](float v) { Apply(v); }, 1.0f, 0.5f)
//                 .SetEase(Ease::OutCubic).SetDelay(0.2f).SetUpdate(true)
//                 .OnComplete([this] { Done(); }).SetLink(this);
//
// Contract:
// - A motion starts by itself. It begins counting with the frame after the one it was made
//   in, so a motion of d seconds ends d seconds after the call. During its delay it calls
//   nothing; when the delay has passed it reads its start value from the getter once.
// - Game time by default; SetUpdate(true) runs it in real time (it goes on at time scale 0).
// - Kill(): no further getter, setter or completion call. Killing a motion that has ended
//   does nothing. SetLink(c): the motion is killed, silently, once component c is destroyed;
//   use it whenever the setter or callback touches a component.
// - Tween is a handle: copying it is cheap, and it stays safe (inactive) after the motion
//   ended, after its slot was reused and after the engine went away.
// - A motion may move a value instead of calling a getter and a setter: To(&value, end, d)
//   reads it at the start and writes it on every update, and To(&current, apply, obj, end,
//   d) reads `current` and hands each value to apply(obj, v). Such a motion costs a few
//   nanoseconds an update (no callable, one check that it is alive, one of its link).
// - Motions live in a pool: after warm-up a motion costs no allocation, provided its
//   callables are small (a lambda capturing up to two pointers is stored in place).
// - Updated once per frame by TweenModule in the late-update slot; setters and callbacks
//   run on the main thread during that update. Motions made in a callback wait a frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Math.h"
#include "platform/tween/Ease.h"

namespace stomp {

class Component;
class TweenCore;

// The library's curve when SetEase is never called.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

class Tween {
 public:
  Tween() = default;

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  Tween& SetUpdate(bool ignoreTimeScale);
  Tween& OnComplete(std::function<void()> fn);
  Tween& SetLink(Component* owner);

  void Kill();
  // Made and neither completed nor killed (also while waiting out its delay).
  bool IsActive() const;
  // Active and past its delay: changing the value.
  bool IsPlaying() const;
  explicit operator bool() const { return IsActive(); }

  // Same motion (two empty handles are equal).
  bool operator==(const Tween& o) const;

 private:
  friend class TweenCore;
  std::weak_ptr<TweenCore> core_;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
  uint8_t kind_ = 0;
};

// Motions on the current engine's TweenModule.
namespace Tweening {
Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration);
Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue, float duration);
Tween To(std::function<Vector4()> getter, std::function<void(Vector4)> setter, Vector4 endValue, float duration);
// T is float, Color, Vector3 or Vector4.
template <class T>
Tween To(T* value, T endValue, float duration);
template <class T>
Tween To(T* current, void (*apply)(void* obj, T v), void* obj, T endValue, float duration);
// Motions that are active on the current engine.
int ActiveCount();
void KillAll();
}  // namespace Tweening

}  // namespace stomp
