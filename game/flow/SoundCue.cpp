/*
 * Start plays the cue once; Play can also be run as a registered operation, and does nothing
 * without a sound or an audio manager.
 */
#include "game/flow/SoundCue.h"

#include "game/flow/FeelRecord.h"
#include "kit/audio/AudioData.h"
#include "kit/audio/AudioManager.h"
#include "kit/audio/AudioUnit.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/Transform.h"

namespace stomp {

STOMP_REGISTER(SoundCue);
void SoundCue::Reflect(TypeBuilder<SoundCue>& r) {
  r.Field("sound", &SoundCue::sound);
  r.Field("atPosition", &SoundCue::atPosition);
  r.Op("Play", &SoundCue::Play);
}

void SoundCue::Start() { Play(); }

void SoundCue::Play() {
  if (!sound) return;
  AudioManager* m = AudioManager::Instance();
  if (!m) return;
  if (sound->loop && sound->mixerGroup == AudioData::MixerGroup::Music) {
    m->PlayMusic(sound);
    return;
  }
  AudioUnit* unit = atPosition ? m->Play(sound, transform()->position(), 1) : m->Play(sound);
  // Only one-shots are noted, whether or not a unit came back; a loop instead needs its unit, to
  // be given an owner.
  if (!sound->loop) feel::Note("sound", {{"object", gameObject()->name}});
  if (unit && sound->loop) unit->Owner(gameObject());
}

}  // namespace stomp
