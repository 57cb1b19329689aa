#include "game/flow/SoundCue.h"

#include "kit/audio/AudioData.h"
#include "platform/data/Reflect.h"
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
  if (atPosition)
    sound->Play(transform()->position());
  else
    sound->Play();
}

}  // namespace stomp
