// FXExplosion: pushes every rigid body around a centre with a random strength per collider
// found, and shakes the camera through the object's impulse source if it has one. Fires on
// start when explodeOnStart, or on request.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class FXExplosion : public Component {
 public:
  int layerMask = -1;  // all layers
  bool explodeOnStart = false;
  Vector3 offset;  // centre in the object's local space
  float radius = 5;
  Vector2 forceRange{500, 1000};  // (minimum, maximum) strength, both included
  float upward = 1;

  void Explode();
  void Start() override;

  static void Reflect(TypeBuilder<FXExplosion>& r);
};

}  // namespace stomp
