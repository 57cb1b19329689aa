// Slider: a value kept within [minValue, maxValue]; its fill rectangle spans the normalised
// value across its parent (anchorMax.x). onValueChanged runs when the value changes.
#pragma once

#include "platform/core/CallbackList.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class RectTransform;

class Slider : public Component {
 public:
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  Ref<RectTransform> fillRect;
  CallbackList onValueChanged;

  float value() const { return value_; }
  void SetValue(float v);  // clamped to the range
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  void OnEnable() override;
  static void Reflect(TypeBuilder<Slider>& r);

 private:
  float Clamp(float v) const;
  void UpdateVisuals();
  float value_ = 0;
};

}  // namespace stomp
