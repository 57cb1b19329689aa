/*
 * Switches a small character between animated and ragdoll state and checks its bone bodies,
 * colliders, controllers and props. Switching on frees the listed bones, disables the Animator and
 * RigBuilder, and replaces props by loose clones; switching off reverses the flags and shows the
 * props again. The tests share one JSON character and reach its parts by path. Flags change within
 * the call, while removed components are looked for only after a step.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/effects/FXRagdoll.h"
#include "game/effects/FXUtils.h"
#include "platform/anim/Animator.h"
#include "platform/anim/RigBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"
#include "support/Fixture.h"

namespace stomp {
namespace fxragdoll_test {
namespace {

using test::Fixture;

// A character turned a quarter round, with two bone bodies (and a third on an inactive bone)
// and three props, of which the second is inactive.
const char* kCharacter = R"({"objects": [
  {"id": "char", "name": "Character", "position": [3, 0, 0], "rotation": [0, 90, 0], "components": [
    {"type": "Animator"}, {"type": "RigBuilder"},
    {"type": "FXRagdoll", "animator": {"ref": "char", "component": "Animator"},
     "rigBuilder": {"ref": "char", "component": "RigBuilder"},
     "rigidbodies": [{"ref": "hips", "component": "Rigidbody"}, {"ref": "head", "component": "Rigidbody"}],
     "detachableObjects": [{"ref": "hat"}, {"ref": "bag"}, {"ref": "sword"}],
     "rigRoot": {"ref": "hips"}, "isKinematic": true, "isTrigger": true}],
   "children": [
    {"id": "hips", "name": "Hips", "position": [0, 1, 0], "components": [
       {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider", "isTrigger": true}],
     "children": [
       {"id": "head", "name": "Head", "position": [0, 0.8, 0], "components": [
          {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
          {"type": "SphereCollider", "isTrigger": true, "radius": 0.2}]},
       {"name": "Tail", "active": false, "components": [{"type": "Rigidbody", "isKinematic": true}]}]},
    {"id": "hat", "name": "Hat", "position": [0.5, 2.2, 0], "components": [
       {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider", "size": [0.3, 0.2, 0.3]},
       {"type": "FXUtils", "enableRotation": true, "rotationSpeed": [0, 90, 0]}]},
    {"id": "bag", "name": "Bag", "active": false, "position": [0, 1, -0.4], "components": [
       {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [0.3, 0.3, 0.2]}]},
    {"id": "sword", "name": "Sword", "position": [0.4, 1, 0], "components": [
       {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [0.1, 1, 0.1]}]}]}]})";

// Builds the shared character and finds its parts by path below the root. The pointers are
// borrowed from the fixture's engine, so the fixture must outlive this object. root has to stay
// declared before ragdoll, because members are initialised in declaration order and ragdoll is
// read from root.
struct Character {
  explicit Character(Fixture& f) : root(f.Build(kCharacter).at(0)), ragdoll(root->GetComponent<FXRagdoll>()) {}
  // The path must exist, since the found transform is used unchecked; inactive parts such as the
  // bag are found too.
  GameObject* Part(const char* path) const { return root->transform()->Find(path)->gameObject(); }
  // Null when the part has no such component, which the removal test relies on.
  Rigidbody* Body(const char* path) const { return Part(path)->GetComponent<Rigidbody>(); }
  Collider* Shape(const char* path) const { return Part(path)->GetComponent<Collider>(); }
  GameObject* root;
  FXRagdoll* ragdoll;
};

// Counts exact name matches over all objects of the engine, so a clone that was made twice, or not
// at all, shows up.
int CountNamed(Engine& e, const std::string& name) {
  int n = 0;
  for (GameObject* g : e.AllObjects()) n += g->name == name ? 1 : 0;
  return n;
}

TEST(FXRagdoll, SwitchingOnFreesTheBonesStopsTheControllersAndShedsPropsUpToTheFirstInactiveOne) {
  Fixture f;
  Character c(f);
  EXPECT_FALSE(c.ragdoll->EnableRagdoll());
  Transform* hat = c.Part("Hat")->transform();
  // The world pose is kept before the switch. The character is turned and moved, so the hat at
  // local (0.5, 2.2, 0) is at about (3, 2.2, -0.5) in the world, and a clone given the local
  // values would land elsewhere.
  Vector3 hatPos = hat->position();
  Quaternion hatRot = hat->rotation();

  c.ragdoll->EnableRagdoll(true);

  EXPECT_TRUE(c.ragdoll->EnableRagdoll());
  for (const char* bone : {"Hips", "Hips/Head"}) {
    EXPECT_FALSE(c.Body(bone)->isKinematic) << bone;
    EXPECT_FALSE(c.Shape(bone)->isTrigger) << bone;
  }
  EXPECT_FALSE(c.root->GetComponent<Animator>()->enabled());
  EXPECT_FALSE(c.root->GetComponent<RigBuilder>()->enabled());

  // The engine names a copy after its source with "(Clone)" added, which tells the loose hat from
  // the worn one.
  GameObject* clone = f.engine().Find("Hat(Clone)");
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->transform()->parent(), nullptr);
  EXPECT_NEAR(Vector3::Distance(clone->transform()->position(), hatPos), 0, 1e-5f);
  EXPECT_NEAR(Quaternion::Angle(clone->transform()->rotation(), hatRot), 0, 0.01f);
  // The worn hat is kinematic, so its clone has to be released before it can fall.
  EXPECT_FALSE(clone->GetComponent<Rigidbody>()->isKinematic);
  // The original is hidden, not destroyed, so that switching off can show it again.
  EXPECT_FALSE(c.Part("Hat")->activeSelf());
  EXPECT_EQ(CountNamed(f.engine(), "Sword(Clone)"), 0);  // the inactive bag ended the walk
  EXPECT_TRUE(c.Part("Sword")->activeSelf());

  // The hat's effect turns it by 90 degrees per second. Comparing the rotation across a frame
  // shows whether that effect still ran on the clone.
  Quaternion cloneRot = clone->transform()->rotation();
  f.Step();
  EXPECT_EQ(clone->GetComponent<FXUtils>(), nullptr);  // the prop's effect does not come along
  EXPECT_NEAR(Quaternion::Angle(clone->transform()->rotation(), cloneRot), 0, 0.01f);
}

TEST(FXRagdoll, SwitchingOffRestoresTheFlagsAndShowsEveryPropWhileTheClonesRemain) {
  Fixture f;
  Character c(f);
  c.ragdoll->EnableRagdoll(true);
  c.ragdoll->EnableRagdoll(false);
  for (const char* bone : {"Hips", "Hips/Head"}) {
    EXPECT_TRUE(c.Body(bone)->isKinematic) << bone;
    EXPECT_TRUE(c.Shape(bone)->isTrigger) << bone;
  }
  EXPECT_TRUE(c.root->GetComponent<Animator>()->enabled());
  EXPECT_TRUE(c.root->GetComponent<RigBuilder>()->enabled());
  // The bag was inactive in the level data, yet it is shown as well: switching off activates every
  // listed prop and does not restore the earlier state.
  for (const char* prop : {"Hat", "Bag", "Sword"}) EXPECT_TRUE(c.Part(prop)->activeSelf()) << prop;
  EXPECT_EQ(CountNamed(f.engine(), "Hat(Clone)"), 1);
}

TEST(FXRagdoll, SwitchingOnTwiceShedsNothingTheSecondTime) {
  Fixture f;
  Character c(f);
  c.ragdoll->EnableRagdoll(true);
  // The first call hid the hat, which heads the list, and the walk ends at an inactive prop, so a
  // repeat finds nothing to clone.
  c.ragdoll->EnableRagdoll(true);
  EXPECT_EQ(CountNamed(f.engine(), "Hat(Clone)"), 1);
  // Once every prop shows again the walk reaches them all.
  c.ragdoll->EnableRagdoll(false);
  c.ragdoll->EnableRagdoll(true);
  // One hat is left from the first switch and one comes from this one. The bag and sword are shed
  // for the first time, because switching off had made the bag active.
  EXPECT_EQ(CountNamed(f.engine(), "Hat(Clone)"), 2);
  EXPECT_EQ(CountNamed(f.engine(), "Bag(Clone)"), 1);
  EXPECT_EQ(CountNamed(f.engine(), "Sword(Clone)"), 1);
}

TEST(FXRagdoll, WorksWithoutControllers) {
  Fixture f;
  Character c(f);
  c.ragdoll->animator.reset();
  c.ragdoll->rigBuilder.reset();
  c.ragdoll->EnableRagdoll(true);
  // The ragdoll reaches its controllers only through these references. With them cleared, the
  // Animator on the same object is left running while the bones are still freed.
  EXPECT_TRUE(c.root->GetComponent<Animator>()->enabled());
  EXPECT_FALSE(c.Body("Hips")->isKinematic);
}

TEST(FXRagdoll, PropertiesApplyToEveryListedBody) {
  Fixture f;
  Character c(f);
  c.ragdoll->CollisionDetecionMode(CollisionDetectionMode::ContinuousDynamic);
  // The character starts with both flags true in the data and on the bodies, so setting false is a
  // real change. The setters act at once, without a step.
  c.ragdoll->IsKinematic(false);
  c.ragdoll->IsTrigger(false);
  for (const char* bone : {"Hips", "Hips/Head"}) {
    EXPECT_EQ(c.Body(bone)->collisionDetectionMode, CollisionDetectionMode::ContinuousDynamic) << bone;
    EXPECT_FALSE(c.Body(bone)->isKinematic);
    EXPECT_FALSE(c.Shape(bone)->isTrigger);
  }
  EXPECT_EQ(c.ragdoll->CollisionDetecionMode(), CollisionDetectionMode::ContinuousDynamic);
  EXPECT_TRUE(c.Body("Hips/Tail")->isKinematic);  // not listed, never touched
}

TEST(FXRagdoll, FindObjectsCollectsActiveBonesAndTheControllerOnlyWithARoot) {
  Fixture f;
  Character c(f);
  // The list starts with the head alone, so a list left untouched, one entry, can be told from one
  // collected anew, two entries.
  c.ragdoll->rigidbodies = {Ref<Rigidbody>(c.Body("Hips/Head"))};
  c.ragdoll->animator.reset();
  c.ragdoll->rigRoot.reset();
  c.ragdoll->FindObjects();
  ASSERT_EQ(c.ragdoll->rigidbodies.size(), 1u);  // untouched without a root
  EXPECT_FALSE(c.ragdoll->animator);

  c.ragdoll->rigRoot = c.Part("Hips")->transform();
  c.ragdoll->FindObjects();
  ASSERT_EQ(c.ragdoll->rigidbodies.size(), 2u);  // the body on the inactive tail is skipped
  // A parent's body comes before those of its children.
  EXPECT_EQ(c.ragdoll->rigidbodies[0].get(), c.Body("Hips"));
  EXPECT_EQ(c.ragdoll->rigidbodies[1].get(), c.Body("Hips/Head"));
  EXPECT_EQ(c.ragdoll->animator.get(), c.root->GetComponent<Animator>());
}

TEST(FXRagdoll, RemoveAllStripsThePhysicsPartsAndKeepsTheList) {
  Fixture f;
  Character c(f);
  c.ragdoll->RemoveAll();
  // The components are gone only after a frame has passed, so the lookups below must wait for it.
  f.Step();
  for (const char* bone : {"Hips", "Hips/Head"}) {
    EXPECT_EQ(c.Body(bone), nullptr) << bone;
    EXPECT_EQ(c.Shape(bone), nullptr) << bone;
  }
  // The list keeps its length, but its references are now empty, so code that walks it has to
  // check each entry.
  EXPECT_EQ(c.ragdoll->rigidbodies.size(), 2u);
  c.ragdoll->EnableRagdoll(true);  // the emptied entries are skipped
  EXPECT_TRUE(c.ragdoll->EnableRagdoll());
}

TEST(FXRagdoll, StoredFlagsComeFromLevelDataAndTheRagdollStartsOff) {
  Fixture f;
  GameObject* g = f.BuildOne(R"({"name": "Doll", "components": [{"type": "FXRagdoll",
      "isKinematic": true, "isTrigger": true, "collisionDetecionMode": "Continuous"}]})");
  auto* r = g->GetComponent<FXRagdoll>();
  EXPECT_TRUE(r->IsKinematic());
  EXPECT_TRUE(r->IsTrigger());
  EXPECT_EQ(r->CollisionDetecionMode(), CollisionDetectionMode::Continuous);
  EXPECT_FALSE(r->EnableRagdoll());
  // Switching on sets the stored kinematic flag to false. The clone is taken in that state, so it
  // shows which values travel with a copy: the changed flag does, the switched-on state does not.
  r->EnableRagdoll(true);
  GameObject* copy = f.engine().Instantiate(Prefab{nullptr, Ref<GameObject>(g)});
  EXPECT_FALSE(copy->GetComponent<FXRagdoll>()->EnableRagdoll());  // not stored
  EXPECT_FALSE(copy->GetComponent<FXRagdoll>()->IsKinematic());    // stored
}

}  // namespace
}  // namespace fxragdoll_test
}  // namespace stomp
