/*
 * Gives the scalar tween base a pitch to read and write, with defaults that start on the out side
 * and zero durations.
 */
#include "kit/tween/TweenAudioPitch.h"

#include "kit/tween/TweenReflect.h"
#include "platform/audio/AudioSource.h"

namespace stomp {

TweenAudioPitch::TweenAudioPitch() : ScalarTween(kAudioSourceTweenRules) {
  valueIn = 2;
  valueOut = 1;
  timeIn = timeOut = 0;
  startState = false;
}

void TweenAudioPitch::FetchTargets() { audioSource = GetComponent<AudioSource>(); }
// Dereferences without a test, so HasTarget must be true before this or WriteTarget is called.
float TweenAudioPitch::ReadTarget() const { return audioSource->pitch; }
void TweenAudioPitch::WriteTarget(float v) { audioSource->pitch = v; }

STOMP_REGISTER(TweenAudioPitch);
void TweenAudioPitch::Reflect(TypeBuilder<TweenAudioPitch>& r) {
  ReflectShared(r, "audioSource", &TweenAudioPitch::audioSource);
}

}  // namespace stomp
