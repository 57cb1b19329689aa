#include "kit/tween/TweenAudioPitch.h"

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

TweenAudioPitch::TweenAudioPitch() : ScalarTween(kRules) {
  valueIn = 2;
  valueOut = 1;
  timeIn = timeOut = 0;
  startState = false;
}

void TweenAudioPitch::FetchTargets() { audioSource = GetComponent<AudioSource>(); }
float TweenAudioPitch::ReadTarget() const { return audioSource->pitch; }
void TweenAudioPitch::WriteTarget(float v) { audioSource->pitch = v; }

STOMP_REGISTER(TweenAudioPitch);
void TweenAudioPitch::Reflect(TypeBuilder<TweenAudioPitch>& r) {
  ReflectShared(r, "audioSource", &TweenAudioPitch::audioSource);
}

}  // namespace stomp
