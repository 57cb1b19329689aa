// LandingMark: shows on the street where the giant's foot in the air will come down, as the
// giant's step forecast (StepForecast) predicts it. Each frame it puts the `ring` object
// there (flat on the ground) and scales it from `startScale` to full `radius` as the foot
// comes down, so the player sees the spot and how close the landing is. A landing on a car
// or a person is marked by form and colour together: `unsafeMark` (its own shape and
// colour: level data gives a thick toothed amber ring with a cross) shows instead of
// `safeMark` (a thin blue ring). The mark shown pulses twice over the second half of each
// swing, brighter and a little larger. The ring shows only in a level being played.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/scene/Transform.h"

namespace stomp {

class SpriteRenderer;
class StepForecast;

class LandingMark : public Component {
 public:
  Ref<Transform> ring;                       // moved and scaled by this component (designer-set)
  float radius = 1.1f;                       // metres at the landing
  float startScale = 0.35f;                  // share of `radius` as the foot lifts
  float height = 0.06f;                      // above the ground, against z-fighting
  Ref<SpriteRenderer> safeMark, unsafeMark;  // children of the ring; either may be empty
  float pulse = 0.12f;                       // extra size at the top of a pulse
  float dim = 0.45f;                         // share of the mark's alpha between pulses

  // The predicted landing of the foot in the air, and how far its swing is (0 lift, 1 down).
  Vector3 landing() const { return landing_; }
  float progress() const { return progress_; }
  // What the ring says of the coming footfall.
  bool safe() const { return safe_; }

  void Start() override;
  void LateUpdate() override;
  static void Reflect(TypeBuilder<LandingMark>& r);

 private:
  void ShowForm(SpriteRenderer* mark, bool on, float beat);

  Ref<StepForecast> forecast_;
  Color safeColor_, unsafeColor_;  // the marks' own colours, as level data gives them
  Vector3 landing_{0, 0, 0};
  float progress_ = 0;
  bool safe_ = true;
};

}  // namespace stomp
