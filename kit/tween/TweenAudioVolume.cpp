/*
 * Gives the scalar tween base a volume to read and write; by default it starts on the out side and
 * its durations are zero.
 */
#include "kit/tween/TweenAudioVolume.h"

#include "kit/tween/TweenReflect.h"
#include "platform/audio/AudioSource.h"

namespace stomp {

TweenAudioVolume::TweenAudioVolume() : ScalarTween(kAudioSourceTweenRules) {
  valueIn = 2;
  valueOut = 1;
  timeIn = timeOut = 0;
  startState = false;
}

void TweenAudioVolume::FetchTargets() { audioSource = GetComponent<AudioSource>(); }
// HasTarget must hold before this or WriteTarget runs, since neither tests the reference.
float TweenAudioVolume::ReadTarget() const { return audioSource->volume; }
void TweenAudioVolume::WriteTarget(float v) { audioSource->volume = v; }

STOMP_REGISTER(TweenAudioVolume);
void TweenAudioVolume::Reflect(TypeBuilder<TweenAudioVolume>& r) {
  ReflectShared(r, "audioSource", &TweenAudioVolume::audioSource);
}

}  // namespace stomp
