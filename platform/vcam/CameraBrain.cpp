/*
 * Steers its object's Transform and Camera from the chosen virtual camera. Each update runs
 * Choose, which resets the blend state on a change, then cuts or blends to get output_, and
 * finally Place writes the pose with any shake. output_ excludes the shake and doubles as the pose
 * held when no camera is live and as the start of the next blend, so shake never enters a blend.
 */
#include "platform/vcam/CameraBrain.h"

#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/Transform.h"
#include "platform/vcam/CameraModule.h"
#include "platform/vcam/ImpulseListener.h"

namespace stomp {

namespace {
// Lets a blend end on the frame where summed frame times fall short of blendTime only by rounding.
constexpr float kBlendEpsilon = 1e-5f;

VirtualCamera::Pose Mix(const VirtualCamera::Pose& a, const VirtualCamera::Pose& b, float w) {
  // Unclamped, so an ease that goes beyond 0..1 can overshoot the position, as the field of view
  // below does.
  return {Vector3::LerpUnclamped(a.position, b.position, w), Quaternion::Slerp(a.rotation, b.rotation, w),
          a.fieldOfView + (b.fieldOfView - a.fieldOfView) * w};
}
}  // namespace

void CameraBrain::OnEnable() { gameObject()->engine().GetModule<CameraModule>().AddBrain(this); }

void CameraBrain::OnDisable() {
  if (auto* module = gameObject()->engine().FindModule<CameraModule>()) module->RemoveBrain(this);
}

void CameraBrain::UpdateBrain(float dt, float unscaledDt) {
  Choose();
  if (!active_) {
    if (hasOutput_) Place(output_);  // no live camera: stay, but still shake
    return;
  }
  // Read anew each frame, so a blend heads for where the target camera is now, not where it was at
  // the switch.
  const VirtualCamera::Pose& target = active_->pose();
  if (blending_) {
    blendElapsed_ += ignoreTimeScale ? unscaledDt : dt;
    if (blendElapsed_ + kBlendEpsilon >= blendTime) {
      blending_ = false;
      output_ = target;
    } else {
      output_ = Mix(blendFrom_, target, EvaluateEase(blendEase, blendElapsed_ / blendTime));
    }
  } else {
    output_ = target;
  }
  hasOutput_ = true;
  Place(output_);
}

// A change of camera blends from wherever the main camera stands now, mid-blend included.
void CameraBrain::Choose() {
  VirtualCamera* best = gameObject()->engine().GetModule<CameraModule>().Best();
  if (best == active_.get()) return;
  active_ = best;
  // The first camera has no earlier output to blend from, so it cuts. hasOutput_ stays true
  // afterwards, so a camera that appears after a gap blends from the held pose.
  blending_ = best && hasOutput_ && blendTime > 0;
  blendFrom_ = output_;
  blendElapsed_ = 0;
}

void CameraBrain::Place(const VirtualCamera::Pose& p) {
  Vector3 shake;
  if (auto* listener = GetComponent<ImpulseListener>())
    if (listener->isActiveAndEnabled()) shake = listener->Offset();
  transform()->SetPositionAndRotation(p.position + shake, p.rotation);
  if (auto* cam = GetComponent<Camera>()) cam->fieldOfView = p.fieldOfView;
}

STOMP_REGISTER(CameraBrain);
void CameraBrain::Reflect(TypeBuilder<CameraBrain>& r) {
  r.Field("blendTime", &CameraBrain::blendTime);
  r.Field("blendEase", &CameraBrain::blendEase);
  r.Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
  r.State("activeCamera", &CameraBrain::active_);
  r.State("blending", &CameraBrain::blending_);
  r.State("blendElapsed", &CameraBrain::blendElapsed_);
}

}  // namespace stomp
