// TweenRotation: turns its object through its local Euler angles (degrees); each angle moves
// on its own, so 0 to 360 on one axis is a full turn. Completion runs only the callbacks:
// `state` stays as the move's start set it.
#pragma once

#include "kit/tween/AxisTween.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class TweenRotation : public AxisTween {
 public:
  TweenRotation();
  static void Reflect(TypeBuilder<TweenRotation>& r);

 protected:
  Vector3 ReadPlacement() override;
  void WritePlacement(Vector3 p) override;
};

}  // namespace stomp
