/*
 * Gates vibration requests: Trigger passes a type on to the platform only while this component is
 * enabled, and callers reach it through Instance().
 */
#include "game/flow/HapticManager.h"

#include "platform/scene/Reflect.h"
#include "platform/scene/ServiceObject.h"

namespace stomp {

// One handle per thread, so an instance stored on one thread is not seen by another.
thread_local Ref<HapticManager> HapticManager::instance;

STOMP_REGISTER(HapticManager);
void HapticManager::Reflect(TypeBuilder<HapticManager>& r) {
  r.ServiceResource(kResource);
  r.Op("Trigger", &HapticManager::Trigger);
}

HapticManager* HapticManager::Instance() { return ServiceInstance(instance, kResource); }

void HapticManager::Trigger(HapticType type) {
  // The component's enabled state is the game's vibration switch.
  if (!enabled()) return;
  Haptics::PlayHaptic(type, false, false, nullptr, -1);
}

}  // namespace stomp
