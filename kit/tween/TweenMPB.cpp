/*
 * Drives a four-float value into a property block and hands that block to the renderer on each
 * step. Wake loads the renderer's present overrides into a new block, and Apply then changes the
 * one entry named by valueName, in the form that valueType selects.
 */
#include "kit/tween/TweenMPB.h"

#include "kit/tween/TweenReflect.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Renderer.h"

namespace stomp {

namespace {
// The in callbacks run before Chain, so when a callback calls Out itself, state is already false
// and the chained Out returns at once. The out callbacks run before this list destroys or
// deactivates the object.
const TweenRules kTweenMPBRules{
    .activation = TweenActivation::BeforeKill,
    .writeSuppressesStart = true,
    .externalTime = true,
    .inSteps = {TweenStep::SetState, TweenStep::Callbacks, TweenStep::Chain, TweenStep::End},
    .outSteps = {TweenStep::SetState, TweenStep::Callbacks, TweenStep::Destroy, TweenStep::Deactivate, TweenStep::End},
};
}  // namespace

TweenMPB::TweenMPB() : InOutTween<Vector4>(kTweenMPBRules) {
  timeIn = timeOut = 0;
  startState = false;
}

// Defined here, where MaterialPropertyBlock is complete, because the unique_ptr in the header
// cannot delete a type that is only forward declared.
TweenMPB::~TweenMPB() = default;

void TweenMPB::FetchTargets() {
  renderer = GetComponent<Renderer>();
  mpb = std::make_unique<MaterialPropertyBlock>();
  // Starting from the renderer's overrides keeps its other properties in the block that Apply
  // hands back.
  if (renderer) renderer->GetPropertyBlock(*mpb);
}

void TweenMPB::Apply(Vector4 v) {
  curValue = v;
  // A value applied before the object ever woke still lands in a block of its own.
  if (!mpb) mpb = std::make_unique<MaterialPropertyBlock>();
  switch (valueType) {
    // The vector kind goes through the colour setter too: the shader reads four floats.
    case ValueType::Color:
    case ValueType::Vector:
      mpb->SetColor(valueName, Color{v.x, v.y, v.z, v.w});
      break;
    case ValueType::Float:
      // Only x counts for a float: (0.5, 3, 0, 0) writes 0.5.
      mpb->SetFloat(valueName, v.x);
      break;
    // An unknown kind leaves the block as it was, though it is still handed to the renderer.
    default:
      break;
  }
  if (renderer) renderer->SetPropertyBlock(*mpb);
}

STOMP_REGISTER(TweenMPB);
void TweenMPB::Reflect(TypeBuilder<TweenMPB>& r) {
  r.Field("valueType", &TweenMPB::valueType);
  r.Field("valueName", &TweenMPB::valueName);
  r.Field("valueIn", &TweenMPB::valueIn);
  r.Field("valueOut", &TweenMPB::valueOut);
  r.Field("timeIn", &TweenMPB::timeIn);
  r.Field("timeOut", &TweenMPB::timeOut);
  r.Field("easeIn", &TweenMPB::easeIn);
  r.Field("easeOut", &TweenMPB::easeOut);
  r.Field("delayIn", &TweenMPB::delayIn);
  r.Field("delayOut", &TweenMPB::delayOut);
  r.Field("startState", &TweenMPB::startState);
  r.Field("activeWhenIn", &TweenMPB::activeWhenIn);
  r.Field("destroyWhenOut", &TweenMPB::destroyWhenOut);
  r.Field("disactiveWhenOut", &TweenMPB::disactiveWhenOut);
  r.Field("ignoreTimeScale", &TweenMPB::ignoreTimeScale);
  r.Field("triggerOutWhenInComplete", &TweenMPB::triggerOutWhenInComplete);
  r.Field("onInComplete", &TweenMPB::onInComplete);
  r.Field("onOutComplete", &TweenMPB::onOutComplete);
  r.Field("externalTimeIn", &TweenMPB::externalTimeIn);
  r.Field("externalTimeOut", &TweenMPB::externalTimeOut);
  r.Field("state", &TweenMPB::state);
  r.State("renderer", &TweenMPB::renderer);
  r.State("curValue", &TweenMPB::curValue);
  r.State("ignoreStartState", &TweenMPB::ignoreStartState);
  ReflectTweenOps(r);
}

}  // namespace stomp
