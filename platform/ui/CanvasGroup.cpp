/*
 * Registers the component and exposes its alpha and three switches to reflection under their
 * member names; no other behaviour lives here.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(CanvasGroup);

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& r) {
  r.Field("alpha", &CanvasGroup::alpha);
  r.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  r.Field("interactable", &CanvasGroup::interactable);
  r.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace stomp
