#include "kit/tween/TweenAudioVolume.h"

#include "kit/tween/TweenReflect.h"
#include "platform/audio/AudioSource.h"

namespace stomp {

namespace {
const TweenRules kRules{
    .activation = TweenActivation::BeforeKill,
    .writeSuppressesStart = true,
    .externalTime = true,
    .inSteps = {TweenStep::SetState, TweenStep::Callbacks, TweenStep::End},
    .outSteps = {TweenStep::SetState, TweenStep::Callbacks, TweenStep::Destroy, TweenStep::Deactivate, TweenStep::End},
};
}  // namespace

TweenAudioVolume::TweenAudioVolume() : ScalarTween(kRules) {
  valueIn = 2;
  valueOut = 1;
  timeIn = timeOut = 0;
  startState = false;
}

void TweenAudioVolume::FetchTargets() { audioSource = GetComponent<AudioSource>(); }
float TweenAudioVolume::ReadTarget() const { return audioSource->volume; }
void TweenAudioVolume::WriteTarget(float v) { audioSource->volume = v; }

STOMP_REGISTER(TweenAudioVolume);
void TweenAudioVolume::Reflect(TypeBuilder<TweenAudioVolume>& r) {
  ReflectShared(r, "audioSource", &TweenAudioVolume::audioSource);
}

}  // namespace stomp
