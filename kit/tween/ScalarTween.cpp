/*
 * Holds the tween rules for audio source values and turns each tweened value into what the target
 * receives.
 */
#include "kit/tween/ScalarTween.h"

namespace stomp {

const TweenRules kAudioSourceTweenRules{
    .activation = TweenActivation::BeforeKill,
    .writeSuppressesStart = true,
    .externalTime = true,
    .inSteps = {TweenStep::SetState, TweenStep::Callbacks, TweenStep::End},
    .outSteps = {TweenStep::SetState, TweenStep::Callbacks, TweenStep::Destroy, TweenStep::Deactivate, TweenStep::End},
};

void ScalarTween::Apply(float v) {
  curValue = v;
  if (!HasTarget()) return;
  // The origin is read before the first write, or later values would build on the tween's own
  // output; an origin of 0.5 with a factor of 2 gives 1.
  if (!originValueSetted) {
    originValueSetted = true;
    originValue = ReadTarget();
  }
  if (relative)
    WriteTarget(originValue + v);
  else if (multiplier)
    WriteTarget(originValue * v);
  else
    WriteTarget(v);
}

}  // namespace stomp
