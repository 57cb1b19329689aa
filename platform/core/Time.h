// Frame timing as game code reads it. Game time is stretched by the time scale;
// real (unscaled) time is not. The numbers belong to the current run (the engine being
// stepped, see RunContext.h), which writes them each frame.
#pragma once

namespace stomp {

class Time {
 public:
  static float deltaTime();          // scaled game delta of this frame, seconds
  static float unscaledDeltaTime();  // real delta of this frame
  static float time();               // game seconds since start
  static float unscaledTime();       // real seconds since start
  static float timeScale();
  static void setTimeScale(float scale);  // clamped at 0
  static float fixedDeltaTime();          // game seconds per physics step (0.02 by default)
  static void setFixedDeltaTime(float dt);
  static float maximumDeltaTime();  // cap on one frame's game delta
  static void setMaximumDeltaTime(float dt);
  static long long frameCount();
  static bool inFixedStep();

  // Engine side.
  struct State {
    float deltaTime = 0, unscaledDeltaTime = 0;
    double time = 0, unscaledTime = 0;
    float timeScale = 1, fixedDeltaTime = 0.02f, maximumDeltaTime = 0.3333333f;
    long long frameCount = 0;
    bool inFixedStep = false;
  };
  static State& Mutable();  // the current run's
  static void Reset();
};

}  // namespace stomp
