/*
 * Shows a number and animates it through a table of steps, then destroys its own object. In plays
 * the sound and starts a coroutine that drives whichever of the alpha, position and scale tweens
 * are present from each table row to the next.
 */
#include "kit/ui/UIHudItem.h"

#include "kit/audio/AudioData.h"
#include "kit/tween/TweenAlpha.h"
#include "kit/tween/TweenPosition.h"
#include "kit/tween/TweenScale.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/ui/Text.h"

namespace stomp {

STOMP_REGISTER(UIHudItem);

void UIHudItem::StepInfo::Reflect(StructBuilder<StepInfo>& b) {
  b.Field("alpha", &StepInfo::alpha);
  b.Field("scale", &StepInfo::scale);
  b.Field("offset", &StepInfo::offset);
  b.Field("ease", &StepInfo::ease);
  b.Field("time", &StepInfo::time);
}

void UIHudItem::Reflect(TypeBuilder<UIHudItem>& r) {
  r.Field("text", &UIHudItem::text);
  r.Field("audio", &UIHudItem::audio);
  r.Field("stepInfos", &UIHudItem::stepInfos);
  r.State("point", &UIHudItem::point);
  r.Op("Point", &UIHudItem::SetPoint);
  r.Op("In", &UIHudItem::In);
}

void UIHudItem::SetPoint(int value) {
  point = value;
  if (text) text->text = "+ " + std::to_string(value);
}

void UIHudItem::In() {
  if (audio) audio->Play();
  StartCoroutine(PlayAnimation());
}

Routine UIHudItem::PlayAnimation() {
  auto* alpha = GetComponent<TweenAlpha>();
  auto* scale = GetComponent<TweenScale>();
  auto* position = GetComponent<TweenPosition>();
  // Each pass moves from row i to row i + 1, so three rows make two moves and the last row's time
  // and ease are not used. Writing i + 1 < size() keeps an empty table from wrapping the unsigned
  // size; with no row or one row the object is destroyed at once.
  for (size_t i = 0; i + 1 < stepInfos.size(); ++i) {
    const StepInfo& a = stepInfos[i];
    const StepInfo& b = stepInfos[i + 1];
    if (alpha) {
      // The earlier row becomes the out side and the later one the in side. ForceSetState(false)
      // then puts the tween on the earlier row before In moves it to the later one, so the values
      // must be written before both calls.
      alpha->valueOut = a.alpha, alpha->valueIn = b.alpha, alpha->timeIn = a.time, alpha->easeIn = a.ease;
      alpha->ForceSetState(false), alpha->In();
    }
    if (position) {
      position->valueOut = {a.offset.x, a.offset.y, 0}, position->valueIn = {b.offset.x, b.offset.y, 0};
      position->timeIn = a.time, position->easeIn = a.ease;
      position->ForceSetState(false), position->In();
    }
    if (scale) {
      scale->valueOut = {a.scale, a.scale, a.scale}, scale->valueIn = {b.scale, b.scale, b.scale};
      scale->timeIn = a.time, scale->easeIn = a.ease;
      scale->ForceSetState(false), scale->In();
    }
    float wait = a.time;  // copied: the table may change while the routine waits
    // Waits in real time, unaffected by the time scale. The row references are not used after this
    // point; the next pass takes new ones.
    co_await WaitForSecondsRealtime{wait};
  }
  Destroy(gameObject());
}

}  // namespace stomp
