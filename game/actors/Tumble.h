// Tumble: how a thrown car or a pushed person shows it, on top of the push that moves it
// (the push itself stays as the street's rules have it). Its `body`, a visual child, hops
// `hop` metres, tips away from the foot by `tilt` degrees and turns `spin` degrees about
// the vertical over `time` seconds, on its own, then is back at rest. As it goes: the
// moment in the feel record (`cue`), the ImpulseSource beside it (a camera impulse, none
// with reduced motion), the sound named `startSound`, the `trailFx` left where it was (skid
// marks, turned along the push); as it comes down: the sound `landSound` and `landFx` (dust)
// where it lands. Sounds are asked of the audio manager by name.
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"

namespace stomp {

class Tumble : public Component {
 public:
  Ref<Transform> body;
  float hop = 0.8f;   // metres at the top
  float tilt = 25;    // degrees, tipped away from the foot at the top
  float spin = 0;     // degrees about the vertical over the whole tumble
  float time = 0.7f;  // game seconds
  std::string cue = "throw";
  std::string startSound, landSound;
  Prefab trailFx, landFx;
  float fxLife = 4;  // game seconds the trail and the dust stay

  // Starts the tumble; `away` is the push's horizontal direction.
  void Thrown(Vector3 away);
  bool tumbling() const { return t_ >= 0; }

  void Start() override;
  void LateUpdate() override;
  static void Reflect(TypeBuilder<Tumble>& r);

 private:
  void Pose(float u);
  void Land();

  float t_ = -1;  // game seconds into the tumble; -1 at rest
  Vector3 away_{1, 0, 0};
  Vector3 restPosition_;
  Quaternion restRotation_ = Quaternion::Identity();
};

}  // namespace stomp
