/*
 * Registers the asset type with reflection and describes no members.
 */
#include "game/flow/TemplateCategory.h"

#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(TemplateCategory);
void TemplateCategory::Reflect(TypeBuilder<TemplateCategory>&) {}

}  // namespace stomp
