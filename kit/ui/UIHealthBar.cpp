#include "kit/ui/UIHealthBar.h"

#include <algorithm>

#include "platform/scene/Reflect.h"
#include "platform/ui/Slider.h"

namespace stomp {

STOMP_REGISTER(UIHealthBar);

void UIHealthBar::Reflect(TypeBuilder<UIHealthBar>& r) {
  r.State("value", &UIHealthBar::value);
  r.Op("Value", &UIHealthBar::SetValue);
}

// SetValue(1.5) stores 1 and passes 1.5 on.
void UIHealthBar::SetValue(float v) {
  value = std::clamp(v, 0.0f, 1.0f);
  // Looked up again on each call until a slider is found; without one the value is still stored.
  if (!slider) slider = GetComponent<Slider>();
  if (slider) slider->SetValue(v);
}

}  // namespace stomp
