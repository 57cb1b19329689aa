/*
 * Adapts the shared axis tween to local scale. The constructor passes AxisTween the rules for
 * waking, activation and completion and then sets the defaults for scale. The overrides connect
 * the base to the transform, and Reflect names the inherited members for data. Its rules and
 * fields go further than those of TweenRotation, with chaining, destroying and deactivating.
 */
#include "kit/tween/TweenScale.h"

#include "kit/tween/TweenReflect.h"
#include "platform/scene/Transform.h"

namespace stomp {

namespace {
// Callbacks stands ahead of Destroy and Deactivate in the out list; keep that order, so that the
// handlers come before the object is removed or switched off. externalTime is not named here and
// so keeps its default.
const TweenRules kScaleRules{
    .activation = TweenActivation::InAfterKill,
    .startOnAwake = true,
    .inSteps = {TweenStep::Callbacks, TweenStep::Chain, TweenStep::End},
    .outSteps = {TweenStep::Callbacks, TweenStep::Destroy, TweenStep::Deactivate, TweenStep::End},
};
}  // namespace

// These run after the AxisTween constructor and replace its defaults. Since valueIn and valueOut
// both have 0 for z, the default move differs only in x and y.
TweenScale::TweenScale() : AxisTween(kScaleRules) {
  valueIn = {1, 1, 0};  // as stored data has it: the z part is 0
  valueOut = {0, 0, 0};
  timeIn = timeOut = 0;
  // Together with startOnAwake, this makes a tween with untouched data wake on its out side.
  startState = false;
}

Vector3 TweenScale::ReadPlacement() { return transform()->localScale(); }
void TweenScale::WritePlacement(Vector3 p) { transform()->SetLocalScale(p); }

STOMP_REGISTER(TweenScale);
void TweenScale::Reflect(TypeBuilder<TweenScale>& r) {
  r.Field("valueIn", &TweenScale::valueIn);
  r.Field("valueOut", &TweenScale::valueOut);
  r.Field("timeIn", &TweenScale::timeIn);
  r.Field("timeOut", &TweenScale::timeOut);
  r.Field("easeIn", &TweenScale::easeIn);
  r.Field("easeOut", &TweenScale::easeOut);
  r.Field("delayIn", &TweenScale::delayIn);
  r.Field("delayOut", &TweenScale::delayOut);
  r.Field("startState", &TweenScale::startState);
  r.Field("x", &TweenScale::x);
  r.Field("y", &TweenScale::y);
  r.Field("z", &TweenScale::z);
  r.Field("relative", &TweenScale::relative);
  r.Field("activeWhenIn", &TweenScale::activeWhenIn);
  r.Field("disactiveWhenOut", &TweenScale::disactiveWhenOut);
  r.Field("destroyWhenOut", &TweenScale::destroyWhenOut);
  r.Field("ignoreTimeScale", &TweenScale::ignoreTimeScale);
  r.Field("triggerOutWhenInComplete", &TweenScale::triggerOutWhenInComplete);
  r.Field("onInComplete", &TweenScale::onInComplete);
  r.Field("onOutComplete", &TweenScale::onOutComplete);
  r.Field("state", &TweenScale::state);
  r.State("originScale", &TweenScale::origin);
  r.State("originScaleSetted", &TweenScale::originSetted);
  r.State("curValue", &TweenScale::curValue);
  ReflectTweenOps(r);
}

}  // namespace stomp
