/*
 * Fades an object by sending one float to the opacity holders found at wake. The constructor sets
 * the end values, the base class drives the move and hands each value to Apply, and Apply records
 * it before touching a target. The next move starts from that record, so it is written even when
 * there is no target.
 */
#include "kit/tween/TweenAlpha.h"

#include "kit/tween/TweenReflect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace stomp {

namespace {
// The base keeps only a reference to these rules, so they need static storage that outlives the
// components.
const TweenRules kAlphaRules{};  // the contract as it stands
}  // namespace

TweenAlpha::TweenAlpha() : InOutTween<float>(kAlphaRules) {
  valueIn = 1;
  valueOut = 0;
}

void TweenAlpha::FetchTargets() {
  canvasGroup = GetComponent<CanvasGroup>();
  image = GetComponent<Image>();
  spriteRenderer = GetComponent<SpriteRenderer>();
}

// SetValue lands here too and does not stop a running move, whose next step then overwrites the
// value.
void TweenAlpha::Apply(float v) {
  curValue = v;
  // Before wake all three references are empty, so only curValue changes.
  if (canvasGroup) {
    canvasGroup->alpha = v;
    return;
  }
  if (image) image->color.a = v;
  if (spriteRenderer) spriteRenderer->color.a = v;
}

STOMP_REGISTER(TweenAlpha);
void TweenAlpha::Reflect(TypeBuilder<TweenAlpha>& r) {
  r.Field("valueIn", &TweenAlpha::valueIn);
  r.Field("valueOut", &TweenAlpha::valueOut);
  r.Field("timeIn", &TweenAlpha::timeIn);
  r.Field("timeOut", &TweenAlpha::timeOut);
  r.Field("easeIn", &TweenAlpha::easeIn);
  r.Field("easeOut", &TweenAlpha::easeOut);
  r.Field("delayIn", &TweenAlpha::delayIn);
  r.Field("delayOut", &TweenAlpha::delayOut);
  r.Field("startState", &TweenAlpha::startState);
  r.Field("activeWhenIn", &TweenAlpha::activeWhenIn);
  r.Field("disactiveWhenOut", &TweenAlpha::disactiveWhenOut);
  r.Field("destroyWhenOut", &TweenAlpha::destroyWhenOut);
  r.Field("ignoreTimeScale", &TweenAlpha::ignoreTimeScale);
  r.Field("triggerOutWhenInComplete", &TweenAlpha::triggerOutWhenInComplete);
  r.Field("onInComplete", &TweenAlpha::onInComplete);
  r.Field("onOutComplete", &TweenAlpha::onOutComplete);
  r.State("canvasGroup", &TweenAlpha::canvasGroup);
  r.State("image", &TweenAlpha::image);
  r.State("spriteRenderer", &TweenAlpha::spriteRenderer);
  r.Field("state", &TweenAlpha::state);
  r.State("curValue", &TweenAlpha::curValue);
  ReflectTweenOps(r);
  ReflectSwitch(r);
  r.Op("SetValue", &TweenAlpha::SetValue);
}

}  // namespace stomp
