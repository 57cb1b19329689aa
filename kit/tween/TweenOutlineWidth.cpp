/*
 * Animates an outline's width and switches the outline on and off around the move. The base calls
 * OnMoveStart before the motion begins, then Apply for each value, and OnOutExtra when a move out
 * completes. All three look the outline up through Target, which may return null.
 */
#include "kit/tween/TweenOutlineWidth.h"

#include "kit/tween/TweenReflect.h"
#include "platform/render/Outline.h"

namespace stomp {

namespace {
// Chain comes before Callbacks: with triggerOutWhenInComplete set, a finished move in first calls
// Out, which sets state to false and starts the move back, and only then does onInComplete run,
// with state already false. The out list has no Destroy step, so destroyWhenOut has no effect.
const TweenRules kTweenOutlineWidthRules{
    .activation = TweenActivation::BeforeKill,
    .writeSuppressesStart = true,
    .externalTime = true,
    .applyDelay = false,
    .timeScaleOption = false,
    .inSteps = {TweenStep::SetState, TweenStep::Chain, TweenStep::Callbacks, TweenStep::End},
    .outSteps = {TweenStep::SetState, TweenStep::Callbacks, TweenStep::Extra, TweenStep::Deactivate, TweenStep::End},
};
}  // namespace

TweenOutlineWidth::TweenOutlineWidth() : InOutTween<float>(kTweenOutlineWidthRules) {
  valueIn = 1;
  valueOut = 0;
  timeIn = timeOut = 0;
  startState = false;
}

// Looks the outline up on demand, so a State write made before wake can reach it too.
Outline* TweenOutlineWidth::Target() {
  if (!outline) outline = GetComponent<Outline>();
  return outline.get();
}

void TweenOutlineWidth::Apply(float v) {
  curValue = v;
  if (Outline* o = Target()) o->OutlineWidth = v;
}

// Without an outline there is nothing to switch; the move still runs on curValue.
void TweenOutlineWidth::OnMoveStart() {
  // Activation is BeforeKill, so this runs on a move out as well, and the outline is enabled while
  // its width returns to valueOut.
  if (enableWhenIn)
    if (Outline* o = Target()) o->SetEnabled(true);
}

void TweenOutlineWidth::OnOutExtra() {
  if (disableWhenOut)
    if (Outline* o = Target()) o->SetEnabled(false);
}

STOMP_REGISTER(TweenOutlineWidth);
void TweenOutlineWidth::Reflect(TypeBuilder<TweenOutlineWidth>& r) {
  r.Field("valueIn", &TweenOutlineWidth::valueIn);
  r.Field("valueOut", &TweenOutlineWidth::valueOut);
  r.Field("timeIn", &TweenOutlineWidth::timeIn);
  r.Field("timeOut", &TweenOutlineWidth::timeOut);
  r.Field("easeIn", &TweenOutlineWidth::easeIn);
  r.Field("easeOut", &TweenOutlineWidth::easeOut);
  r.Field("delayIn", &TweenOutlineWidth::delayIn);
  r.Field("delayOut", &TweenOutlineWidth::delayOut);
  r.Field("startState", &TweenOutlineWidth::startState);
  r.Field("enableWhenIn", &TweenOutlineWidth::enableWhenIn);
  r.Field("disableWhenOut", &TweenOutlineWidth::disableWhenOut);
  r.Field("disactiveWhenOut", &TweenOutlineWidth::disactiveWhenOut);
  r.Field("triggerOutWhenInComplete", &TweenOutlineWidth::triggerOutWhenInComplete);
  r.Field("onInComplete", &TweenOutlineWidth::onInComplete);
  r.Field("onOutComplete", &TweenOutlineWidth::onOutComplete);
  r.Field("externalTimeIn", &TweenOutlineWidth::externalTimeIn);
  r.Field("externalTimeOut", &TweenOutlineWidth::externalTimeOut);
  r.Field("state", &TweenOutlineWidth::state);
  r.State("originValue", &TweenOutlineWidth::originValue);
  r.State("originValueSetted", &TweenOutlineWidth::originValueSetted);
  r.State("outline", &TweenOutlineWidth::outline);
  r.State("curValue", &TweenOutlineWidth::curValue);
  r.State("ignoreStartState", &TweenOutlineWidth::ignoreStartState);
  ReflectTweenOps(r);
}

}  // namespace stomp
