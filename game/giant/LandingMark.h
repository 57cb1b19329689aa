// LandingMark: shows on the street where the giant's foot in the air will come down. Each
// frame it reads the walk clip for the next footfall (the event that lands a foot), puts
// the `ring` object there (flat on the ground) and scales it from `startScale` to full
// `radius` as the foot comes down, so the player sees the spot and how close the landing
// is. The ring hides once the level is over.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/scene/Transform.h"

namespace stomp {

class Animator;
class AnimationClip;

class LandingMark : public Component {
 public:
  Ref<Transform> ring;       // moved and scaled by this component (designer-set)
  float radius = 1.1f;       // metres at the landing
  float startScale = 0.35f;  // share of `radius` as the foot lifts
  float height = 0.06f;      // above the ground, against z-fighting

  // The predicted landing of the foot in the air, and how far its swing is (0 lift, 1 down).
  Vector3 landing() const { return landing_; }
  float progress() const { return progress_; }

  void Start() override;
  void LateUpdate() override;
  static void Reflect(TypeBuilder<LandingMark>& r);

 private:
  const AnimationClip* Clip() const;
  Vector3 FootAt(const Transform& foot, float ahead) const;

  Ref<Animator> ani_;
  Ref<Transform> left_, right_;
  Vector3 landing_{0, 0, 0};
  float progress_ = 0;
};

}  // namespace stomp
