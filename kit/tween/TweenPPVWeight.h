// TweenPPVWeight: moves the weight (0..1) of its object's screen-effect volume (taken at
// wake), optionally relative to or multiplying the weight at the first apply. Its moves
// apply no delay.
#pragma once

#include "kit/tween/ScalarTween.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class Volume;

class TweenPPVWeight : public ScalarTween {
 public:
  TweenPPVWeight();
  static void Reflect(TypeBuilder<TweenPPVWeight>& r);

 protected:
  void FetchTargets() override;
  bool HasTarget() const override { return static_cast<bool>(postProcessVolume); }
  float ReadTarget() const override;
  void WriteTarget(float v) override;

 private:
  Ref<Volume> postProcessVolume;
};

}  // namespace stomp
