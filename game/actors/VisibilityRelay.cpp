/*
 * Passes visibility callbacks on to every component of the immediate parent object; without a
 * parent nothing happens.
 */
#include "game/actors/VisibilityRelay.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/Transform.h"

namespace stomp {

STOMP_REGISTER(VisibilityRelay);
void VisibilityRelay::Reflect(TypeBuilder<VisibilityRelay>&) {}

namespace {
// The flag is fixed at compile time, so each instantiation holds just one of the two calls.
template <bool kVisible>
void Relay(Transform* self) {
  Transform* up = self->parent();
  if (!up) return;
  up->gameObject()->ForEachComponent([](Component& c) {
    if constexpr (kVisible)
      c.OnBecameVisible();
    else
      c.OnBecameInvisible();
  });
}
}  // namespace

void VisibilityRelay::OnBecameVisible() { Relay<true>(transform()); }
void VisibilityRelay::OnBecameInvisible() { Relay<false>(transform()); }

}  // namespace stomp
