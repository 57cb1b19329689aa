// StepForecast: the game's one prediction of the giant's coming footfalls, read by the
// landing ring, the stop hint and the runner's bot alike. Once per frame (in the late
// update, when everything of the frame has moved) it reads the walk clip for the next
// footfalls (the events that land a foot), where each foot comes down, and whether the way
// down meets a car or a person, predicting them from their observed motion. Times are game
// seconds of walking: while the giant stands they do not run down.
#pragma once

#include <map>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/scene/Transform.h"

namespace stomp {

class Animator;
class AnimationClip;
class AnimationCurve;
class Engine;

class StepForecast : public Component {
 public:
  static constexpr const char* kFootfallEvent = "ZhenDongCharacater";  // the walk clip's event
  static constexpr int kAhead = 2;  // footfalls foreseen: the coming one and the one after it

  struct Landing {
    bool valid = false;
    float inSeconds = 0;     // game seconds of walking until the footfall
    float sinceSeconds = 0;  // since the footfall before it (the swing so far)
    Transform* foot = nullptr;
    Vector3 at;        // where the foot stands then
    bool safe = true;  // its way down meets no car and its landing no person
  };

  // The giant's forecast (added to the giant when its template has none); null without one.
  static StepForecast* Of(Engine& engine);

  // The k-th coming footfall (0: the next one) as of the last refresh.
  const Landing& landing(int k = 0) const { return landings_[k < 0 || k >= kAhead ? 0 : k]; }
  // Whether one of the coming footfalls foreseen comes down on a car or a person.
  bool DangerAhead() const;
  // Whether the k-th coming footfall would be safe if the walk began `delay` seconds from
  // now (the giant standing until then while the street moves on).
  bool SafeAfter(int k, float delay) const;
  // Where `foot` stands `ahead` game seconds of walking from now.
  Vector3 FootAt(Transform* foot, float ahead) const;
  // Reads the clip and the street; once per frame, later calls in the same frame do nothing.
  void Refresh();

  void Start() override;
  void LateUpdate() override { Refresh(); }
  static void Reflect(TypeBuilder<StepForecast>& r);

 private:
  struct Track {
    Vector3 last;
    Vector3 velocity;
    long long frame = -1;
  };
  // A car or person as the prediction sees it, gathered once per frame.
  struct Actor {
    Vector3 last;
    Vector3 velocity;
    bool car = false;  // else a person
    Bounds bounds;     // the car's collider now
  };
  struct FootCurves {
    const AnimationCurve* axis[3] = {nullptr, nullptr, nullptr};
  };
  // What FootAt reads of the giant and a foot: fixed while the forecast walks a foot's way.
  struct Path {
    const FootCurves* curves = nullptr;
    Vector3 local;
    Vector3 rootPosition;
    Quaternion rootRotation;
    Vector3 rootScale;
  };

  void ReadClip();
  void ObserveActors();
  bool Safe(const Landing& l, float delay = 0) const;
  // The clip's curves of the feet and of the root, found once per clip.
  void FindCurves();
  Vector3 RootAt(float t) const;
  Path PathOf(Transform* foot) const;
  Vector3 FootAt(const Path& p, float ahead) const;

  Ref<Animator> ani_;
  Ref<Transform> left_, right_;
  std::map<int64_t, Track> tracks_;
  std::vector<Actor> actors_;
  const AnimationClip* clip_ = nullptr;
  float clipTime_ = 0;
  const AnimationClip* curvesClip_ = nullptr;
  FootCurves leftCurves_, rightCurves_, rootCurves_;
  Vector3 cycle_;             // the root's way over one loop of the clip
  Vector3 rootAtNow_;         // the root's place in the clip at clipTime_
  std::vector<float> ahead_;  // the footfalls' times ahead, kept from frame to frame
  struct WaySample {
    float a;  // seconds from now
    Vector3 foot;
    bool rising;
  };
  mutable std::vector<WaySample> way_;  // scratch of Safe
  Landing landings_[kAhead];
  long long refreshed_ = -1;
  bool safe0_ = true, safe1_ = true;  // for the dump
};

}  // namespace stomp
