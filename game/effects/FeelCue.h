// FeelCue: the feel of a moment, when its object starts: the object's camera impulse (an
// ImpulseSource beside it), one vibration through the haptics service, and optionally an
// effect made at the player (confetti at the finish). Footprints, crush effects and the
// result pages carry one each. The impulses and vibrations started are listed in the state
// dump (section "feel").
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/scene/Template.h"
#include "platform/services/Haptics.h"

namespace stomp {

class FeelCue : public Component {
 public:
  HapticType haptic = HapticType::None;  // None: no vibration
  bool impulse = true;                   // fire the ImpulseSource of this object, if any
  Prefab spawn;                          // made at the player's position plus `spawnOffset`
  Vector3 spawnOffset{0, 0, 0};

  void Start() override;
  void Play();
  static void Reflect(TypeBuilder<FeelCue>& r);
};

}  // namespace stomp
