/*
 * Adds a stored position to the button and runs On or Off whenever it is set, by a press, by name
 * or from StartValue.
 */
#include "kit/ui/UIButtonSwitch.h"

#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(UIButtonSwitch);

void UIButtonSwitch::Reflect(TypeBuilder<UIButtonSwitch>& r) {
  r.Base<UIButton>();
  r.Field("On", &UIButtonSwitch::On);
  r.Field("Off", &UIButtonSwitch::Off);
  r.State("state", &UIButtonSwitch::state);
  r.Op("State", &UIButtonSwitch::SetState);
}

// The old position is not compared, so setting the same value again runs its list again.
void UIButtonSwitch::SetState(bool value) {
  state = value;
  if (state) On.Invoke();
  // Tested again: an On callback may have switched it back.
  if (!state) Off.Invoke();
}

void UIButtonSwitch::OnPointerDown(const PointerEventData* e) {
  // PointerDown callbacks run in here and still see the position from before the flip.
  UIButton::OnPointerDown(e);
  SetState(!state);
}

void UIButtonSwitch::ApplyStartValue() {
  if (StartValue) SetState(StartValue());
}

void UIButtonSwitch::OnEnable() { ApplyStartValue(); }
void UIButtonSwitch::Start() { ApplyStartValue(); }

}  // namespace stomp
