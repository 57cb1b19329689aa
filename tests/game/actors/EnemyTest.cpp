#include <gtest/gtest.h>

#include "StreetLevel.h"
#include "game/actors/Street.h"
#include "game/fsm/StateKeeper.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"

namespace stomp {
namespace enemy_test {
namespace {

using test::BubbleCount;
using test::FieldOf;
using test::StreetLevel;

constexpr float kDt = StreetLevel::kDt;

std::string StateOf(const EnemyCon* e) { return FieldOf(*e, "fsm").get<std::string>(); }
Animator* AnimatorOf(const EnemyCon* e) { return e->GetComponent<Animator>(); }
Vector3 Pos(const EnemyCon* e) { return e->transform()->position(); }
Vector3 Fwd(const EnemyCon* e) { return e->transform()->forward(); }

// The facing that turns the enemy's back on `from`, in the ground plane.
Vector3 AwayFrom(const EnemyCon* e, Vector3 from) {
  Vector3 d = Pos(e) - from;
  return Vector3{d.x, 0, d.z}.Normalized();
}

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// [SECTION] scare

TEST(EnemyScare, FootfallBelow3mPushesShowsABubbleAndShakesOneFrameLater) {
  struct Case {
    float distance;
    bool scared;
  };
  for (Case c : {Case{2.99f, true}, Case{3.0f, false}}) {
    SCOPED_TRACE(c.distance);
    StreetLevel level;
    EnemyCon* e = level.AddEnemy({0, 0, 0}, {0, 0, 1});
    level.Step();
    Vector3 at = Pos(e);
    level.left->SetPosition(at + Vector3{-c.distance, 0, 0});
    level.Footfall(level.left);
    EXPECT_EQ(e->isFly, c.scared);
    EXPECT_EQ(BubbleCount(level.engine()), c.scared ? 1 : 0);
    ExpectNear(e->GetComponent<Rigidbody>()->velocity(), c.scared ? Vector3{1.5f, 0, 0} : Vector3{});
    EXPECT_EQ(StateOf(e), "Patrol");  // the switch waits for the enemy's next frame
    level.Step();
    EXPECT_EQ(StateOf(e), c.scared ? "Shake" : "Patrol");
    EXPECT_FALSE(e->isFly);
  }
}

TEST(EnemyScare, ShakeFacesAwayPlaysInPlaceThenRunsOffJustAfterOneSecond) {
  StreetLevel level;
  EnemyCon* e = level.AddEnemy({0, 0, 0}, {0, 0, 1});
  Animator* ani = AnimatorOf(e);
  ani->applyRootMotion = true;
  level.Step();
  level.left->SetPosition(Pos(e) + Vector3{0, 0, 2});  // in front: it turns to face -z
  level.Footfall(level.left);                          // frame N
  level.Step();                                        // N+1: into the shake
  ASSERT_EQ(StateOf(e), "Shake");
  ExpectNear(Fwd(e), {0, 0, -1});
  EXPECT_FALSE(ani->applyRootMotion);
  level.Step();  // N+2: the animation has taken the trigger
  EXPECT_EQ(ani->currentStateName(), "Shake");
  // 8 frames of 0.125 s bring the count to exactly 1 s: not yet above it.
  level.Step(7);
  EXPECT_FALSE(ani->applyRootMotion);
  level.Step();
  EXPECT_TRUE(ani->applyRootMotion);
  // The shake never goes back to walking.
  level.Step(16);
  EXPECT_EQ(StateOf(e), "Shake");
}

TEST(EnemyScare, ShakingEnemyDoesNotWalkAndRunsOffByRootMotionOnly) {
  StreetLevel level;
  EnemyCon* e = level.AddEnemy({0, 0, 0}, {0, 0, 1});
  e->GetComponent<Rigidbody>()->drag = 1000;  // damp the push so only walking would move it
  level.Step();
  level.left->SetPosition(Pos(e) + Vector3{2, 0, 0});
  level.Footfall(level.left);
  level.Step(2);
  Vector3 still = Pos(e);
  level.Step(7);  // shaking in place
  EXPECT_NEAR(HorizontalDistance(Pos(e), still), 0, 0.01f);
  level.Step(12);  // root motion on: the clip runs it off along its facing (-x, away from the foot)
  EXPECT_LT(Pos(e).x, still.x - 1.0f);
}

TEST(EnemyScare, NewFootfallRestartsTheShakeWithNewFacingAndRootMotionOff) {
  StreetLevel level;
  EnemyCon* e = level.AddEnemy({0, 0, 0}, {0, 0, 1});
  e->GetComponent<Rigidbody>()->drag = 1000;  // keep the pushes from sliding it about
  Animator* ani = AnimatorOf(e);
  level.Step();
  level.left->SetPosition(Pos(e) + Vector3{0, 0, 2});
  level.Footfall(level.left);
  level.Step(10);
  ASSERT_TRUE(ani->applyRootMotion);
  float before = ani->normalizedTime();
  level.right->SetPosition(Pos(e) + Vector3{2, 0, 0});
  level.Footfall(level.right);
  EXPECT_EQ(BubbleCount(level.engine()), 2);
  level.Step();
  ExpectNear(Fwd(e), AwayFrom(e, level.right->position()), 1e-3f);
  EXPECT_LT(Fwd(e).x, -0.9f);  // it had faced -z; now it faces away from the new foot
  EXPECT_FALSE(ani->applyRootMotion);
  EXPECT_FALSE(e->isFly);
  EXPECT_LT(ani->normalizedTime(), before);  // the "Shake" trigger played it again
  level.Step(8);
  EXPECT_FALSE(ani->applyRootMotion);  // the second counts from the restart
  level.Step();
  EXPECT_TRUE(ani->applyRootMotion);
}

// [SECTION] walking and feet

TEST(EnemyWalk, WalksAtOneMetrePerSecondAlongItsFacing) {
  StreetLevel level;
  EnemyCon* e = level.AddEnemy({0, 0, 0}, {1, 0, 0});
  level.Step(8);
  ExpectNear(Pos(e), {1, 0, 0}, 1e-3f);
}

struct FootCase {
  const char* what;
  bool rightFoot;
  Vector3 foot;  // relative to where the enemy stands when it tests
  bool footIsOther;
  bool turns;
};

TEST(EnemyWalk, FootInFrontTurnsItBackByWindowAngleAndRaisedFootRules) {
  const FootCase cases[] = {
      {"left, 0.9 aside, 1.0 before", false, {0.9f, 0, 1.0f}, false, true},
      {"right, 0.9 aside, 1.0 before", true, {0.9f, 0, 1.0f}, false, true},
      {"z 1.1 outside", false, {0.9f, 0, 1.1f}, false, false},
      {"x 1.0 outside", false, {1.0f, 0, 1.0f}, false, false},
      {"behind", false, {0.5f, 0, -0.5f}, false, false},
      {"lifting foot raised 0.4", true, {0.5f, 0.4f, 0.5f}, true, false},
      {"lifting foot at 0.39", true, {0.5f, 0.39f, 0.5f}, true, true},
      {"landed foot is never tested for height", true, {0.5f, 1.0f, 0.5f}, false, true},
  };
  for (const FootCase& c : cases) {
    SCOPED_TRACE(c.what);
    StreetLevel level;
    Transform* foot = c.rightFoot ? level.right : level.left;
    Transform* other = c.rightFoot ? level.left : level.right;
    level.gm->currentPoint = c.footIsOther ? other : foot;
    level.gm->otherPoint = c.footIsOther ? foot : other;
    // It walks one frame before its first test: start it that far back.
    EnemyCon* e = level.AddEnemy({0, 0, -kDt}, {0, 0, 1});
    foot->SetPosition(c.foot);
    level.Step();
    Animator* ani = AnimatorOf(e);
    ExpectNear(Fwd(e), c.turns ? Vector3{0, 0, -1} : Vector3{0, 0, 1});
    EXPECT_EQ(ani->GetBool("isLeave"), c.turns);
    float z = Pos(e).z;
    level.Step();
    EXPECT_NEAR(Pos(e).z, z + (c.turns ? -0.5f : 1.0f) * kDt, 1e-4f);
  }
}

TEST(EnemyWalk, TurnsOnlyOnceAtTheSameFoot) {
  StreetLevel level;
  level.gm->currentPoint = level.left;
  level.gm->otherPoint = level.right;
  EnemyCon* e = level.AddEnemy({0, 0, -kDt}, {0, 0, 1});
  level.left->SetPosition({0.5f, 0, 0.5f});
  level.Step(6);
  ExpectNear(Fwd(e), {0, 0, -1});
  EXPECT_NEAR(Pos(e).z, -5 * 0.5f * kDt, 1e-4f);
}

TEST(EnemyWalk, RaisedLeftFootInFrontHidesTheRightFootForThatFrame) {
  StreetLevel level;
  level.gm->currentPoint = level.right;
  level.gm->otherPoint = level.left;
  EnemyCon* e = level.AddEnemy({0, 0, -kDt}, {0, 0, 1});
  level.left->SetPosition({0.5f, 1.0f, 0.5f});
  level.right->SetPosition({-0.5f, 0, 0.5f});
  level.Step();
  ExpectNear(Fwd(e), {0, 0, 1});
  EXPECT_FALSE(AnimatorOf(e)->GetBool("isLeave"));
}

// [SECTION] level end

TEST(EnemyLevelEnd, GameOverTurnsWalkingAndShakingEnemiesAwayFromTheGiant) {
  StreetLevel level;  // the giant stands at (0, 0, -20)
  EnemyCon* walker = level.AddEnemy({5, 0, -20}, {1, 0, 0});
  EnemyCon* shaker = level.AddEnemy({-5, 0, -20}, {-1, 0, 0});
  shaker->GetComponent<Rigidbody>()->drag = 1000;  // the push must not slide it along z
  level.Step();
  level.left->SetPosition(Pos(shaker) + Vector3{0, 0, 1});
  level.Footfall(level.left);
  level.Step();
  ASSERT_EQ(StateOf(shaker), "Shake");
  ExpectNear(Fwd(shaker), AwayFrom(shaker, level.left->position()), 1e-3f);  // before the end
  ASSERT_LT(Fwd(shaker).z, -0.9f);
  level.gm->GameOverAction.Invoke();
  ExpectNear(Fwd(walker), {1, 0, 0}, 1e-3f);
  ExpectNear(Fwd(shaker), {-1, 0, 0}, 1e-2f);
  EXPECT_TRUE(AnimatorOf(walker)->GetBool("isLeave"));
  EXPECT_TRUE(AnimatorOf(shaker)->GetBool("isLeave"));
  EXPECT_EQ(StateOf(shaker), "Shake");
  float x = Pos(walker).x;
  level.Step();
  EXPECT_NEAR(Pos(walker).x, x + 0.5f * kDt, 1e-3f);  // walks off at 0.5 m/s
}

TEST(EnemyLevelEnd, AfterTheEndWalkersKeepWalkingPastFeetAndShakersFreeze) {
  StreetLevel level;
  level.gm->currentPoint = level.left;
  level.gm->otherPoint = level.right;
  EnemyCon* shaker = level.AddEnemy({-5, 0, 0}, {0, 0, 1});
  level.Step();
  level.right->SetPosition(Pos(shaker) + Vector3{0, 0, 1});
  level.Footfall(level.right);
  level.Step(3);
  ASSERT_EQ(StateOf(shaker), "Shake");
  // The handler has not run through the event: the walker's own frame runs it.
  level.gm->isGameOver = true;
  EnemyCon* walker = level.AddEnemy({0, 0, -kDt - 0.5f * kDt}, {0, 0, 1});
  level.left->SetPosition({0.5f, 0, 0.5f});
  level.Step();  // walker starts: handler via Act (turns from the giant at -20: keeps +z)
  ExpectNear(Fwd(walker), {0, 0, 1}, 1e-3f);
  EXPECT_TRUE(AnimatorOf(walker)->GetBool("isLeave"));
  level.Step(4);  // walks through the foot's window without turning
  ExpectNear(Fwd(walker), {0, 0, 1}, 1e-3f);
  Animator* ani = AnimatorOf(shaker);
  level.Step(16);  // the shake timer no longer runs
  EXPECT_FALSE(ani->applyRootMotion);
}

TEST(EnemyLevelEnd, LateGameOverAfterTheEnemyWasDestroyedIsSafe) {
  StreetLevel level;
  int overs = level.gm->GameOverAction.Count();
  Ref<EnemyCon> e = level.AddEnemy({0, 0, 0}, {0, 0, 1});
  level.Step();
  EXPECT_EQ(level.gm->GameOverAction.Count(), overs + 1);
  int steps = level.gm->zhenDong.Count();
  Destroy(e->gameObject());
  level.Step();
  ASSERT_FALSE(e);
  EXPECT_EQ(level.gm->zhenDong.Count(), steps - 1);        // Fly left with the enemy
  EXPECT_EQ(level.gm->GameOverAction.Count(), overs + 1);  // the patrol state stays
  level.gm->GameOverAction.Invoke();
  EXPECT_EQ(level.gm->GameOverAction.Count(), overs);  // and removes itself
  level.gm->GameOverAction.Invoke();
  level.Step();
  EXPECT_EQ(level.engine().GetModule<StateKeeper>().keptCount(), 0);
}

TEST(EnemyLevelEnd, EnemyPastTheStreetEndsIsDestroyedAndUntouchedByALaterGameOver) {
  struct Case {
    float x;
    Vector3 facing;
  };
  for (Case c : {Case{9.95f, {1, 0, 0}}, Case{-29.95f, {-1, 0, 0}}}) {
    SCOPED_TRACE(c.x);
    StreetLevel level;
    Ref<EnemyCon> e = level.AddEnemy({c.x, 0, 0}, c.facing);
    level.Step();
    EXPECT_FALSE(e);
    level.gm->GameOverAction.Invoke();
    level.Step();
  }
}

}  // namespace
}  // namespace enemy_test
}  // namespace stomp
