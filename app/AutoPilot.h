// AutoPilot: the runner's bot (--autoplay). It holds the pointer only while the coming
// footfall is safe: it reads the giant's walk clip to predict where and when the swinging
// foot comes down, predicts cars and people from their observed motion, and feeds pointer
// down/up events into the input module like a finger would. It never freezes the giant with
// the swinging foot at car-roof height.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class Animator;
class AnimationClip;
class AnimationCurve;

class AutoPilot : public Component {
 public:
  enum class Outcome { Playing, Won, Lost };

  // False: the pilot only watches how the level ends (scripted runs, replays).
  bool drive = true;
  // Game seconds between a decision and the finger doing it: a slower player than the bot.
  float reaction = 0;

  void Start() override;
  void Update() override;
  Outcome outcome() const { return outcome_; }
  long long decidedFrame() const { return decidedFrame_; }
  // Game time at the outcome; -1 while playing.
  float decidedTime() const { return decidedTime_; }
  // Share of the street walked (the level's progress bar) when the level ended, or now.
  float progress() const;
  // Times the pilot let go while the level was being played: the stops the street demanded.
  int stops() const { return stops_; }
  static void Reflect(TypeBuilder<AutoPilot>& r);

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
  // The clip's position curves of one foot, looked up once per clip.
  struct FootCurves {
    const AnimationCurve* axis[3] = {nullptr, nullptr, nullptr};
  };
  struct Landing {
    bool valid = false;
    float inSeconds = 0;  // game seconds until the footfall
    Transform* foot = nullptr;
  };
  Landing NextLanding() const;
  // Predicted world position of `foot` `ahead` game seconds from now along the clip.
  Vector3 FootAt(Transform* foot, float ahead) const;
  bool Safe(const Landing& l);
  void ObserveActors();
  const FootCurves& CurvesOf(Transform* foot) const;
  void SetHeld(bool held);
  void Decide(bool held);
  void UpdateOutcome();
  // The giant's clip and the time into it, read once per frame before the prediction.
  void ReadClip();
  const AnimationClip* Clip() const { return clip_; }
  float ClipTime() const { return clipTime_; }

  Ref<Animator> ani_;
  Ref<Transform> root_, left_, right_;
  std::map<int64_t, Track> tracks_;
  std::vector<Actor> actors_;
  const AnimationClip* clip_ = nullptr;
  float clipTime_ = 0;
  mutable const AnimationClip* curvesClip_ = nullptr;
  mutable FootCurves leftCurves_, rightCurves_;
  bool held_ = false;
  Outcome outcome_ = Outcome::Playing;
  long long decidedFrame_ = -1;
  float decidedTime_ = -1;
  float progressAtEnd_ = -1;
  int stops_ = 0;
  float waited_ = 0;
  bool decided_ = false;  // what the pilot last decided
  float decidedAt_ = -1;  // game time of that decision; -1 once carried out
};

}  // namespace stomp
