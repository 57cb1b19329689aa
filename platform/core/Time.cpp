#include "platform/core/Time.h"

namespace stomp {

namespace {
Time::State g_time;
}

Time::State& Time::Mutable() { return g_time; }
void Time::Reset() { g_time = State{}; }
float Time::deltaTime() { return g_time.inFixedStep ? g_time.fixedDeltaTime : g_time.deltaTime; }
float Time::unscaledDeltaTime() { return g_time.unscaledDeltaTime; }
float Time::time() { return static_cast<float>(g_time.time); }
float Time::unscaledTime() { return static_cast<float>(g_time.unscaledTime); }
float Time::timeScale() { return g_time.timeScale; }
void Time::setTimeScale(float s) { g_time.timeScale = s < 0 ? 0 : s; }
float Time::fixedDeltaTime() { return g_time.fixedDeltaTime; }
void Time::setFixedDeltaTime(float dt) { g_time.fixedDeltaTime = dt > 0.0001f ? dt : 0.0001f; }
float Time::maximumDeltaTime() { return g_time.maximumDeltaTime; }
void Time::setMaximumDeltaTime(float dt) { g_time.maximumDeltaTime = dt; }
long long Time::frameCount() { return g_time.frameCount; }
bool Time::inFixedStep() { return g_time.inFixedStep; }

}  // namespace stomp
