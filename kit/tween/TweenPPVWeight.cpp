/*
 * Connects a volume's weight to the scalar tween base, starting on the out side by default.
 */
#include "kit/tween/TweenPPVWeight.h"

#include "kit/tween/TweenReflect.h"
#include "platform/render/Volume.h"

namespace stomp {

namespace {
// Callbacks run before the object is destroyed or deactivated. There is no Chain step, so a
// finished move in does not start a move out by itself.
const TweenRules kTweenPPVWeightRules{
    .activation = TweenActivation::BeforeKill,
    .writeSuppressesStart = true,
    .externalTime = true,
    .applyDelay = false,
    .inSteps = {TweenStep::SetState, TweenStep::Callbacks, TweenStep::End},
    .outSteps = {TweenStep::SetState, TweenStep::Callbacks, TweenStep::Destroy, TweenStep::Deactivate, TweenStep::End},
};
}  // namespace

TweenPPVWeight::TweenPPVWeight() : ScalarTween(kTweenPPVWeightRules) {
  valueIn = 1;
  valueOut = 0;
  startState = false;
}

void TweenPPVWeight::FetchTargets() { postProcessVolume = GetComponent<Volume>(); }
// The reference is not tested here or in WriteTarget; HasTarget must hold first.
float TweenPPVWeight::ReadTarget() const { return postProcessVolume->weight; }
void TweenPPVWeight::WriteTarget(float v) { postProcessVolume->weight = v; }

STOMP_REGISTER(TweenPPVWeight);
void TweenPPVWeight::Reflect(TypeBuilder<TweenPPVWeight>& r) {
  ReflectShared(r, "postProcessVolume", &TweenPPVWeight::postProcessVolume);
}

}  // namespace stomp
