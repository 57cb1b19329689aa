#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenModule.h"
#include "support/Fixture.h"

namespace stomp {
namespace tween_test {
namespace {

using test::Fixture;

// Quarter-second frames are exact in binary, so the expected values are exact too.
constexpr float kQuarter = 0.25f;

// A float that can be moved and that records what the motion did to it. The lambdas capture this,
// so a Box must stay at its address and remain alive while its motion is being stepped.
struct Box {
  explicit Box(float start) : value(start) {}
  float value = 0;
  std::vector<float> writes;
  int completions = 0;
  Tween Move(float to, float duration) {
    // Linear keeps the expected values to simple fractions of the distance. Tests that need
    // another callback call OnComplete again on the returned handle, which replaces this one.
    return Tweening::To([this] { return value; }, [this](float v) { value = v, writes.push_back(v); }, to, duration)
        .SetEase(Ease::Linear)
        .OnComplete([this] { ++completions; });
  }
};

TEST(Tween, MovesFromTheGetterToExactlyTheEndThenCompletesOnce) {
  Fixture f;
  Box b{2};
  Tween t = b.Move(6, 1);
  EXPECT_TRUE(t.IsActive());
  f.Step(4, kQuarter);
  // The distance is 4 over four frames, so each frame adds 1. The start value 2 is not written
  // back, and the last write is the end value itself.
  EXPECT_EQ(b.writes, (std::vector<float>{3, 4, 5, 6}));
  EXPECT_EQ(b.completions, 1);
  EXPECT_FALSE(t.IsActive());
  // Frames after the end prove that neither the setter nor the callback runs again.
  f.Step(3, kQuarter);
  EXPECT_EQ(b.writes.size(), 4u);
  EXPECT_EQ(b.completions, 1);
}

TEST(Tween, AZeroDurationMotionLandsOnTheEndAtTheNextUpdate) {
  Fixture f;
  Box b{1};
  // The returned handle is dropped here, and the motion still runs: a handle does not own its
  // motion.
  b.Move(9, 0);
  EXPECT_EQ(b.value, 1);
  f.Step(1, kQuarter);
  EXPECT_EQ(b.value, 9);
  EXPECT_EQ(b.completions, 1);
}

TEST(Tween, DelayWaitsWithoutCallsThenReadsTheStartValue) {
  Fixture f;
  Box b{0};
  Tween t = b.Move(10, 0.5f).SetDelay(0.5f);
  f.Step(1, kQuarter);
  EXPECT_TRUE(b.writes.empty());
  EXPECT_TRUE(t.IsActive());
  EXPECT_FALSE(t.IsPlaying());
  b.value = 6;  // changed during the delay: the motion starts from here
  // The first of these frames uses up the rest of the 0.5 s delay and writes the start value 6 at
  // progress 0. The next two are at halfway and at the end: 6 + 4 * 0.5 = 8, then 10.
  f.Step(3, kQuarter);
  EXPECT_EQ(b.writes, (std::vector<float>{6, 8, 10}));
  EXPECT_EQ(b.completions, 1);
}

TEST(Tween, RealTimeMotionsRunAtTimeScaleZeroAndGameTimeMotionsStandStill) {
  Fixture f;
  Box real{0}, game{0};
  real.Move(1, 1).SetUpdate(true);
  game.Move(1, 1);
  Time::setTimeScale(0);
  f.Step(4, kQuarter);
  EXPECT_EQ(real.value, 1);
  EXPECT_EQ(real.completions, 1);
  EXPECT_EQ(game.value, 0);
  EXPECT_EQ(game.completions, 0);
  Time::setTimeScale(0.5f);
  // Four quarter-second frames at half scale give 0.5 s of game time, half of the one-second
  // motion.
  f.Step(4, kQuarter);
  EXPECT_FLOAT_EQ(game.value, 0.5f);
  // The scale is set through a static call and not through the fixture, so the test puts it back
  // to 1 before it ends.
  Time::setTimeScale(1);
}

TEST(Tween, KillStopsEverySetterAndCompletionCall) {
  Fixture f;
  Box b{0};
  Tween t = b.Move(1, 1);
  f.Step(1, kQuarter);
  t.Kill();
  EXPECT_FALSE(t.IsActive());
  f.Step(8, kQuarter);
  EXPECT_EQ(b.writes, (std::vector<float>{0.25f}));
  EXPECT_EQ(b.completions, 0);
  t.Kill();  // again, and after the end: nothing
}

TEST(Tween, KillInsideACompletionCallbackIsSafe) {
  Fixture f;
  Box a{0}, other{0};
  Tween ta = a.Move(1, 0.5f);
  Tween to = other.Move(1, 2);
  // This replaces the callback set in Move, so the count has to be raised here as well. If both
  // ran, completions would be 2.
  ta.OnComplete([&] {
    ++a.completions;
    ta.Kill();  // itself, already ended: nothing
    to.Kill();  // another one, mid-way: it stops at once
  });
  f.Step(2, kQuarter);  // the first completes before the other's second update
  EXPECT_EQ(a.completions, 1);
  EXPECT_EQ(a.value, 1);
  // One frame of 0.25 s out of 2 s gives 0.125. The motion of a was started first and is updated
  // first, so in the second frame its callback kills the other before that one writes again.
  EXPECT_EQ(other.writes, (std::vector<float>{0.125f}));
  f.Step(8, kQuarter);
  EXPECT_EQ(other.writes.size(), 1u);
  EXPECT_EQ(other.completions, 0);
  EXPECT_EQ(Tweening::ActiveCount(), 0);
}

TEST(Tween, KillInsideTheOwnSetterStopsBeforeCompletion) {
  Fixture f;
  float v = 0;
  int done = 0;
  // Declared before the motion exists so that the setter can capture it by reference. To does not
  // call the setter itself, so t is already assigned when the first frame runs it.
  Tween t;
  t = Tweening::To([&] { return v; }, [&](float x) { v = x, t.Kill(); }, 1.0f, 1.0f).OnComplete([&] { ++done; });
  f.Step(8, kQuarter);
  // No SetEase here, so the default curve applies. The motion goes from 0 to 1, which makes the
  // written value equal to the eased progress of the first frame.
  EXPECT_FLOAT_EQ(v, EvaluateEase(kDefaultEase, 0.25f));
  EXPECT_EQ(done, 0);
}

TEST(Tween, AMotionStartedInACompletionCallbackBeginsWithTheNextFrame) {
  Fixture f;
  Box b{0};
  Tween first = b.Move(1, 0.25f);
  Tween second;
  // The new motion is added while the motions are being updated. It must not advance in that same
  // frame, or the value would already have left 1 at the first check below.
  first.OnComplete([&] { second = b.Move(0, 0.5f); });
  f.Step(1, kQuarter);
  EXPECT_EQ(b.value, 1);
  EXPECT_TRUE(second.IsActive());
  f.Step(1, kQuarter);
  // One frame into a 0.5 s motion from 1 to 0 is halfway.
  EXPECT_FLOAT_EQ(b.value, 0.5f);
  f.Step(1, kQuarter);
  EXPECT_EQ(b.value, 0);
}

struct Owner : Component {
  float value = 0;
  int completions = 0;
};

TEST(Tween, AMotionLinkedToADestroyedComponentStopsWithoutCalls) {
  Fixture f;
  auto* go = f.engine().CreateGameObject("o");
  auto* owner = go->AddComponent<Owner>();
  // Kept outside the component, so the last written value can still be read after the owner is
  // gone.
  float seen = 0;
  int done = 0;
  Tweening::To([owner] { return owner->value; }, [owner, &seen](float v) { owner->value = v, seen = v; }, 1.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetLink(owner)
      .OnComplete([&done] { ++done; });
  f.Step(1, kQuarter);
  EXPECT_FLOAT_EQ(seen, 0.25f);
  // Destroy takes effect at the end of the next frame, so the motion still gets one more update,
  // which brings seen from 0.25 to 0.5.
  f.engine().Destroy(go);
  f.Step(1, kQuarter);  // the object is removed at the end of this frame
  f.Step(8, kQuarter);  // the owner's memory is gone: a call here would be a fault
  EXPECT_FLOAT_EQ(seen, 0.5f);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(Tweening::ActiveCount(), 0);
}

// A motion bound to a value or to a value and an apply function moves exactly as the one
// with a getter and a setter: start read when the delay ends, every write, the exact end,
// one completion; a kill from inside `apply` ends it there.
TEST(Tween, TypedTargetsMoveAsGetterAndSetterMotionsDo) {
  struct Applied {
    float current = 0;
    std::vector<float> writes;
    Tween self;
    float killAt = -1;
    static void Apply(void* obj, float v) {
      auto* a = static_cast<Applied*>(obj);
      a->current = v, a->writes.push_back(v);
      if (v == a->killAt) a->self.Kill();
    }
  };
  enum class Form { Callables, Value, Apply };
  for (float killAt : {-1.0f, 5.0f})
    for (Form form : {Form::Callables, Form::Value, Form::Apply}) {
      Fixture f;
      Applied a;
      a.killAt = killAt;
      int done = 0;
      const float end = 6;
      Tween t = form == Form::Callables
                    ? Tweening::To([&a] { return a.current; }, [&a](float v) { Applied::Apply(&a, v); }, end, 1.0f)
                : form == Form::Value ? Tweening::To(&a.current, end, 1.0f)
                                      : Tweening::To(&a.current, &Applied::Apply, &a, end, 1.0f);
      a.self = t;
      t.SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&done] { ++done; });
      f.Step(1, kQuarter);
      a.current = 2;  // read when the delay ends, not when the motion was made
      f.Step(8, kQuarter);
      const char* name = form == Form::Callables ? "callables" : form == Form::Value ? "value" : "apply";
      if (form == Form::Value) {
        EXPECT_EQ(a.current, 6) << name;
        EXPECT_EQ(done, 1) << name;
        continue;
      }
      const std::vector<float> want = killAt < 0 ? std::vector<float>{2, 3, 4, 5, 6} : std::vector<float>{2, 3, 4, 5};
      EXPECT_EQ(a.writes, want) << name << ", kill at " << killAt;
      EXPECT_EQ(done, killAt < 0 ? 1 : 0) << name;
      EXPECT_FALSE(t.IsActive()) << name;
    }
}

TEST(Tween, AValueMotionLinkedToADestroyedComponentStopsWritingIt) {
  Fixture f;
  auto* go = f.engine().CreateGameObject("o");
  auto* owner = go->AddComponent<Owner>();
  Tweening::To(&owner->value, 1.0f, 1.0f).SetEase(Ease::Linear).SetLink(owner);
  f.Step(1, kQuarter);
  EXPECT_FLOAT_EQ(owner->value, 0.25f);
  f.engine().Destroy(go);
  f.Step(9, kQuarter);  // a write into the destroyed owner would be a fault under the sanitizers
  EXPECT_EQ(Tweening::ActiveCount(), 0);
}

TEST(Tween, EveryValueKindMovesAllItsPartsAlongTheSameCurve) {
  Fixture f;
  Color c{0, 0, 0, 0};
  Vector3 v3{0, 0, 0};
  Vector4 v4{0, 0, 0, 0};
  Tweening::To([&] { return c; }, [&](Color x) { c = x; }, Color{1, 2, 3, 4}, 1).SetEase(Ease::InQuad);
  Tweening::To([&] { return v3; }, [&](Vector3 x) { v3 = x; }, Vector3{4, 8, -4}, 1).SetEase(Ease::InQuad);
  Tweening::To([&] { return v4; }, [&](Vector4 x) { v4 = x; }, Vector4{4, 8, 12, 16}, 1).SetEase(Ease::InQuad);
  // The expected parts are a quarter of the end values, for example 4, 8, -4 becomes 1, 2, -1.
  // Colour parts above 1 are not clamped on the way or at the end.
  f.Step(2, kQuarter);  // t = 0.5, InQuad 0.25
  EXPECT_EQ(c, (Color{0.25f, 0.5f, 0.75f, 1}));
  EXPECT_EQ(v3, (Vector3{1, 2, -1}));
  EXPECT_EQ(v4, (Vector4{1, 2, 3, 4}));
  f.Step(2, kQuarter);
  EXPECT_EQ(c, (Color{1, 2, 3, 4}));
  EXPECT_EQ(v3, (Vector3{4, 8, -4}));
  EXPECT_EQ(v4, (Vector4{4, 8, 12, 16}));
}

TEST(Tween, AStaleHandleNeverReachesTheMotionThatReusedItsSlot) {
  Fixture f;
  Box a{0}, b{0};
  Tween old = a.Move(1, 0.25f);
  f.Step(1, kQuarter);
  ASSERT_FALSE(old.IsActive());
  Tween fresh = b.Move(1, 1);  // takes the freed slot
  EXPECT_FALSE(old == fresh);
  old.Kill();
  // Setters on a stale handle must do nothing. If the delay reached the new motion, b would still
  // be 0 after the next frame, and with InQuad it would be 0.0625 instead of 0.25.
  old.SetDelay(5).SetEase(Ease::InQuad);
  f.Step(1, kQuarter);
  EXPECT_FLOAT_EQ(b.value, 0.25f);
  EXPECT_TRUE(fresh.IsActive());
}

// Motions made between updates wait for the next one, in the order they were made; one
// killed before its first update never runs, and a slot freed that way serves the next.
TEST(Tween, MotionsMadeBetweenUpdatesJoinInOrderAndOnesKilledFirstNeverRun) {
  Fixture f;
  f.Step(1, kQuarter);
  std::vector<int> order;
  float v[3] = {0, 0, 0};
  auto make = [&](int i) {
    return Tweening::To([&v, i] { return v[i]; }, [&v, &order, i](float x) { v[i] = x, order.push_back(i); }, 1.0f,
                        1.0f)
        .SetEase(Ease::Linear);
  };
  Tween t0 = make(0);
  Tween t1 = make(1);
  t1.Kill();
  Tween t2 = make(2);  // may take t1's slot
  EXPECT_FALSE(t1 == t2);
  EXPECT_EQ(Tweening::ActiveCount(), 2);
  f.Step(1, kQuarter);
  EXPECT_EQ(order, (std::vector<int>{0, 2}));
  EXPECT_EQ(v[0], 0.25f);
  EXPECT_EQ(v[1], 0);
  EXPECT_EQ(v[2], 0.25f);
  EXPECT_FALSE(t1.IsActive());
  EXPECT_TRUE(t2.IsPlaying());
}

// The handle is declared outside the scope that holds the engine and the captured v. After that
// scope both are gone, so IsActive, Kill and SetEase have to notice this without touching the old
// motion.
TEST(Tween, AHandleOutlivesItsEngine) {
  Tween t;
  {
    Fixture f;
    float v = 0;
    t = Tweening::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f);
    EXPECT_TRUE(t.IsActive());
  }
  EXPECT_FALSE(t.IsActive());
  t.Kill();
  t.SetEase(Ease::Linear);
}

}  // namespace
}  // namespace tween_test
}  // namespace stomp
