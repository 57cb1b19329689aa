/*
 * Registers the component and exposes its one list as state, with no behaviour of its own.
 */
#include "game/effects/AnimationRigUtils.h"

#include "platform/scene/Reflect.h"
#include "platform/scene/Transform.h"

namespace stomp {

STOMP_REGISTER(AnimationRigUtils);

void AnimationRigUtils::Reflect(TypeBuilder<AnimationRigUtils>& r) {
  r.State("childrenToAdd", &AnimationRigUtils::childrenToAdd);
}

}  // namespace stomp
