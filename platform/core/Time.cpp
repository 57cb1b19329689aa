/*
 * Reads and writes the timing state of whichever run is current, looked up afresh on each call, so
 * switching runs switches the values too.
 */
#include "platform/core/Time.h"

#include "platform/core/RunContext.h"

namespace stomp {

namespace {
Time::State& T() { return RunContext::Current().time; }
}  // namespace

Time::State& Time::Mutable() { return T(); }
void Time::Reset() { T() = State{}; }
float Time::deltaTime() {
  const State& t = T();
  // Code that integrates by deltaTime() thus advances by the physics step while a fixed step runs.
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(T().time); }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::timeScale() { return T().timeScale; }
void Time::setTimeScale(float s) { T().timeScale = s < 0 ? 0 : s; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
// The floor also catches zero, negatives and NaN, whose comparison is false.
void Time::setFixedDeltaTime(float dt) { T().fixedDeltaTime = dt > 0.0001f ? dt : 0.0001f; }
float Time::maximumDeltaTime() { return T().maximumDeltaTime; }
void Time::setMaximumDeltaTime(float dt) { T().maximumDeltaTime = dt; }
long long Time::frameCount() { return T().frameCount; }
bool Time::inFixedStep() { return T().inFixedStep; }

}  // namespace stomp
