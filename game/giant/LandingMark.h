// LandingMark: shows on the street where the giant's foot in the air will come down, as the
// giant's step forecast (StepForecast) predicts it. Each frame it puts the `ring` object
// there (flat on the ground) and scales it from `startScale` to full `radius` as the foot
// comes down, so the player sees the spot and how close the landing is. A landing on a car
// or a person is marked by form and colour together: the ring turns `unsafeColor` (safe:
// `safeColor`), thickens, and the `unsafeMark` (a cross) shows inside it; the outline pulses
// twice over the second half of each swing. The ring shows only in a level being played.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/scene/Transform.h"

namespace stomp {

class LineRenderer;
class StepForecast;

class LandingMark : public Component {
 public:
  Ref<Transform> ring;         // moved and scaled by this component (designer-set)
  float radius = 1.1f;         // metres at the landing
  float startScale = 0.35f;    // share of `radius` as the foot lifts
  float height = 0.06f;        // above the ground, against z-fighting
  Ref<LineRenderer> line;      // the ring's outline, coloured and pulsed; may be empty
  Ref<GameObject> unsafeMark;  // shown only over an unsafe landing; may be empty
  Color safeColor{0.35f, 0.8f, 1.0f, 1};
  Color unsafeColor{1.0f, 0.55f, 0.05f, 1};
  float unsafeWidth = 1.7f;  // width multiplier of the outline over an unsafe landing
  float pulse = 0.45f;       // extra width at the top of a pulse

  // The predicted landing of the foot in the air, and how far its swing is (0 lift, 1 down).
  Vector3 landing() const { return landing_; }
  float progress() const { return progress_; }
  // What the ring says of the coming footfall.
  bool safe() const { return safe_; }

  void Start() override;
  void LateUpdate() override;
  static void Reflect(TypeBuilder<LandingMark>& r);

 private:
  Ref<StepForecast> forecast_;
  Vector3 landing_{0, 0, 0};
  float progress_ = 0;
  bool safe_ = true;
};

}  // namespace stomp
