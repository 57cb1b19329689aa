// ImpulseListener: put it on the main camera (beside its CameraBrain). It sums every running
// impulse, scaled by `gain`, into an offset that the brain adds to the camera's position;
// when the impulses have ended the offset is exactly zero and the camera is at rest.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class ImpulseListener : public Component {
 public:
  float gain = 1;

  // The shake offset now (world space, metres).
  Vector3 Offset() const;

  static void Reflect(TypeBuilder<ImpulseListener>& r);
};

}  // namespace stomp
