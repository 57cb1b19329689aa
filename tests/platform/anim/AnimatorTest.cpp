/*
 * Runs the `Animator` on a walking figure loaded from the animation fixture and checks poses, clip
 * events, root motion, parameters and transitions. The `AnimatorScene` constructor loads the scene
 * and looks up the walker, and its tests then step the engine and read the results from
 * transforms, the animator or `StepCounter`. Tests that try several settings build a new `Fixture`
 * for each, so that clip time and counted steps start from nothing. A last test covers
 * `RigBuilder` as level data.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/anim/RigBuilder.h"
#include "platform/data/Dump.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Reflect.h"
#include "support/Fixture.h"

namespace stomp {

// Receives the walk clip's events.
class StepCounter : public Component {
 public:
  // Kept as a list, not a count, so that a test can check the order of the feet as well as their
  // number.
  std::vector<int> feet;
  int shaken = 0;
  void Footfall(int foot) { feet.push_back(foot); }
  void Shaken() { ++shaken; }
  static void Reflect(TypeBuilder<StepCounter>& r) {
    r.Base<Component>();
    // The operations are registered by name, which lets clip data refer to them as text; renaming
    // one here means renaming it in the clips too.
    r.Op("Footfall", &StepCounter::Footfall);
    r.Op("Shaken", &StepCounter::Shaken);
  }
};
// The fixture scene names this component in its data, so the type has to be registered before the
// scene loads.
STOMP_REGISTER(StepCounter);

namespace animator_test {
namespace {

using test::Fixture;

class AnimatorScene : public ::testing::Test {
 protected:
  AnimatorScene() : f(Fixture::FixturesDir() + "/anim") {
    f.LoadScene(0);
    walker = f.engine().Find("Walker");
    anim = walker->GetComponent<Animator>();
    counter = walker->GetComponent<StepCounter>();
  }
  float LeftFootY() const { return walker->transform()->Find("Body/LeftFoot")->localPosition().y; }
  Fixture f;
  // These three point into the scene held by `f` and are valid only as long as it is.
  GameObject* walker = nullptr;
  Animator* anim = nullptr;
  StepCounter* counter = nullptr;
};

TEST_F(AnimatorScene, FootfallOfALoopingTwoStepClipFiresOncePerStep) {
  // Frame lengths that land exactly on the event times, or between them, or skip over several.
  for (float dt : {1.0f / 60, 1.0f / 30, 0.25f, 0.3f}) {
    Fixture g(Fixture::FixturesDir() + "/anim");
    g.LoadScene(0);
    auto* c = g.engine().Find("Walker")->GetComponent<StepCounter>();
    // Rounded, because a quotient such as 3 / 0.3 may fall just under 10, and plain truncation
    // would lose a frame. Three seconds are three loops of two steps whatever the frame length.
    g.Step(static_cast<int>(std::lround(3.0f / dt)), dt);
    EXPECT_EQ(c->feet, (std::vector<int>{0, 1, 0, 1, 0, 1})) << "frame " << dt;
  }
}

TEST_F(AnimatorScene, PoseFollowsTheCurvesOfNestedPaths) {
  // A quarter of the one-second clip, hence the normalized time of 0.25 below.
  f.StepSeconds(0.25f, 0.05f);
  EXPECT_NEAR(LeftFootY(), 0.5f, 1e-4f);
  Transform* right = walker->transform()->Find("RightFoot");
  EXPECT_NEAR(right->localPosition().y, 0.5f, 1e-4f);
  EXPECT_NEAR(right->localPosition().x, 0.3f, 1e-6f) << "unanimated axes keep their values";
  EXPECT_NEAR(right->localEulerAngles().x, 10.0f, 1e-3f);
  EXPECT_NEAR(anim->normalizedTime(), 0.25f, 1e-4f);
  EXPECT_EQ(anim->currentStateName(), "Walk");
  EXPECT_NE(DumpObject(*walker).dump().find(R"("state":"Walk")"), std::string::npos);
}

TEST_F(AnimatorScene, SpeedZeroOrDisabledFreezesThePoseAndSilencesEvents) {
  // Stops short of the first footfall, which comes by 0.3 s of clip time.
  f.StepSeconds(0.1f, 0.05f);
  float y = LeftFootY();
  float t = anim->normalizedTime();
  anim->speed = 0;
  // Two seconds at normal speed would be two loops and four footfalls, so an empty list shows that
  // no event leaks out.
  f.StepSeconds(2.0f, 0.05f);
  EXPECT_FLOAT_EQ(LeftFootY(), y);
  EXPECT_FLOAT_EQ(anim->normalizedTime(), t);
  EXPECT_TRUE(counter->feet.empty());
  anim->speed = 1;
  anim->SetEnabled(false);
  f.StepSeconds(2.0f, 0.05f);
  EXPECT_FLOAT_EQ(LeftFootY(), y);
  EXPECT_TRUE(counter->feet.empty());
  anim->SetEnabled(true);
  // Clip time resumes at 0.1 s and ends at 0.3 s, enough for the first foot alone. Had the paused
  // seconds counted, more steps would appear.
  f.StepSeconds(0.2f, 0.05f);
  EXPECT_EQ(counter->feet, (std::vector<int>{0})) << "picks up where it stopped";
}

TEST_F(AnimatorScene, RootMotionMovesTheObjectOnlyWhileSwitchedOn) {
  f.StepSeconds(1.0f, 0.05f);
  EXPECT_EQ(walker->transform()->position(), Vector3{}) << "off: the object stays";
  EXPECT_NEAR(LeftFootY(), 0.0f, 1e-4f) << "while the limbs still move";
  anim->applyRootMotion = true;
  // Turned a quarter about y, so the object's forward is world +x and the walk must show in x, not
  // z.
  walker->transform()->SetEulerAngles({0, 90, 0});
  // One and a half loops, so the motion has to carry on across the point where the clip wraps.
  f.StepSeconds(1.5f, 0.05f);
  Vector3 p = walker->transform()->position();
  EXPECT_NEAR(p.x, 1.5f, 1e-3f) << "1 m per loop, along the object's own forward";
  EXPECT_NEAR(p.z, 0.0f, 1e-3f);
  anim->applyRootMotion = false;
  f.StepSeconds(1.0f, 0.05f);
  EXPECT_NEAR(walker->transform()->position().x, 1.5f, 1e-3f);
}

TEST_F(AnimatorScene, RootMotionGoesThroughTheRigidbody) {
  for (bool kinematic : {true, false}) {
    Fixture g(Fixture::FixturesDir() + "/anim");
    g.LoadScene(0);
    GameObject* w = g.engine().Find("Walker");
    auto* rb = w->AddComponent<Rigidbody>();
    rb->isKinematic = kinematic;
    // Without this the dynamic body would fall while it walks.
    rb->useGravity = false;
    w->GetComponent<Animator>()->applyRootMotion = true;
    g.StepSeconds(1.0f, 0.02f);
    g.Step(1, 0.02f);  // the last frame's motion reaches the transform with the next step
    // At 1 m/s a frame covers 0.02 m, so the tolerance allows for little more than one frame of
    // lag.
    EXPECT_NEAR(w->transform()->position().z, 1.0f, 0.03f) << (kinematic ? "kinematic" : "dynamic");
  }
}

TEST_F(AnimatorScene, TriggerTakesOneTransitionAndResets) {
  f.Step(1, 0.1f);
  anim->SetTrigger("Shake");
  // A trigger is a flag, not a counter: setting it again before the next step must not queue a
  // second shake.
  anim->SetTrigger("Shake");
  EXPECT_TRUE(anim->GetBool("Shake"));
  f.Step(1, 0.1f);
  EXPECT_EQ(anim->currentStateName(), "Shake");
  EXPECT_FALSE(anim->GetBool("Shake")) << "consumed by the transition";
  f.Step(1, 0.1f);
  EXPECT_EQ(counter->shaken, 1) << "the event at time 0 of the new state fires once";
  EXPECT_NEAR(walker->transform()->Find("RightFoot")->localScale().x, 2.0f, 1e-5f);
  f.Step(5, 0.1f);  // the shake clip ends after 0.5 s: back to walking, not shaking again
  EXPECT_EQ(anim->currentStateName(), "Walk");
  // One more second gives a queued trigger time to show itself.
  f.Step(10, 0.1f);
  EXPECT_EQ(anim->currentStateName(), "Walk");
  EXPECT_EQ(counter->shaken, 1);
}

TEST_F(AnimatorScene, BoolTransitionCrossFadesOverItsDuration) {
  f.Step(1, 0.05f);
  anim->SetBool("isLeave", true);
  f.Step(1, 0.05f);
  EXPECT_TRUE(anim->IsInTransition());
  // During the fade the name is still that of the state being left.
  EXPECT_EQ(anim->currentStateName(), "Walk");
  // Half a second, enough for the fade to finish.
  f.Step(10, 0.05f);
  EXPECT_FALSE(anim->IsInTransition());
  EXPECT_EQ(anim->currentStateName(), "Leave");
  EXPECT_TRUE(anim->GetBool("isLeave")) << "bools stay set";
}

TEST_F(AnimatorScene, ParametersHaveTheirDefaultsAndUnknownNamesWarnOnce) {
  EXPECT_FLOAT_EQ(anim->GetFloat("pace"), 1.5f);
  EXPECT_EQ(anim->GetInteger("lane"), 2);
  anim->SetInteger("lane", 5);
  EXPECT_EQ(anim->GetInteger("lane"), 5);
  anim->SetBool("nope", true);
  anim->SetBool("nope", true);
  // Two identical calls, one log entry.
  EXPECT_EQ(Log::Count("Animator on 'Walker': SetBool: parameter \"nope\" does not exist"), 1);
  anim->Play("Leave");
  // `Play` takes effect without a step, and an unknown state name leaves the current state alone.
  EXPECT_EQ(anim->currentStateName(), "Leave");
  anim->Play("Nowhere");
  EXPECT_EQ(anim->currentStateName(), "Leave");
}

TEST_F(AnimatorScene, ClonesStartAfreshWithTheSameController) {
  f.Step(3, 0.1f);
  // The original now has both clip time and a set parameter, so the checks below can tell a fresh
  // start from a copied one.
  anim->SetBool("isLeave", true);
  GameObject* copy = f.engine().Instantiate(*walker);
  auto* a = copy->GetComponent<Animator>();
  // The controller is shared by pointer, while parameters and playing time belong to each
  // animator.
  EXPECT_EQ(a->controller, anim->controller);
  EXPECT_FALSE(a->GetBool("isLeave"));
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.0f);
}

TEST(RigBuilder, IsAComponentThatLevelDataCanSwitch) {
  Fixture f;
  GameObject* g = f.BuildOne(R"({"name": "Rig", "components": [{"type": "RigBuilder", "enabled": false}]})");
  EXPECT_FALSE(g->GetComponent<RigBuilder>()->enabled());
}

}  // namespace
}  // namespace animator_test
}  // namespace stomp
