/*
 * Steps the engine for a headless run and, when an outcome is wanted, lets a pilot object decide
 * when to stop. RunFrames creates the pilot even if it is not to drive, because its Update is what
 * notices a win or loss. After each step AutoPilotDone is asked, and ReportOutcome turns the
 * pilot's final state into the exit code.
 */
#include "app/Autoplay.h"

#include <cstdio>

#include "app/AutoPilot.h"
#include "app/Runner.h"
#include "platform/core/Application.h"
#include "platform/core/Console.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"

namespace stomp::app {

namespace {
constexpr long long kFramesAfterEnd = 150;  // let the result page come in before stopping
}  // namespace

bool AutoPilotDone(const AutoPilot* pilot) { return AutoPilotDone(pilot, kFramesAfterEnd); }

AutoPilot* StartAutoPilot(Engine& engine, const Options& o) {
  AutoPilot* pilot = engine.CreateGameObject("AutoPilot")->AddComponent<AutoPilot>();
  pilot->drive = o.autoplay;
  pilot->reaction = o.reaction;
  if (o.rhythm) pilot->PlayRhythm(o.seed);
  return pilot;
}

bool AutoPilotDone(const AutoPilot* pilot, long long framesAfterEnd) {
  // A null pilot is never done. With the outcome at frame 1000 and 150 frames to follow, this
  // turns true at frame 1150.
  return pilot && pilot->outcome() != AutoPilot::Outcome::Playing &&
         Time::frameCount() - pilot->decidedFrame() >= framesAfterEnd;
}

int ReportOutcome(const AutoPilot* pilot, const Engine& engine, const Options& o) {
  AutoPilot::Outcome out = pilot ? pilot->outcome() : AutoPilot::Outcome::Playing;
  const char* word = out == AutoPilot::Outcome::Won ? "won" : out == AutoPilot::Outcome::Lost ? "lost" : "unfinished";
  // Frame and game time of the outcome itself, not of the stop (the result page has come in since).
  const bool decided = pilot && out != AutoPilot::Outcome::Playing;
  long long at = decided ? pilot->decidedFrame() : Time::frameCount();
  const double seconds = decided ? pilot->decidedTime() : Time::time();
  Console::OutF("outcome: %s \"%s\" at frame %lld (%.2f s of game time), %.1f%% of the way", word,
                engine.activeSceneName().c_str(), at, seconds,
                pilot ? 100.0 * static_cast<double>(pilot->progress()) : 0.0);
  if (o.autoplay && pilot) Console::OutF(", %d stops", pilot->stops());
  Console::Out("\n");
  return out == AutoPilot::Outcome::Won ? kRan : kLost;
}

int RunFrames(const Options& o, Engine& engine) {
  const bool watch = o.autoplay || o.outcome;
  // A negative count selects a default: 7200 frames when watching for an outcome, else 600. At a
  // step of 1/60 s that is 120 s or 10 s of game time.
  long long frames = o.frames < 0 ? (watch ? 7200 : 600) : o.frames;
  if (!watch) {
    for (long long f = 0; f < frames && !Application::quitRequested(); ++f) engine.Step(o.dt);
    return kRan;
  }
  Ref<AutoPilot> pilot(StartAutoPilot(engine, o));
  const long long afterEnd = o.endAtOutcome ? 0 : kFramesAfterEnd;
  for (long long f = 0; f < frames && !Application::quitRequested(); ++f) {
    engine.Step(o.dt);
    // Asked after the step, since the pilot notes the outcome inside it; with afterEnd at 0 the
    // loop ends right after that step.
    if (AutoPilotDone(pilot.get(), afterEnd)) break;
  }
  return ReportOutcome(pilot.get(), engine, o);
}

}  // namespace stomp::app
