/*
 * Checks when coroutines owned by a component resume and what ends them. Script's routines append
 * a word to its log around their co_await points; the tests start them with StartCoroutine, step
 * the engine and read the log to see how far each has got. The waits cover game time, real time,
 * the next frame and a nested routine, and the endings cover deactivation, an explicit stop and
 * the owner's destruction.
 */
#include <gtest/gtest.h>

#include "platform/scene/Routine.h"
#include "support/Fixture.h"
#include "support/Probe.h"

namespace stomp {
namespace routine_test {
namespace {

using test::Fixture;
using test::Probe;

struct Script : Component {
  std::vector<std::string> log;
  Routine Waits() {
    log.push_back("begin");
    co_await WaitForSeconds{1.0f};
    log.push_back("game");
    co_await WaitForSecondsRealtime{1.0f};
    log.push_back("real");
    co_await NextFrame{};
    log.push_back("frame");
  }
  Routine Inner() {
    log.push_back("inner-begin");
    co_await NextFrame{};
    log.push_back("inner-end");
  }
  Routine Outer() {
    log.push_back("outer-begin");
    co_await Inner();
    log.push_back("outer-end");
  }
  Routine Forever() {
    for (;;) {
      log.push_back("tick");
      co_await NextFrame{};
    }
  }
};

TEST(Routine, RunsAtOnceToTheFirstWaitThenFollowsGameAndRealTime) {
  Fixture f;
  auto* s = f.engine().CreateGameObject("g")->AddComponent<Script>();
  s->StartCoroutine(s->Waits());
  EXPECT_EQ(s->log, (std::vector<std::string>{"begin"}));
  Time::setTimeScale(0.5f);
  f.StepSeconds(1.95f);  // 0.975 s of game time
  EXPECT_EQ(s->log.size(), 1u);
  f.StepSeconds(0.05f);  // game time reaches 1 s at 2 s of real time
  EXPECT_EQ(s->log.back(), "game");
  Time::setTimeScale(0);  // real time goes on
  f.StepSeconds(0.95f);
  EXPECT_EQ(s->log.back(), "game");
  // About 0.05 s of the real second is left, three frames of 1/60 s; the limit of 5 allows for
  // rounding, and the cap of 20 ends the loop if the wait never does.
  int frames = 0;
  while (s->log.back() == "game" && frames < 20) f.Step(), ++frames;
  EXPECT_EQ(s->log.back(), "real");
  EXPECT_LE(frames, 5);  // within 0.1 s of the real second
  f.Step();
  EXPECT_EQ(s->log.back(), "frame");
}

TEST(Routine, NestedRoutineRunsAtOnceAndResumesItsParent) {
  Fixture f;
  auto* s = f.engine().CreateGameObject("g")->AddComponent<Script>();
  s->StartCoroutine(s->Outer());
  EXPECT_EQ(s->log, (std::vector<std::string>{"outer-begin", "inner-begin"}));
  // One frame is enough for both: when Inner finishes, Outer goes on in the same frame instead of
  // waiting for another.
  f.Step();
  EXPECT_EQ(s->log, (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-end"}));
}

TEST(Routine, DeactivationAndStopEndRoutinesDestroyedOwnerToo) {
  Fixture f;
  auto* g = f.engine().CreateGameObject("g");
  auto* s = g->AddComponent<Script>();
  s->StartCoroutine(s->Forever());
  f.Step(2);
  g->SetActive(false);
  g->SetActive(true);
  f.Step(2);
  EXPECT_EQ(s->log.size(), 3u);  // start + two frames, none after deactivation
  RoutineId id = s->StartCoroutine(s->Forever());
  s->StopCoroutine(id);
  f.Step();
  EXPECT_EQ(s->log.size(), 4u);
  s->StartCoroutine(s->Forever());
  // Nothing reads s after this, since it goes with g at the end of the first frame.
  f.engine().Destroy(g);
  f.Step(3);  // no use after free (sanitizer build)
}

}  // namespace
}  // namespace routine_test
}  // namespace stomp
