// GiantSeeThrough: where the giant's body stands between the camera and what the player must
// see (the landing ring, a car or a person near him), the body is drawn see-through, at
// `alpha`, fading there and back over `fadeTime` seconds; elsewhere it is drawn as usual.
// The body is the box `center` +- `extents` in the giant's own space (legs, torso, head and
// arms; the boots stay solid); the drawn parts are the renderers under `body` and `renderers`.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/scene/Transform.h"

namespace stomp {

class Renderer;
class Camera;
class LandingMark;

class GiantSeeThrough : public Component {
 public:
  Ref<Transform> body;
  std::vector<Ref<Renderer>> renderers;  // drawn parts outside `body` (a skinned mesh beside it)
  Vector3 center{0, 5.0f, 0};
  Vector3 extents{1.9f, 3.9f, 0.9f};
  float alpha = 0.35f;
  float fadeTime = 0.15f;
  float range = 12;  // metres from the giant within which actors count

  bool covering() const { return covering_; }
  void Start() override;
  void LateUpdate() override;
  static void Reflect(TypeBuilder<GiantSeeThrough>& r);

 private:
  bool Hides(Vector3 eye, Vector3 target) const;
  bool Covering(Vector3 eye) const;
  void Apply(float a);

  Ref<Camera> camera_;
  Ref<LandingMark> mark_;
  std::vector<Ref<Renderer>> parts_;
  std::vector<Color> colors_;    // each part's own colour
  MaterialPropertyBlock block_;  // scratch of Apply
  float shown_ = 1;
  bool covering_ = false;
};

}  // namespace stomp
