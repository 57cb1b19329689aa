/*
 * Adapts the shared axis tween to rotation. The constructor hands AxisTween a constant rule table,
 * the two overrides read and write the object's local Euler angles, and Reflect gives the
 * inherited members their data names. Those overrides are the only code here that touches the
 * transform.
 */
#include "kit/tween/TweenRotation.h"

#include "kit/tween/TweenReflect.h"
#include "platform/scene/Transform.h"

namespace stomp {

namespace {
// Neither list has a Chain, Destroy or Deactivate step. Reflect matches this by registering no
// activeWhenIn, disactiveWhenOut, destroyWhenOut or triggerOutWhenInComplete.
const TweenRules kRotationRules{
    .activation = TweenActivation::None,
    .externalTime = true,
    .inSteps = {TweenStep::Callbacks, TweenStep::End},
    .outSteps = {TweenStep::Callbacks, TweenStep::End},
};
}  // namespace

// The times are inherited members, so they cannot stand in the initializer list and are set once
// the base is built.
TweenRotation::TweenRotation() : AxisTween(kRotationRules) { timeIn = timeOut = 0; }

Vector3 TweenRotation::ReadPlacement() { return transform()->localEulerAngles(); }
void TweenRotation::WritePlacement(Vector3 p) { transform()->SetLocalEulerAngles(p); }

STOMP_REGISTER(TweenRotation);
void TweenRotation::Reflect(TypeBuilder<TweenRotation>& r) {
  r.Field("valueIn", &TweenRotation::valueIn);
  r.Field("valueOut", &TweenRotation::valueOut);
  r.Field("timeIn", &TweenRotation::timeIn);
  r.Field("timeOut", &TweenRotation::timeOut);
  r.Field("easeIn", &TweenRotation::easeIn);
  r.Field("easeOut", &TweenRotation::easeOut);
  r.Field("delayIn", &TweenRotation::delayIn);
  r.Field("delayOut", &TweenRotation::delayOut);
  r.Field("startState", &TweenRotation::startState);
  r.Field("x", &TweenRotation::x);
  r.Field("y", &TweenRotation::y);
  r.Field("z", &TweenRotation::z);
  r.Field("relative", &TweenRotation::relative);
  r.Field("ignoreTimeScale", &TweenRotation::ignoreTimeScale);
  r.Field("onInComplete", &TweenRotation::onInComplete);
  r.Field("onOutComplete", &TweenRotation::onOutComplete);
  // Goes with externalTime = true in kRotationRules; TweenScale registers neither source.
  r.Field("externalTimeIn", &TweenRotation::externalTimeIn);
  r.Field("externalTimeOut", &TweenRotation::externalTimeOut);
  r.Field("state", &TweenRotation::state);
  // The member is the generic origin inherited from AxisTween; only the key is specific to
  // rotation.
  r.State("originRot", &TweenRotation::origin);
  r.State("originRotSetted", &TweenRotation::originSetted);
  r.State("curValue", &TweenRotation::curValue);
  ReflectTweenOps(r);
}

}  // namespace stomp
