// FeelCue: the feel of a moment, when its object starts: the moment's name in the feel
// record (`cue`, e.g. "impact"), the object's camera impulse (an ImpulseSource beside it),
// one vibration through the haptics service, a sound, and optionally an effect made at the
// player (confetti at the finish). Footprints, crush effects and the result pages carry one
// each. With reduced motion on (the player's settings) the camera does not shake.
// What it does goes into the feel record (game/flow/FeelRecord.h).
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/scene/Template.h"
#include "platform/services/Haptics.h"

namespace stomp {

class AudioData;

class FeelCue : public Component {
 public:
  std::string cue;                       // the moment noted when this plays; empty: none
  HapticType haptic = HapticType::None;  // None: no vibration
  bool impulse = true;                   // fire the ImpulseSource of this object, if any
  bool punch = false;                    // the impulse pushes the camera towards this object
  AssetRef<AudioData> sound;             // played at the object (2D for an interface object)
  Prefab spawn;                          // made at the player's position plus `spawnOffset`
  Vector3 spawnOffset{0, 0, 0};

  void Start() override;
  void Play();
  static void Reflect(TypeBuilder<FeelCue>& r);
};

}  // namespace stomp
