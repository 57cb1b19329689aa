// TweenPosition: moves its object's local position, or, when the object has a layout
// rectangle, its anchored position (x and y; z plays no part). A State write before the
// component starts keeps that move's side (the start side is then not applied).
#pragma once

#include "kit/tween/AxisTween.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class RectTransform;

class TweenPosition : public AxisTween {
 public:
  TweenPosition();
  static void Reflect(TypeBuilder<TweenPosition>& r);

 protected:
  Vector3 ReadPlacement() override;
  void WritePlacement(Vector3 p) override;

 private:
  RectTransform* Rect();
  Ref<RectTransform> rectTransform;
};

}  // namespace stomp
