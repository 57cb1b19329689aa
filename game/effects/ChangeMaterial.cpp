/*
 * Registers a component type whose reflection lists no fields or operations.
 */
#include "game/effects/ChangeMaterial.h"

#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(ChangeMaterial);

void ChangeMaterial::Reflect(TypeBuilder<ChangeMaterial>&) {}

}  // namespace stomp
