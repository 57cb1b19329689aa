// UIButtonSwitch: a button with an on/off position. A press does the whole button press,
// then flips the position; `StartValue` (set by code) supplies the position whenever the
// component is enabled and again when it starts.
#pragma once

#include <functional>

#include "kit/ui/UIButton.h"

namespace stomp {

class UIButtonSwitch : public UIButton {
 public:
  using StartValueDelegate = std::function<bool()>;

  StartValueDelegate StartValue;
  CallbackList On;
  CallbackList Off;

  bool State() const { return state; }
  // Runs On when the value is true, then Off if the switch is off at that point: an On
  // callback that sets the switch back to false makes both run.
  void SetState(bool value);

  using UIButton::OnPointerDown;
  void OnPointerDown(const PointerEventData* e) override;
  void OnEnable() override;
  void Start() override;

  static void Reflect(TypeBuilder<UIButtonSwitch>& r);

 private:
  void ApplyStartValue();
  bool state = false;
};

}  // namespace stomp
