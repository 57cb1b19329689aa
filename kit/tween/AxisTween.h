// AxisTween: the shared part of the placement tweens (position, rotation, scale): a 3D value
// written only on the chosen axes, optionally as an offset from an origin placement that is
// captured at the first relative apply and never refreshed. Axes left out keep the object's
// current value.
#pragma once

#include "kit/tween/TweenComponent.h"
#include "platform/core/Math.h"

namespace stomp {

class AxisTween : public InOutTween<Vector3> {
 public:
  bool x = true;
  bool y = true;
  bool z = true;
  bool relative = false;

 protected:
  using InOutTween<Vector3>::InOutTween;
  virtual Vector3 ReadPlacement() = 0;
  virtual void WritePlacement(Vector3 p) = 0;
  void Apply(Vector3 v) override;

  Vector3 origin;
  bool originSetted = false;
};

}  // namespace stomp
