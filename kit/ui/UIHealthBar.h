// UIHealthBar: a value in [0, 1] shown by the slider on the same element.
#pragma once

#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class Slider;

class UIHealthBar : public Component {
 public:
  float Value() const { return value; }
  // Stores the argument limited to [0, 1], but hands the slider the argument itself: the
  // slider limits it to its own range.
  void SetValue(float v);

  static void Reflect(TypeBuilder<UIHealthBar>& r);

 private:
  Ref<Slider> slider;  // taken on first use
  float value = 0;
};

}  // namespace stomp
