// FollowFraming and ResultFraming: fit the level's virtual cameras to the shape of the
// screen and to what they must show.
//
// FollowFraming, beside the follow camera: in a tall (portrait) screen it uses the `tall`
// placement, in a wide one the `wide` placement, and a blend in between (by the main
// camera's aspect), so that the street ahead of the giant, where its feet come down and
// the next crossing traffic comes from, is in view whatever the phone is held. The point
// it looks at leads a share of the way towards the next car or person coming at the
// giant's way (`lead`, at most `leadMax` metres across), smoothed over `leadTime`.
//
// ResultFraming, beside a result camera (failed, won): puts the camera `distance` metres
// from its subject, seen from `direction`, and turns it so that the subject stands at a
// point of the screen beside the result page's panel: below it in a tall screen
// (`tallSpot`), to its left in a wide one (`wideSpot`), in screen units of -1..1. The
// subject of the failed camera is what was crushed (the crush effect's object, by name),
// else the giant's feet; of the won camera, the giant.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/scene/Transform.h"

namespace stomp {

class Camera;
class VirtualCamera;

class FollowFraming : public Component {
 public:
  struct Placement {
    Vector3 offset;  // from the giant to the camera
    Vector3 look;    // from the giant to the point looked at
    float fieldOfView = 55;
    static void Reflect(StructBuilder<Placement>& b);
  };
  Placement tall, wide;
  float tallAspect = 0.46f, wideAspect = 1.78f;  // width over height of each placement
  float lead = 0.4f;
  float leadMax = 3.5f;
  float leadTime = 0.8f;

  void Start() override;
  void LateUpdate() override;
  static void Reflect(TypeBuilder<FollowFraming>& r);

 private:
  float ThreatX() const;
  Ref<VirtualCamera> vcam_;
  Ref<Camera> screen_;
  Ref<Transform> giant_;
  float leadX_ = 0;
};

class ResultFraming : public Component {
 public:
  std::vector<std::string> subjects;  // objects whose place is the subject, first found wins
  Vector3 height{0, 1, 0};            // above the subject's place, the point framed
  Vector3 direction{1, 0.8f, -0.4f};  // from the subject towards the camera
  float distance = 14;
  Vector2 tallSpot{0, -0.55f}, wideSpot{-0.5f, -0.1f};
  float tallAspect = 0.46f, wideAspect = 1.78f;

  void OnEnable() override;
  void LateUpdate() override;
  static void Reflect(TypeBuilder<ResultFraming>& r);

 private:
  Vector3 Subject() const;
  Ref<VirtualCamera> vcam_;
  Ref<Camera> screen_;
  Ref<Transform> subject_;
};

}  // namespace stomp
