// VirtualCamera: one candidate placement of the main camera. It is live while its object
// is active and it is enabled; the CameraBrain on the main camera follows the live one of
// highest priority (the most recently activated wins a tie). Each frame a live camera
// computes its pose: at `follow` + `followOffset` (world space) when it follows, else at
// its own position; aimed at `lookAt` + `lookAtOffset` when it looks at something, else
// along its own rotation. It writes that pose to its own transform, so the editor and the
// dump show where it is.
#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class Transform;

class VirtualCamera : public Component {
 public:
  struct Pose {
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60;
  };

  int priority = 10;
  Ref<Transform> follow;
  Vector3 followOffset;
  Ref<Transform> lookAt;
  Vector3 lookAtOffset;
  // Seconds for the camera to close about two thirds of the gap to its target; 0 snaps.
  float damping = 0;
  float fieldOfView = 60;  // vertical, degrees

  const Pose& pose() const { return pose_; }
  // Larger for a more recent activation; 0 while not live.
  uint64_t activationOrder() const { return activationOrder_; }

  void OnEnable() override;
  void OnDisable() override;

  // Called by the camera module once per frame while live.
  void UpdatePose(float dt);

  static void Reflect(TypeBuilder<VirtualCamera>& r);

 private:
  Pose pose_;
  uint64_t activationOrder_ = 0;
  bool poseValid_ = false;  // false right after activation: the first pose snaps
};

}  // namespace stomp
