// TweenOutlineWidth: moves the width of its object's outline component (fetched on first use
// and again while absent), enabling the outline when a move starts (`enableWhenIn`) and
// disabling it when a move out completes (`disableWhenOut`). Its moves apply no delay and
// run at the library's default update (game time). Without an outline it changes only
// curValue.
#pragma once

#include "kit/tween/TweenComponent.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class Outline;

class TweenOutlineWidth : public InOutTween<float> {
 public:
  bool enableWhenIn = true;
  bool disableWhenOut = true;

  TweenOutlineWidth();
  static void Reflect(TypeBuilder<TweenOutlineWidth>& r);

 protected:
  void Apply(float v) override;
  void OnMoveStart() override;
  void OnOutExtra() override;

 private:
  Outline* Target();
  Ref<Outline> outline;
  float originValue = 0;
  bool originValueSetted = false;
};

}  // namespace stomp
