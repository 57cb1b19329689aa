/*
 * Turns impulse settings into a camera offset. A source hands its data to CameraModule, which
 * evaluates ImpulseSignal for each running impulse, and a listener scales the sum by its gain.
 * Source and listener meet only through the module.
 */
#include <cmath>

#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/vcam/CameraModule.h"
#include "platform/vcam/ImpulseListener.h"
#include "platform/vcam/ImpulseSource.h"

namespace stomp {

// Every shape is 0 at t = 1, so a finished impulse leaves the camera exactly at rest.
float ImpulseSignal(ImpulseShape shape, float t, float frequency, float duration) {
  // Negated so that NaN, which fails both comparisons, also returns 0.
  if (!(t >= 0 && t < 1)) return 0;
  // t * duration is elapsed seconds: at t = 0.5 of 0.5 s, a frequency of 12 has made 3 full
  // cycles.
  const float phase = 2 * Mathf::PI * frequency * t * duration;
  const float fade = 1 - t;
  switch (shape) {
    case ImpulseShape::Bump:
      return std::sin(Mathf::PI * t);
    case ImpulseShape::Explosion:
      return fade * fade * std::cos(phase);
    case ImpulseShape::Rumble:
      return std::sin(Mathf::PI * t) * std::sin(phase);
    case ImpulseShape::Recoil:
      // Rises linearly to 1 over the first tenth, then falls as a square: t = 0.55 gives (0.45 /
      // 0.9)^2 = 0.25.
      return t < 0.1f ? t / 0.1f : std::pow((1 - t) / 0.9f, 2.0f);
  }
  return 0;
}

void ImpulseSource::GenerateImpulse() {
  if (duration <= 0) return;  // nothing to feel
  auto& module = gameObject()->engine().GetModule<CameraModule>();
  // Normalising leaves the strength to amplitude alone, whatever the length of `direction`.
  module.AddImpulse({shape, direction.Normalized() * amplitude, duration, frequency, 0});
}

Vector3 ImpulseListener::Offset() const {
  auto* module = gameObject()->engine().FindModule<CameraModule>();
  return module ? module->ImpulseOffset() * gain : Vector3{};
}

STOMP_REGISTER(ImpulseSource);
void ImpulseSource::Reflect(TypeBuilder<ImpulseSource>& r) {
  r.Field("shape", &ImpulseSource::shape);
  r.Field("amplitude", &ImpulseSource::amplitude);
  r.Field("duration", &ImpulseSource::duration);
  r.Field("frequency", &ImpulseSource::frequency);
  r.Field("direction", &ImpulseSource::direction);
  r.Op("GenerateImpulse", &ImpulseSource::GenerateImpulse);
}

STOMP_REGISTER(ImpulseListener);
void ImpulseListener::Reflect(TypeBuilder<ImpulseListener>& r) { r.Field("gain", &ImpulseListener::gain); }

}  // namespace stomp
