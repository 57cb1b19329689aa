// AutoPilot: the runner's bot (--autoplay). It holds the pointer only while the coming
// footfall is safe, as the game's own forecast of the giant's steps (StepForecast: where
// and when the swinging foot comes down, cars and people predicted from their observed
// motion) tells it, and feeds pointer down/up events into the input module like a finger
// would. It never freezes the giant with
// the swinging foot at car-roof height.
#pragma once

#include <cstdint>
#include <random>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class Animator;
class StepForecast;

class AutoPilot : public Component {
 public:
  enum class Outcome { Playing, Won, Lost };

  // False: the pilot only watches how the level ends (scripted runs, replays).
  bool drive = true;
  // Game seconds between a decision and the finger doing it: a slower player than the bot.
  float reaction = 0;

  // Plays blind instead: holds and lets go for random spans from its own generator.
  void PlayRhythm(uint64_t seed);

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
  void SetHeld(bool held);
  void Decide(bool held);
  void DecideAhead(const StepForecast& forecast);
  void UpdateOutcome();
  void UpdateRhythm();

  Ref<Animator> ani_;
  Ref<Transform> left_, right_;
  Ref<StepForecast> forecast_;
  bool held_ = false;
  Outcome outcome_ = Outcome::Playing;
  long long decidedFrame_ = -1;
  float decidedTime_ = -1;
  float progressAtEnd_ = -1;
  int stops_ = 0;
  float waited_ = 0;
  bool decided_ = false;  // what the pilot last decided
  float decidedAt_ = -1;  // game time of that decision; -1 once carried out
  bool rhythm_ = false;
  std::mt19937 rhythmDraws_;
  float rhythmLeft_ = 0;  // seconds of the current hold or pause
};

}  // namespace stomp
