// ImpulseSource: sends a camera shake. GenerateImpulse() starts one impulse whose signal is
// this component's data: the shape, the peak displacement (`amplitude`, metres, along
// `direction`), the duration, and the frequency of the oscillating shapes. Every impulse
// listener feels every impulse (no distance fall-off); each shape ends at exactly zero.
//   Bump       one push out and back
//   Explosion  a sharp hit ringing down
//   Rumble     an even shaking that fades in and out
//   Recoil     a quick kick that settles back
#pragma once

#include <cstdint>
#include <utility>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

enum class ImpulseShape : int32_t { Bump = 0, Explosion = 1, Rumble = 2, Recoil = 3 };

template <>
struct EnumNames<ImpulseShape> {
  static constexpr std::pair<const char*, ImpulseShape> values[] = {
      {"Bump", ImpulseShape::Bump},
      {"Explosion", ImpulseShape::Explosion},
      {"Rumble", ImpulseShape::Rumble},
      {"Recoil", ImpulseShape::Recoil},
  };
};

// Displacement factor of a shape at progress t of its duration (0 outside [0, 1]).
float ImpulseSignal(ImpulseShape shape, float t, float frequency, float duration);

class ImpulseSource : public Component {
 public:
  ImpulseShape shape = ImpulseShape::Explosion;
  float amplitude = 0.5f;
  float duration = 0.5f;
  float frequency = 12;  // Hz
  Vector3 direction{0, -1, 0};

  void GenerateImpulse();

  static void Reflect(TypeBuilder<ImpulseSource>& r);
};

}  // namespace stomp
