/*
 * Holds a number within a range and shows it as the right anchor of a fill rectangle. Code, loaded
 * data and normalised input all go through SetValue, which clamps, stores, updates the fill and
 * then notifies. Enabling clamps again but does not notify.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/scene/Reflect.h"
#include "platform/ui/RectTransform.h"

namespace stomp {

STOMP_REGISTER(Slider);

static float GetValue(const Slider& s) { return s.value(); }
static void SetValueFromData(Slider& s, const float& v) { s.SetValue(v); }

void Slider::Reflect(TypeBuilder<Slider>& r) {
  r.Field("minValue", &Slider::minValue);
  r.Field("maxValue", &Slider::maxValue);
  r.Field("wholeNumbers", &Slider::wholeNumbers);
  r.Field("fillRect", &Slider::fillRect);
  r.Field("onValueChanged", &Slider::onValueChanged);
  r.Property<float>("value", &GetValue, &SetValueFromData);
  r.Op("SetValue", &Slider::SetValue);
}

float Slider::Clamp(float v) const {
  // Accepts a reversed range: minValue 10 and maxValue 0 still clamp to 0..10.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // A stored NaN would differ from every later value, itself included, and so count as a change on
  // each call.
  v = std::isnan(v) ? lo : Mathf::Clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  v = Clamp(v);
  bool changed = v != value_;
  value_ = v;
  UpdateVisuals();
  // Comes last, so listeners find the new value and fill in place.
  if (changed) onValueChanged.Invoke();
}

float Slider::normalizedValue() const {
  return minValue == maxValue ? 0.0f : Mathf::InverseLerp(minValue, maxValue, value_);
}

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(minValue, maxValue, t)); }

// The range may have been read after the value: clamp again once the object is live.
void Slider::OnEnable() {
  value_ = Clamp(value_);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  if (!fillRect) return;
  fillRect->anchorMin.x = 0;
  fillRect->anchorMax.x = normalizedValue();
}

}  // namespace stomp
