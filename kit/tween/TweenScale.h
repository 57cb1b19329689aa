// TweenScale: resizes its object's local scale. Its in value defaults to (1, 1, 0) as stored
// data expects; the start side is applied at wake; completion does not write `state`.
#pragma once

#include "kit/tween/AxisTween.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class TweenScale : public AxisTween {
 public:
  TweenScale();
  static void Reflect(TypeBuilder<TweenScale>& r);

 protected:
  Vector3 ReadPlacement() override;
  void WritePlacement(Vector3 p) override;
};

}  // namespace stomp
