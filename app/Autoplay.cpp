#include "app/Autoplay.h"

#include <cstdio>

#include "app/AutoPilot.h"
#include "app/Runner.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"

namespace stomp::app {

namespace {
constexpr long long kFramesAfterEnd = 150;  // let the result page come in before stopping
}

AutoPilot* StartAutoPilot(Engine& engine) { return engine.CreateGameObject("AutoPilot")->AddComponent<AutoPilot>(); }

bool AutoPilotDone(const AutoPilot* pilot) {
  return pilot && pilot->outcome() != AutoPilot::Outcome::Playing &&
         Time::frameCount() - pilot->decidedFrame() >= kFramesAfterEnd;
}

int ReportOutcome(const AutoPilot* pilot, const Engine& engine) {
  AutoPilot::Outcome out = pilot ? pilot->outcome() : AutoPilot::Outcome::Playing;
  const char* word = out == AutoPilot::Outcome::Won ? "won" : out == AutoPilot::Outcome::Lost ? "lost" : "unfinished";
  long long at = pilot && out != AutoPilot::Outcome::Playing ? pilot->decidedFrame() : Time::frameCount();
  std::printf("outcome: %s \"%s\" at frame %lld (%.2f s of game time)\n", word, engine.activeSceneName().c_str(), at,
              static_cast<double>(Time::time()));
  std::fflush(stdout);
  return out == AutoPilot::Outcome::Won ? kRan : kLost;
}

int RunFrames(const Options& o, Engine& engine) {
  long long frames = o.frames < 0 ? (o.autoplay ? 7200 : 600) : o.frames;
  if (!o.autoplay) {
    for (long long f = 0; f < frames && !Application::quitRequested(); ++f) engine.Step(o.dt);
    return kRan;
  }
  Ref<AutoPilot> pilot(StartAutoPilot(engine));
  for (long long f = 0; f < frames && !Application::quitRequested(); ++f) {
    engine.Step(o.dt);
    if (AutoPilotDone(pilot.get())) break;
  }
  return ReportOutcome(pilot.get(), engine);
}

}  // namespace stomp::app
