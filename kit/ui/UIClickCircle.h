// UIClickCircle: a circle whose appearance (its alpha and scale tweens, as the designer set
// them) replays from the start on every Show().
#pragma once

#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class TweenAlpha;
class TweenScale;

class UIClickCircle : public Component {
 public:
  Ref<TweenAlpha> tweenAlpha;
  Ref<TweenScale> tweenScale;

  void Show();

  static void Reflect(TypeBuilder<UIClickCircle>& r);
};

}  // namespace stomp
