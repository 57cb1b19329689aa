/*
 * Runs the matching callback list for each pointer event and adds vibration and sound to a press.
 * Update polls the optional key and feeds it into the same virtual press and release handlers, so
 * an override of either also covers the key.
 */
#include "kit/ui/UIButton.h"

#include "kit/audio/AudioData.h"
#include "kit/ui/UIHaptics.h"
#include "platform/scene/Reflect.h"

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
}

void UIButton::OnPointerEnter(const PointerEventData*) { PointerEnter.Invoke(); }
void UIButton::OnPointerExit(const PointerEventData*) { PointerExit.Invoke(); }
void UIButton::OnPointerUp(const PointerEventData*) { PointerUp.Invoke(); }
void UIButton::OnMove(const AxisEventData*) { PointerMove.Invoke(); }

// The callbacks come last, after the vibration and the sound have been requested.
void UIButton::OnPointerDown(const PointerEventData*) {
  UIHaptics::Trigger(hapticType);  // every press, the type None included
  if (audioClick) audioClick->Play();
  PointerDown.Invoke();
}

void UIButton::OnPointerClick(const PointerEventData* e) {
  PointerClick.Invoke();
  // The second click runs both lists, PointerClick first. The test is for exactly 2, so a count of
  // 3 does not run the double click again.
  if (e && e->clickCount == 2) PointerClickDouble.Invoke();
}

void UIButton::Update() {
  if (altKey == KeyCode::None) return;
  // The cast selects the pointer overload over the one taking a reference. The key never reaches
  // OnPointerClick, so it runs no click callbacks.
  if (Input::GetKeyDown(altKey)) OnPointerDown(static_cast<const PointerEventData*>(nullptr));
  if (Input::GetKeyUp(altKey)) OnPointerUp(static_cast<const PointerEventData*>(nullptr));
}

}  // namespace stomp
