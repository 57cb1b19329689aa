/*
 * Registers the component and exposes its one field, the animator reference, as "animator".
 */
#include "game/effects/FXCharacter.h"

#include "platform/anim/Animator.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(FXCharacter);

void FXCharacter::Reflect(TypeBuilder<FXCharacter>& r) { r.Field("animator", &FXCharacter::animator); }

}  // namespace stomp
