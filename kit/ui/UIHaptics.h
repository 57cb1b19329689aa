// UIHaptics: how interface components ask for one vibration of a haptic type. The haptics
// service is a game-layer service object, above the kit, so the game installs the sink
// that reaches it; until then a request is dropped.
#pragma once

#include "platform/services/Haptics.h"

namespace stomp {

class UIHaptics {
 public:
  using Sink = void (*)(HapticType type);
  static void SetSink(Sink sink);
  static void Trigger(HapticType type);
};

}  // namespace stomp
