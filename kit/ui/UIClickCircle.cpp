/*
 * Replays the circle's tweens on demand; either one may be missing.
 */
#include "kit/ui/UIClickCircle.h"

#include "kit/tween/TweenAlpha.h"
#include "kit/tween/TweenScale.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(UIClickCircle);

void UIClickCircle::Reflect(TypeBuilder<UIClickCircle>& r) {
  r.Field("tweenAlpha", &UIClickCircle::tweenAlpha);
  r.Field("tweenScale", &UIClickCircle::tweenScale);
  r.Op("Show", &UIClickCircle::Show);
}

void UIClickCircle::Show() {
  if (tweenAlpha) {
    // Puts the tween back on its out side first, so that a repeated Show starts over instead of
    // continuing from where the last one stood.
    tweenAlpha->ForceSetState(false);
    tweenAlpha->In();
  }
  if (tweenScale) {
    tweenScale->ForceSetState(false);
    tweenScale->In();
  }
}

}  // namespace stomp
