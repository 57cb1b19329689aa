// SoundCue: plays a sound definition when its object starts, at the object's position
// (footfalls, crushes, stings, the music and ambience loops of a level). A music loop goes
// to the audio service's one music player, so a scene that asks for the track already
// playing lets it play on; any other loop belongs to the cue's object and stops with it,
// so a scene's loops end when the scene unloads.
#pragma once

#include "platform/scene/Asset.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class AudioData;

class SoundCue : public Component {
 public:
  AssetRef<AudioData> sound;
  bool atPosition = true;  // false: a 2D sound (music, interface)

  void Start() override;
  void Play();
  static void Reflect(TypeBuilder<SoundCue>& r);
};

}  // namespace stomp
