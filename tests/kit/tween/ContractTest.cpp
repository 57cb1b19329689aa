// The shared contract, run over every member that moves a value.
#include <gtest/gtest.h>

#include <memory>

#include "Members.h"
#include "platform/core/Time.h"
#include "support/Fixture.h"

namespace stomp::test {
namespace contract_test {
namespace {

// One member on a fresh object, started (settled on its out side).
struct Rig {
  // The counters are hooked up before the first step, so a completion reported while the member
  // settles would be counted too. The callbacks hold `this`, so a Rig must stay where it was
  // built, and `member` is a reference, so the list it comes from must outlive the Rig.
  explicit Rig(const Member& m, bool start = true) : member(m) {
    go = f.engine().CreateGameObject(m.name);
    t = m.add(go);
    t->onInComplete.AddFunction([this] { ++ins; });
    t->onOutComplete.AddFunction([this] { ++outs; });
    if (start) Step(1);
  }
  // A move covers 8 units in four of these frames, so each frame changes a linear value by 2.
  void Step(int frames) { f.Step(frames, kQuarter); }
  float value() const { return member.read(go); }

  Fixture f;
  const Member& member;
  GameObject* go = nullptr;
  TweenComponent* t = nullptr;
  int ins = 0, outs = 0;
};

// This allows for rounding in the value read back, yet is far below the 2 units of a single frame.
constexpr float kTol = 1e-3f;

TEST(TweenContract, InTwiceDoesNothingTheSecondTimeEvenMidMove) {
  for (const Member& m : Members()) {
    SCOPED_TRACE(m.name);
    Rig r(m);
    EXPECT_NEAR(r.value(), kOut, kTol);
    r.t->In();
    r.Step(2);
    EXPECT_NEAR(r.value(), 4, kTol);
    // Halfway is 4. A second call that restarted the move would drop the value to 0 and reach only
    // 4 two frames later, not 8.
    r.t->In();
    EXPECT_NEAR(r.value(), 4, kTol);
    r.Step(2);
    EXPECT_NEAR(r.value(), kIn, kTol);
    // Another full move's worth of frames gives a duplicate move time to finish, so the count of
    // one rules that out as well.
    r.Step(4);
    EXPECT_EQ(r.ins, 1);
    EXPECT_TRUE(r.t->State());
  }
}

TEST(TweenContract, OutDuringAMoveInJumpsToTheInValueThenMovesOut) {
  for (const Member& m : Members()) {
    SCOPED_TRACE(m.name);
    Rig r(m);
    r.t->In();
    r.Step(2);
    // The cut-off move stood at 4. The jump to 8 happens inside the call, so the next frame shows
    // 8 - 2 = 6, and the interrupted move in never reports its completion.
    r.t->Out();
    EXPECT_NEAR(r.value(), kIn, kTol);
    EXPECT_FALSE(r.t->State());
    r.Step(1);
    EXPECT_NEAR(r.value(), 6, kTol);
    r.Step(3);
    EXPECT_NEAR(r.value(), kOut, kTol);
    EXPECT_EQ(r.ins, 0);
    EXPECT_EQ(r.outs, 1);
  }
}

TEST(TweenContract, ForceInRestartsFromTheOutValueWithItsFullDelay) {
  for (const Member& m : MembersWhere(&Member::delay)) {
    SCOPED_TRACE(m.name);
    Rig r(m);
    r.t->delayIn = 0.5f;
    r.t->In();
    // Half a second of delay takes two frames, so the third is the first to move: 0 + 2.
    r.Step(3);
    EXPECT_NEAR(r.value(), 2, kTol);
    r.t->ForceIn();
    EXPECT_NEAR(r.value(), kOut, kTol);
    r.Step(2);  // the whole delay again
    EXPECT_NEAR(r.value(), kOut, kTol);
    r.Step(4);
    EXPECT_NEAR(r.value(), kIn, kTol);
    EXPECT_EQ(r.ins, 1);
  }
}

TEST(TweenContract, ForceSetStateDuringAMoveOutLetsTheMoveFinish) {
  for (const Member& m : Members()) {
    SCOPED_TRACE(m.name);
    Rig r(m);
    r.t->In();
    r.Step(4);
    r.t->Out();
    r.Step(2);
    // The value jumps from 4 to 8 at once, but the running move is not stopped: its last two
    // frames still take the value to 0 and report completion.
    r.t->ForceSetState(true);
    EXPECT_TRUE(r.t->State());
    EXPECT_NEAR(r.value(), kIn, kTol);
    r.Step(2);
    EXPECT_NEAR(r.value(), kOut, kTol);
    EXPECT_EQ(r.outs, 1);
    // Members whose completion does not write the state keep the forced one.
    EXPECT_EQ(r.t->State(), !m.writesState);
  }
}

TEST(TweenContract, ChainedOutStartsFromTheInValueWhenTheMoveInCompletes) {
  for (const Member& m : MembersWhere(&Member::chain)) {
    SCOPED_TRACE(m.name);
    Rig r(m);
    r.t->triggerOutWhenInComplete = true;
    bool stateSeen = false;
    // This samples the state from inside the callback. It is still true where the callbacks run
    // before the chained move out, and already false where the chain comes first.
    r.t->onInComplete.AddFunction([&] { stateSeen = r.t->State(); });
    r.t->In();
    r.Step(4);
    EXPECT_EQ(r.ins, 1);
    EXPECT_EQ(stateSeen, m.stateAtInCallback);
    EXPECT_FALSE(r.t->State());
    // The chained move uses up no time in the frame that starts it, so it needs four frames of its
    // own: 4 after two, 0 after four.
    EXPECT_NEAR(r.value(), kIn, kTol);
    r.Step(2);
    EXPECT_NEAR(r.value(), 4, kTol);
    r.Step(2);
    EXPECT_NEAR(r.value(), kOut, kTol);
    EXPECT_EQ(r.outs, 1);
  }
}

TEST(TweenContract, DestroyAndDeactivateRunInTheMembersOrder) {
  for (const Member& m : MembersWhere(&Member::destroy)) {
    SCOPED_TRACE(m.name);
    Rig r(m);
    r.t->destroyWhenOut = r.t->disactiveWhenOut = true;
    bool activeSeen = false, markedSeen = false;
    r.t->onOutComplete.AddFunction([&] { activeSeen = r.go->activeSelf(), markedSeen = r.go->pendingDestroy(); });
    r.t->In();
    r.Step(4);
    r.t->Out();
    // The handle turns false once the object is gone, which `r.go` cannot show: that pointer must
    // not be used after the frame that destroys the object.
    Ref<GameObject> ref(r.go);
    r.Step(3);
    EXPECT_TRUE(ref);
    EXPECT_EQ(r.outs, 0);
    r.Step(1);  // completes, then the frame ends
    EXPECT_EQ(r.outs, 1);
    EXPECT_EQ(activeSeen, m.activeAtOutCallback);
    EXPECT_EQ(markedSeen, !m.activeAtOutCallback);
    EXPECT_FALSE(ref);
  }
}

TEST(TweenContract, RealTimeMovesGoOnWhileTheTimeScaleIsZero) {
  for (const Member& m : Members()) {
    for (bool realTime : {true, false}) {
      SCOPED_TRACE(m.name + (realTime ? " real time" : " game time"));
      Rig r(m);
      r.t->ignoreTimeScale = realTime;
      Time::setTimeScale(0);
      r.t->In();
      r.Step(4);
      // A member without the option stands still even with the flag set, so both conditions are
      // needed for a move.
      const bool moves = m.timeScale && realTime;
      EXPECT_NEAR(r.value(), moves ? kIn : kOut, kTol);
      EXPECT_EQ(r.ins, moves ? 1 : 0);
      // The time scale is shared by the whole program, so it must be back at 1 before the next Rig
      // settles.
      Time::setTimeScale(1);
    }
  }
}

TEST(TweenContract, ADestroyedMemberIsNeverCalledByItsRunningMove) {
  for (const Member& m : Members()) {
    SCOPED_TRACE(m.name);
    Rig r(m);
    r.t->In();
    r.Step(1);
    r.f.engine().Destroy(r.go);
    r.Step(1);
    // The move had three frames left when its object was destroyed, so eight more are enough for a
    // surviving move to complete.
    r.Step(8);  // a call into the freed component here would be caught by the sanitizers
    EXPECT_EQ(r.ins, 0);
  }
}

}  // namespace
}  // namespace contract_test
}  // namespace stomp::test
