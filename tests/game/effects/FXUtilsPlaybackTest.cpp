/*
 * Checks how FXUtils switches its listed objects and emitters on and off, by hand or by its
 * timers, and how it spins and removes its object. The tests share an effect with two listed
 * children and an idle emitter, and add their own fields to its JSON. The timers advance with the
 * stepped frames, so elapsed time is frame count times 0.25 s. References are used wherever the
 * object may be gone after a step.
 */
#include <gtest/gtest.h>

#include "game/effects/FXUtils.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Transform.h"
#include "support/Fixture.h"

namespace stomp {
namespace fxutils_playback_test {
namespace {

using test::Fixture;

constexpr float kDt = 0.25f;  // exact in binary: timers land on their thresholds

// An effect listing two objects (the second left inactive by the level data) and an emitter.
GameObject* BuildEffect(Fixture& f, const std::string& fxFields) {
  // Extra fields follow the particle list inside the FXUtils object, so they must begin with a
  // comma. The emitter does not play on awake, so it runs only when told to.
  return f
      .Build(R"({"objects": [{"id": "fx", "name": "FX", "components": [
      {"type": "FXUtils", "gameObjects": [{"ref": "a"}, {"ref": "b"}],
       "particleSystems": [{"ref": "p", "component": "ParticleSystem"}])" +
             fxFields + R"(}],
      "children": [{"id": "a", "name": "A"}, {"id": "b", "name": "B", "active": false},
                   {"id": "p", "name": "P", "components": [{"type": "ParticleSystem",
                      "main": {"playOnAwake": false}}]}]}]})")
      .at(0);
}

// Finds inactive children too, which the checks on hidden objects need. The child must exist,
// since the result is used unchecked.
GameObject* Child(GameObject* fx, const char* name) { return fx->transform()->Find(name)->gameObject(); }

TEST(FXUtilsPlayback, SwitchesObjectsAndEmissionOnlyWhenTheValueChanges) {
  Fixture f;
  GameObject* fx = BuildEffect(f, "");
  auto* u = fx->GetComponent<FXUtils>();
  auto* ps = Child(fx, "P")->GetComponent<ParticleSystem>();

  u->IsPlaying(true);  // already playing: the object the level data left inactive stays so
  EXPECT_FALSE(Child(fx, "B")->activeSelf());

  u->IsPlaying(false);
  EXPECT_FALSE(u->IsPlaying());
  EXPECT_FALSE(Child(fx, "A")->activeSelf());
  EXPECT_FALSE(ps->emission.enabled);

  u->IsPlaying(true);
  EXPECT_TRUE(Child(fx, "A")->activeSelf());
  // B was inactive in the level data, but a real change from off to on activates every listed
  // object, whatever its state before.
  EXPECT_TRUE(Child(fx, "B")->activeSelf());
  EXPECT_TRUE(ps->emission.enabled);
}

TEST(FXUtilsPlayback, PlayOnceStartsTheEmittersAndLeavesTheSwitchAlone) {
  Fixture f;
  GameObject* fx = BuildEffect(f, R"(, "isPlaying": false)");
  auto* u = fx->GetComponent<FXUtils>();
  auto* ps = Child(fx, "P")->GetComponent<ParticleSystem>();
  // Emission is turned off first, so that PlayOnce turning it on would be noticed.
  ps->emission.enabled = false;
  ASSERT_FALSE(ps->isPlaying());
  u->PlayOnce();
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_FALSE(u->IsPlaying());
  EXPECT_FALSE(ps->emission.enabled);
}

TEST(FXUtilsPlayback, DestroySkipsListedObjectsThatAreGone) {
  Fixture f;
  GameObject* fx = BuildEffect(f, "");
  f.engine().Destroy(Child(fx, "A"));
  // The step completes the removal of A, so the effect's list now holds an empty reference.
  f.Step();
  Ref<GameObject> ref(fx);
  fx->GetComponent<FXUtils>()->Destroy();
  EXPECT_FALSE(Child(fx, "B")->activeSelf());
  f.Step();
  EXPECT_FALSE(ref);
}

TEST(FXUtilsPlayback, AutoDestroyStopsAtItsTimeAndRemovesTheObjectAfterTheDelay) {
  Fixture f;
  GameObject* fx = BuildEffect(f, R"(, "enableAutoDestroy": true, "autoDestroyTime": 2, "autoDestroyDelay": 0.5)");
  Ref<GameObject> ref(fx);
  Ref<GameObject> a(Child(fx, "A"));
  auto* ps = Child(fx, "P")->GetComponent<ParticleSystem>();
  f.Step(7, kDt);  // 1.75 s
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(ps->emission.enabled);
  f.Step(1, kDt);  // 2.0 s: playback stops, the object lives on for the delay
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(ps->emission.enabled);
  // The switch clears itself once the time is reached, so the stop happens a single time.
  EXPECT_FALSE(fx->GetComponent<FXUtils>()->enableAutoDestroy);
  // At 2.25 s only half of the 0.5 s delay has passed.
  f.Step(1, kDt);
  EXPECT_TRUE(ref);
  f.Step(1, kDt);  // 2.5 s
  EXPECT_FALSE(ref);
}

TEST(FXUtilsPlayback, AutoDestroyWithoutATimeNeverFires) {
  Fixture f;
  GameObject* fx = BuildEffect(f, R"(, "enableAutoDestroy": true, "autoDestroyTime": 0, "autoDestroyDelay": 0.5)");
  Ref<GameObject> ref(fx);
  // Ten seconds go by, far beyond the delay, so a time of 0 means no limit and not immediate
  // removal.
  f.Step(40, kDt);
  EXPECT_TRUE(ref);
  EXPECT_TRUE(Child(fx, "A")->activeSelf());
  EXPECT_TRUE(fx->GetComponent<FXUtils>()->enableAutoDestroy);
}

TEST(FXUtilsPlayback, AutoEnableSwitchesPlaybackOnOnceAtItsTime) {
  Fixture f;
  GameObject* fx = BuildEffect(f, R"(, "isPlaying": false, "enableAutoEnable": true, "autoEnableTime": 1)");
  // The level data leaves A active even though playback is off, so it is hidden by hand to make
  // the later switch visible.
  Child(fx, "A")->SetActive(false);
  auto* u = fx->GetComponent<FXUtils>();
  f.Step(3, kDt);
  EXPECT_FALSE(Child(fx, "A")->activeSelf());
  // The fourth frame reaches 1.0 s, the set time.
  f.Step(1, kDt);
  EXPECT_TRUE(Child(fx, "A")->activeSelf());
  EXPECT_TRUE(Child(fx, "B")->activeSelf());
  EXPECT_TRUE(u->IsPlaying());
  EXPECT_FALSE(u->enableAutoEnable);
  u->IsPlaying(false);
  // Two more seconds are twice the set time, enough for a timer that repeats to show itself.
  f.Step(8, kDt);  // fired once: it does not switch playback on again
  EXPECT_FALSE(Child(fx, "A")->activeSelf());
}

TEST(FXUtilsPlayback, SpinsAboutItsOwnAxesOnGameTime) {
  Fixture f;
  // The object is tilted by 90 degrees about x, so its own z axis and the world's differ, and a
  // spin about the wrong one would show.
  GameObject* fx = f.BuildOne(R"({"name": "Spinner", "rotation": [90, 0, 0], "components": [
      {"type": "FXUtils", "enableRotation": true, "rotationSpeed": [0, 0, 90]}]})");
  Quaternion start = fx->transform()->localRotation();
  f.Step(4, kDt);
  // Four frames make one second, so 90 degrees. Multiplying on the right applies the turn about
  // the object's own axes.
  Quaternion expected = start * Quaternion::Euler(0, 0, 90);
  EXPECT_NEAR(Quaternion::Angle(fx->transform()->localRotation(), expected), 0, 0.01f);
  // With game time stopped, the same four frames must add no rotation.
  Time::setTimeScale(0);
  f.Step(4, kDt);
  EXPECT_NEAR(Quaternion::Angle(fx->transform()->localRotation(), expected), 0, 0.01f);
  Time::setTimeScale(1);
}

}  // namespace
}  // namespace fxutils_playback_test
}  // namespace stomp
