// CameraBrain: on the main camera. Each frame (late-update slot) it takes the live virtual
// camera of highest priority, the most recently activated winning a tie, and places its
// own object there, with the field of view on the object's Camera. When the chosen camera
// changes it blends from where the main camera stands to the new camera over `blendTime`
// seconds along `blendEase`; the first camera, or a blend time of 0, cuts at once. A blend
// interrupted by another change starts the next blend from the half-way pose. Impulse
// listeners on the brain's object add their shake on top.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/tween/Ease.h"
#include "platform/vcam/VirtualCamera.h"

namespace stomp {

class CameraBrain : public Component {
 public:
  float blendTime = 1;
  Ease blendEase = Ease::InOutSine;
  bool ignoreTimeScale = false;  // blend and damping in real time

  // The camera followed now (the blend's target while blending); empty when none is live.
  VirtualCamera* ActiveCamera() const { return active_.get(); }
  bool IsBlending() const { return blending_; }
  // Where the brain put the camera this frame, before any shake.
  const VirtualCamera::Pose& output() const { return output_; }

  void OnEnable() override;
  void OnDisable() override;

  // Called by the camera module once per frame, after the virtual cameras' poses.
  void UpdateBrain(float dt, float unscaledDt);

  static void Reflect(TypeBuilder<CameraBrain>& r);

 private:
  void Choose();
  void Place(const VirtualCamera::Pose& p);

  Ref<VirtualCamera> active_;
  VirtualCamera::Pose output_;
  VirtualCamera::Pose blendFrom_;
  float blendElapsed_ = 0;
  bool blending_ = false;
  bool hasOutput_ = false;
};

}  // namespace stomp
