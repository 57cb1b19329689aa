// Ray: a half-line in world space (camera picking, raycasts).
#pragma once

#include "platform/core/Math.h"

namespace stomp {

struct Ray {
  Vector3 origin;
  Vector3 direction{0, 0, 1};  // unit length
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace stomp
