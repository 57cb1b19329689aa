// HapticManager: the haptics service object (named resource "SYS Haptic Manager"). Its
// component's enabled state, taken from the resource, is the game's vibration switch.
#pragma once

#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/services/Haptics.h"

namespace stomp {

class HapticManager : public Component {
 public:
  // The resource the service's object is made from.
  static constexpr const char* kResource = "SYS Haptic Manager";
  static HapticManager* Instance();
  // One vibration of `type` while the component is enabled; nothing when disabled.
  void Trigger(HapticType type);
  static void Reflect(TypeBuilder<HapticManager>& r);

 private:
  static thread_local Ref<HapticManager> instance;
};

}  // namespace stomp
