#include "game/effects/ChangeMaterial.h"

#include "platform/data/Reflect.h"

namespace stomp {

STOMP_REGISTER(ChangeMaterial);

void ChangeMaterial::Reflect(TypeBuilder<ChangeMaterial>&) {}

}  // namespace stomp
