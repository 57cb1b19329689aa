/*
 * Keeps a camera listed with the engine's CameraModule while it is enabled, and works out its pose
 * from the follow and look-at targets. OnEnable takes an activation number and clears poseValid_
 * before joining the module, so the first UpdatePose jumps to its target and later ones ease from
 * the stored pose.
 */
#include "platform/vcam/VirtualCamera.h"

#include <cmath>

#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/Transform.h"
#include "platform/vcam/CameraModule.h"

namespace stomp {

void VirtualCamera::OnEnable() {
  auto& module = gameObject()->engine().GetModule<CameraModule>();
  activationOrder_ = module.NextActivation();
  poseValid_ = false;
  module.AddCamera(this);
}

void VirtualCamera::OnDisable() {
  // FindModule can give null, and then there is no list to leave.
  if (auto* module = gameObject()->engine().FindModule<CameraModule>()) module->RemoveCamera(this);
  activationOrder_ = 0;
}

void VirtualCamera::UpdatePose(float dt) {
  Transform* tr = transform();
  Vector3 position = follow ? follow->position() + followOffset : tr->position();
  // Exponential smoothing: frame-rate independent, and it never overshoots.
  if (follow && poseValid_ && damping > 0)
    position = Vector3::Lerp(pose_.position, position, 1 - std::exp(-dt / damping));
  Quaternion rotation = tr->rotation();
  if (lookAt) {
    // Aiming from the eased position keeps the view on the target while the camera lags.
    Vector3 dir = lookAt->position() + lookAtOffset - position;
    // Within about 0.0001 units there is no usable direction, so the transform's own rotation
    // stays.
    if (dir.SqrMagnitude() > 1e-8f) rotation = Quaternion::LookRotation(dir);
  }
  pose_ = {position, rotation, fieldOfView};
  poseValid_ = true;
  if (follow || lookAt) tr->SetPositionAndRotation(position, rotation);
}

STOMP_REGISTER(VirtualCamera);
void VirtualCamera::Reflect(TypeBuilder<VirtualCamera>& r) {
  r.Field("priority", &VirtualCamera::priority);
  r.Field("follow", &VirtualCamera::follow);
  r.Field("followOffset", &VirtualCamera::followOffset);
  r.Field("lookAt", &VirtualCamera::lookAt);
  r.Field("lookAtOffset", &VirtualCamera::lookAtOffset);
  r.Field("damping", &VirtualCamera::damping);
  r.Field("fieldOfView", &VirtualCamera::fieldOfView);
  r.State("activationOrder", &VirtualCamera::activationOrder_);
}

}  // namespace stomp
