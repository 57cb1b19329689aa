// ScalarTween: the shared part of the tweens that drive one float of another component and
// may treat their values as offsets from (`relative`) or factors of (`multiplier`) the
// target's value at the first apply (the origin, never refreshed). `relative` wins when
// both are set. An absent target changes only curValue.
#pragma once

#include "kit/tween/TweenComponent.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

// The rules shared by the members that move a value of the audio source (pitch, volume).
extern const TweenRules kAudioSourceTweenRules;

class ScalarTween : public InOutTween<float> {
 public:
  bool relative = false;
  bool multiplier = false;

 protected:
  // The fields the three members share, in their declared order around `target`.
  template <class T, class Target>
  static void ReflectShared(TypeBuilder<T>& r, const char* targetName, Ref<Target> T::*target);

  using InOutTween<float>::InOutTween;
  virtual bool HasTarget() const = 0;
  virtual float ReadTarget() const = 0;
  virtual void WriteTarget(float v) = 0;
  void Apply(float v) override;

  float originValue = 0;
  bool originValueSetted = false;
};

}  // namespace stomp
