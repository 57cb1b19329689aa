/*
 * Registers the asset type; its reflection table is left empty.
 */
#include "game/flow/GlobalData.h"

#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(GlobalData);
void GlobalData::Reflect(TypeBuilder<GlobalData>&) {}

}  // namespace stomp
