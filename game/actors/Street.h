// Geometry and look-ups shared by the street actors: horizontal distance, facing away from
// a point, and the transforms of the tagged giant and feet.
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Transform.h"

namespace stomp {

class GameManager;

// Length of the difference in the x-z plane; y is ignored.
float HorizontalDistance(const Vector3& a, const Vector3& b);
// Turns `t` to face along (t - from) in the x-z plane, world up as up; a point right on
// `from` leaves the facing as it is.
void FaceAwayFrom(Transform& t, const Vector3& from);
// The transform of the active object carrying `tag`; null when none.
Transform* TaggedTransform(const std::string& tag);
// The level controller; null when there is none (or it is gone).
GameManager* Level();

}  // namespace stomp
