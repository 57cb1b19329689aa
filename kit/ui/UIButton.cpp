#include "kit/ui/UIButton.h"

#include <algorithm>

#include "kit/audio/AudioData.h"
#include "kit/ui/UIHaptics.h"
#include "platform/core/Time.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Graphic.h"

namespace stomp {

STOMP_REGISTER(UIButton);

void UIButton::Reflect(TypeBuilder<UIButton>& r) {
  r.Field("PointerEnter", &UIButton::PointerEnter);
  r.Field("PointerExit", &UIButton::PointerExit);
  r.Field("PointerDown", &UIButton::PointerDown);
  r.Field("PointerUp", &UIButton::PointerUp);
  r.Field("PointerClick", &UIButton::PointerClick);
  r.Field("PointerClickDouble", &UIButton::PointerClickDouble);
  r.Field("PointerMove", &UIButton::PointerMove);
  r.Field("audioClick", &UIButton::audioClick);
  r.Field("hapticType", &UIButton::hapticType);
  r.Field("altKey", &UIButton::altKey);
  r.Field("pressScale", &UIButton::pressScale);
  r.Field("pressTime", &UIButton::pressTime);
  r.State("pressAmount", &UIButton::pressAmount_);
}

void UIButton::OnPointerEnter(const PointerEventData*) { PointerEnter.Invoke(); }
void UIButton::OnPointerExit(const PointerEventData*) { PointerExit.Invoke(); }
void UIButton::OnPointerUp(const PointerEventData*) {
  EndPress();
  PointerUp.Invoke();
}
void UIButton::OnMove(const AxisEventData*) { PointerMove.Invoke(); }

void UIButton::OnPointerDown(const PointerEventData*) {
  UIHaptics::Trigger(hapticType);  // every press, the type None included
  if (audioClick) audioClick->Play();
  StartPress();
  PointerDown.Invoke();
}

void UIButton::OnPointerClick(const PointerEventData* e) {
  PointerClick.Invoke();
  // The second click runs both lists, PointerClick first. The test is for exactly 2, so a count of
  // 3 does not run the double click again.
  if (e && e->clickCount == 2) PointerClickDouble.Invoke();
}

void UIButton::Update() {
  if (altKey != KeyCode::None) {
    if (Input::GetKeyDown(altKey)) OnPointerDown(static_cast<const PointerEventData*>(nullptr));
    if (Input::GetKeyUp(altKey)) OnPointerUp(static_cast<const PointerEventData*>(nullptr));
  }
  if (!pressing_) return;
  // Down while held (and until the bottom is reached once), then back up to rest.
  const bool down = held_ || !bottomed_;
  const float step = pressTime > 0 ? Time::unscaledDeltaTime() / pressTime : 1.0f;
  pressAmount_ = std::clamp(pressAmount_ + (down ? step : -step), 0.0f, 1.0f);
  if (pressAmount_ >= 1) bottomed_ = true;
  ApplyPress();
  if (!down && pressAmount_ <= 0) pressing_ = false;
}

// [SECTION] press animation

void UIButton::StartPress() {
  held_ = true;
  bottomed_ = false;
  if (pressScale == 1 || pressing_) return;  // a press during the way back goes on from there
  applied_ = 1;
  written_ = transform()->localScale();
  pressing_ = true;
}

void UIButton::EndPress() { held_ = false; }

// The press is a factor over the button's own scale: where something else set the scale
// since (the page's pop-in tween), that is the scale at rest now.
void UIButton::ApplyPress() {
  const float k = 1 + (std::max(pressScale, 0.05f) - 1) * EvaluateEase(Ease::OutQuad, pressAmount_);
  Vector3 now = transform()->localScale();
  Vector3 rest = now == written_ && applied_ != 0 ? now * (1 / applied_) : now;
  written_ = rest * k;
  applied_ = k;
  transform()->SetLocalScale(written_);
  if (auto* g = GetComponent<Graphic>()) g->hitAreaScale = k;
}

// A button hidden mid-press comes back at rest.
void UIButton::OnDisable() {
  if (!pressing_) return;
  held_ = pressing_ = false;
  pressAmount_ = 0;
  ApplyPress();
}

}  // namespace stomp
