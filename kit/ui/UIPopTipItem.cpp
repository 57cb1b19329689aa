/*
 * Shows one tip's content and moves it through the pose table of its popTip. The owner sets value
 * and type, calls Reset for the entry state and then Step each time the tips advance, while Update
 * counts the time since the last step and calls Out when it runs over. Each move first writes a
 * tween's two ends and its duration, then forces the starting end, then plays it; the order
 * matters because the tweens are shared by all moves.
 */
#include "kit/ui/UIPopTipItem.h"

#include "kit/audio/AudioData.h"
#include "kit/tween/TweenAlpha.h"
#include "kit/tween/TweenPosition.h"
#include "kit/tween/TweenScale.h"
#include "kit/ui/UIPopTip.h"
#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Reflect.h"
#include "platform/ui/Text.h"

namespace stomp {

STOMP_REGISTER(UIPopTipItem);

void UIPopTipItem::Reflect(TypeBuilder<UIPopTipItem>& r) {
  r.Field("text", &UIPopTipItem::text);
  r.Field("audioIn", &UIPopTipItem::audioIn);
  r.State("step", &UIPopTipItem::step);
  r.State("isActive", &UIPopTipItem::isActive);
  r.State("stayTimer", &UIPopTipItem::stayTimer);
  r.State("value", &UIPopTipItem::value);
  r.State("type", &UIPopTipItem::type);
  r.Op("UpdateContent", &UIPopTipItem::UpdateContent);
  r.Op("Reset", &UIPopTipItem::Reset);
  r.Op("Step", &UIPopTipItem::Step);
  r.Op("Out", &UIPopTipItem::Out);
}

void UIPopTipItem::Awake() {
  // Only the direct parent is searched, so a tip must sit immediately under its list for this to
  // find it.
  if (Transform* p = transform()->parent()) popTip = p->gameObject()->GetComponent<UIPopTip>();
  tweenAlpha = GetComponent<TweenAlpha>();
  tweenScale = GetComponent<TweenScale>();
  tweenPosition = GetComponent<TweenPosition>();
}

void UIPopTipItem::SetValue(const PopTipPayload& v) {
  value = v;
  UpdateContent();
}

void UIPopTipItem::SetType(PopTipType t) {
  type = t;
  UpdateContent();
}

void UIPopTipItem::SetText(const std::string& s) {
  if (text) text->text = s;
}

void UIPopTipItem::UpdateContent() {
  switch (type) {
    case PopTipType::Level:
      // Without a whole "level" the text stays as it is. This also covers the
      // moment a reused item still of kind Level receives a text payload, before
      // its kind is written.
      if (auto level = value.GetInt("level")) SetText("LEVEL " + std::to_string(*level) + " STARTS");
      break;
    case PopTipType::PureText:
      SetText(value.GetText("text"));
      break;
    default:
      break;
  }
}

static Vector3 Uniform(float s) { return {s, s, s}; }
static Vector3 Flat(Vector2 v) { return {v.x, v.y, 0}; }

void UIPopTipItem::Reset() {
  if (popTip) {
    UIPopTip::StepInfo s0 = popTip->StepAt(0);
    if (tweenAlpha) tweenAlpha->valueOut = s0.alpha, tweenAlpha->ForceSetState(false);
    if (tweenPosition) tweenPosition->valueOut = Flat(s0.offset), tweenPosition->ForceSetState(false);
  }
  // Scale starts from zero instead of step 0's scale, and does so even without a popTip. The next
  // Step replaces this with the table's value. stayTimer is not touched here; Step clears it.
  if (tweenScale) tweenScale->valueOut = Uniform(0), tweenScale->ForceSetState(false);
  step = 0;
}

void UIPopTipItem::Step() {
  // With three steps, moves start from step 0 and step 1; at step 2 the call changes nothing, not
  // even stayTimer.
  if (!popTip || step >= popTip->StepCount() - 1) return;
  UIPopTip::StepInfo from = popTip->StepAt(step), to = popTip->StepAt(step + 1);
  float t = popTip->timeStep;
  if (tweenAlpha) {
    tweenAlpha->valueOut = from.alpha, tweenAlpha->valueIn = to.alpha, tweenAlpha->timeIn = t;
    // The state is forced to out before In() so that the move begins at the from pose even when
    // the previous one has not finished.
    tweenAlpha->ForceSetState(false), tweenAlpha->In();
  }
  if (tweenPosition) {
    tweenPosition->valueOut = Flat(from.offset), tweenPosition->valueIn = Flat(to.offset), tweenPosition->timeIn = t;
    tweenPosition->ForceSetState(false), tweenPosition->In();
  }
  if (tweenScale) {
    tweenScale->valueOut = Uniform(from.scale), tweenScale->valueIn = Uniform(to.scale), tweenScale->timeIn = t;
    tweenScale->ForceSetState(false), tweenScale->In();
  }
  stayTimer = 0;
  step += 1;
}

void UIPopTipItem::Out() {
  if (!popTip) return;
  // Read before step is changed below, so the fade starts from the current pose. Position has no
  // part in it: the tip shrinks to half its scale, 0.8 to 0.4 for example, where it stands.
  UIPopTip::StepInfo s = popTip->StepAt(step);
  float t = popTip->timeStep;
  if (tweenAlpha) {
    tweenAlpha->valueIn = s.alpha, tweenAlpha->valueOut = 0, tweenAlpha->timeOut = t;
    tweenAlpha->ForceSetState(true), tweenAlpha->Out();
  }
  if (tweenScale) {
    tweenScale->valueIn = Uniform(s.scale), tweenScale->valueOut = Uniform(s.scale * 0.5f), tweenScale->timeOut = t;
    tweenScale->ForceSetState(true), tweenScale->Out();
  }
  // An item still found among the active ones is carried to the last step and
  // retired.
  step = popTip->StepCount() - 2;
}

void UIPopTipItem::Update() {
  // A tip retired by MoveAll has isActive cleared, so its timer cannot start a fade during its
  // move to the last step.
  if (!isActive) return;
  stayTimer += Time::deltaTime();
  // stayTimer starts with the move, not after it: with timeStep 0.3 and stayTime 1 the tip rests
  // for about 0.7 s.
  if (!popTip || stayTimer <= popTip->StepAt(step).stayTime) return;
  Out();
  isActive = false;
  // The oldest on screen goes to the pool: when tips time out oldest first,
  // that is this one.
  if (!popTip->activeItems.empty()) {
    popTip->idleItems.push_back(popTip->activeItems.front());
    popTip->activeItems.pop_front();
  }
}

}  // namespace stomp
