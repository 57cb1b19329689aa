/*
 * Reads and writes an object's placement for the axis tween base, in one of two coordinate
 * systems. Rect makes the choice: ReadPlacement and WritePlacement both ask it first, so a value
 * goes back to the system it came from as long as the lookup gives the same answer. By default the
 * component starts on the out side with zero durations.
 */
#include "kit/tween/TweenPosition.h"

#include "kit/tween/TweenReflect.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"

namespace stomp {

namespace {
// The in callbacks come before Chain, so they run before the chained move out sets state to false.
// The out callbacks run before this list destroys or deactivates the object.
const TweenRules kPositionRules{
    .activation = TweenActivation::BeforeKill,
    .writeSuppressesStart = true,
    .externalTime = true,
    .inSteps = {TweenStep::SetState, TweenStep::Callbacks, TweenStep::Chain, TweenStep::End},
    .outSteps = {TweenStep::SetState, TweenStep::Callbacks, TweenStep::Destroy, TweenStep::Deactivate, TweenStep::End},
};
}  // namespace

TweenPosition::TweenPosition() : AxisTween(kPositionRules) {
  timeIn = timeOut = 0;
  startState = false;
}

// Only a found rectangle is kept, so an object without one repeats the lookup on each read and
// write.
RectTransform* TweenPosition::Rect() {
  if (!rectTransform) rectTransform = GetComponent<RectTransform>();
  return rectTransform.get();
}

Vector3 TweenPosition::ReadPlacement() {
  if (RectTransform* rt = Rect()) return {rt->anchoredPosition.x, rt->anchoredPosition.y, 0};
  return transform()->localPosition();
}

void TweenPosition::WritePlacement(Vector3 p) {
  // The rectangle takes two coordinates: for (10, 20, 5) it gets 10 and 20, and the 5 is dropped.
  // ReadPlacement gives 0 for z in the same case.
  if (RectTransform* rt = Rect())
    rt->SetAnchoredPosition({p.x, p.y});
  else
    transform()->SetLocalPosition(p);
}

STOMP_REGISTER(TweenPosition);
void TweenPosition::Reflect(TypeBuilder<TweenPosition>& r) {
  r.Field("valueIn", &TweenPosition::valueIn);
  r.Field("valueOut", &TweenPosition::valueOut);
  r.Field("timeIn", &TweenPosition::timeIn);
  r.Field("timeOut", &TweenPosition::timeOut);
  r.Field("easeIn", &TweenPosition::easeIn);
  r.Field("easeOut", &TweenPosition::easeOut);
  r.Field("delayIn", &TweenPosition::delayIn);
  r.Field("delayOut", &TweenPosition::delayOut);
  r.Field("startState", &TweenPosition::startState);
  r.Field("activeWhenIn", &TweenPosition::activeWhenIn);
  r.Field("disactiveWhenOut", &TweenPosition::disactiveWhenOut);
  r.Field("destroyWhenOut", &TweenPosition::destroyWhenOut);
  r.Field("x", &TweenPosition::x);
  r.Field("y", &TweenPosition::y);
  r.Field("z", &TweenPosition::z);
  r.Field("relative", &TweenPosition::relative);
  r.Field("ignoreTimeScale", &TweenPosition::ignoreTimeScale);
  r.Field("triggerOutWhenInComplete", &TweenPosition::triggerOutWhenInComplete);
  r.Field("onInComplete", &TweenPosition::onInComplete);
  r.Field("onOutComplete", &TweenPosition::onOutComplete);
  r.Field("externalTimeIn", &TweenPosition::externalTimeIn);
  r.Field("externalTimeOut", &TweenPosition::externalTimeOut);
  r.Field("state", &TweenPosition::state);
  // Registered as originPos while the inherited member is called origin, so renaming one does not
  // rename the other.
  r.State("originPos", &TweenPosition::origin);
  r.State("originPosSetted", &TweenPosition::originSetted);
  r.State("rectTransform", &TweenPosition::rectTransform);
  r.State("curValue", &TweenPosition::curValue);
  r.State("ignoreStartState", &TweenPosition::ignoreStartState);
  ReflectTweenOps(r);
}

}  // namespace stomp
