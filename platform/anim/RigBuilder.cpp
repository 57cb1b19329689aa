/*
 * Registers a component type that adds no fields to its base.
 */
#include "platform/anim/RigBuilder.h"

#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(RigBuilder);

void RigBuilder::Reflect(TypeBuilder<RigBuilder>& r) { r.Base<Component>(); }

}  // namespace stomp
