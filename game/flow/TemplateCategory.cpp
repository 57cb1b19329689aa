#include "game/flow/TemplateCategory.h"

#include "platform/data/Reflect.h"

namespace stomp {

STOMP_REGISTER(TemplateCategory);
void TemplateCategory::Reflect(TypeBuilder<TemplateCategory>&) {}

}  // namespace stomp
