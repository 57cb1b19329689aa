/*
 * Builds small scenes from JSON, steps the physics world by hand and checks which contact
 * callbacks arrive, on which object and in what order. Listeners write into one static journal
 * shared by the whole program, so the test class empties it before each test, and tests empty it
 * again where only later events matter. Order is read from the journal's lines, while the
 * collision data comes from the copies a listener keeps. Where a pair's two sides both listen,
 * their lines alternate, which decides whether a test reads the raw, the filtered or the folded
 * journal.
 */
#include <gtest/gtest.h>

#include "ContactLog.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/Fixture.h"

namespace stomp {
namespace contact_test {
namespace {

using test::ContactLog;
using test::Fixture;
using test::Folded;
using Lines = std::vector<std::string>;

constexpr float kStep = 0.02f;

// Keeps the lines that start with the prefix, in order. The colon belongs in the prefix: "Body:"
// picks what Body heard, not the lines that name Body as the other object.
Lines Only(const Lines& j, const std::string& prefix) {
  Lines out;
  for (const auto& l : j)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

class Contacts : public ::testing::Test {
 protected:
  // The journal is a function's static and outlives each test, so lines of the test before would
  // otherwise shift every index checked here.
  void SetUp() override { ContactLog::Journal().clear(); }
  // Folding loses how often a line came, so tests that count steps read ContactLog::Journal()
  // itself.
  Lines Journal() const { return Folded(ContactLog::Journal()); }
  Fixture f;
};

// A clip that sweeps the child "Foot" along x from -3 to 3 in 2 s.
AssetRef<AnimatorController> SweepController() {
  auto clip = std::make_shared<AnimationClip>();
  // The slope is 6 m in 2 s, so the foot moves at 3 m/s, or 0.06 m in a step of 0.02 s.
  clip->curves.push_back({"Foot", AnimatedProperty::PositionX, AnimationCurve::Linear(0, -3, 2, 3)});
  clip->Prepare();
  auto ctl = std::make_shared<AnimatorController>();
  ctl->states.push_back({"Sweep", clip, 1, false, true});
  return ctl;
}

TEST_F(Contacts, KinematicTriggerMovedByAClipGivesEnterStaysExit) {
  GameObject* rig = f.BuildOne(R"({"name": "Rig", "components": [{"type": "Animator"}],
    "children": [{"name": "Foot", "position": [-3, 0, 0], "components": [
      {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "isTrigger": true}]}]})");
  rig->GetComponent<Animator>()->SetController(SweepController());
  GameObject* body = f.BuildOne(R"({"name": "Body", "components": [
    {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]})");
  body->AddComponent<ContactLog>();
  rig->transform()->Find("Foot")->gameObject()->AddComponent<ContactLog>();
  // 150 steps are 3 s, longer than the 2 s clip, so the foot has left the body and stands at the
  // curve's last value, x = 3.
  f.Step(150, kStep);
  EXPECT_NEAR(rig->transform()->Find("Foot")->position().x, 3.0f, 1e-4f);
  Lines j = ContactLog::Journal();
  ASSERT_GE(j.size(), 4u);
  // Within a step the foot hears first: its collider is the older of the pair.
  EXPECT_EQ(j[0], "Foot:TriggerEnter:Body");
  EXPECT_EQ(j[1], "Body:TriggerEnter:Foot");
  // In the whole journal Foot's and Body's stays take turns and would not fold. Filtered to one
  // side they become neighbours and fold into a single line with a star.
  EXPECT_EQ(Folded(Only(j, "Body:")),
            (Lines{"Body:TriggerEnter:Foot", "Body:TriggerStay:Foot*", "Body:TriggerExit:Foot"}));
  EXPECT_EQ(Folded(Only(j, "Foot:")),
            (Lines{"Foot:TriggerEnter:Body", "Foot:TriggerStay:Body*", "Foot:TriggerExit:Body"}));
  int stays = static_cast<int>(std::count(j.begin(), j.end(), "Body:TriggerStay:Foot"));
  // The trigger (1 m) and the body (0.5 m) overlap over 1.5 m of travel at 3 m/s: ~25 steps.
  EXPECT_GE(stays, 20);
  EXPECT_LE(stays, 30);
}

// The ground's top is at y = 0 and the box's underside starts at 0.5. Half a metre of fall at
// about 9.8 m/s2 gives roughly 3.1 m/s, hence the bound of 2.5 on the relative velocity.
TEST_F(Contacts, LandingBoxGetsCollisionEnterWithAnUpwardNormalThenStays) {
  GameObject* ground = f.BuildOne(R"({"name": "Ground", "position": [0, -0.5, 0],
    "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]})");
  GameObject* box = f.BuildOne(R"({"name": "Box", "position": [0, 1, 0],
    "components": [{"type": "Rigidbody", "mass": 3}, {"type": "BoxCollider"}]})");
  auto* log = box->AddComponent<ContactLog>();
  ground->AddComponent<ContactLog>();
  f.Step(100, kStep);
  ASSERT_GE(log->collisions.size(), 2u);
  const Collision& first = log->collisions.front();
  EXPECT_EQ(first.gameObject, ground);
  EXPECT_EQ(first.rigidbody, nullptr) << "the ground is static";
  ASSERT_GT(first.contactCount(), 0);
  EXPECT_NEAR(first.contacts[0].normal.y, 1.0f, 1e-3f) << "from the ground towards the box";
  EXPECT_NEAR(first.contacts[0].point.y, 0.0f, 0.05f);
  EXPECT_GT(first.relativeVelocity.y, 2.5f) << "seen from the falling box, the ground comes up";
  Lines j = Journal();
  ASSERT_GE(j.size(), 3u);
  EXPECT_EQ(j[0], "Ground:CollisionEnter:Box");
  EXPECT_EQ(j[1], "Box:CollisionEnter:Ground");
  EXPECT_EQ(j[2], "Ground:CollisionStay:Box");
  // Lifted well clear, the box cannot land again within the single step that follows, so the exits
  // stand alone in the cleared journal.
  box->transform()->SetPosition({0, 5, 0});
  ContactLog::Journal().clear();
  f.Step(1, kStep);
  EXPECT_EQ(Journal(), (Lines{"Ground:CollisionExit:Box", "Box:CollisionExit:Ground"}));
}

// The collider sits on the child and the Rigidbody on its parent. One touch is told to both, the
// collider's object first, and the ground has no listener that would add lines.
TEST_F(Contacts, ChildColliderContactsReachTheChildAndTheBodyObject) {
  f.BuildOne(R"({"name": "Ground", "position": [0, -0.5, 0],
    "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]})");
  GameObject* body = f.BuildOne(R"({"name": "Body", "position": [0, 1, 0], "components": [{"type": "Rigidbody"}],
    "children": [{"name": "Part", "components": [{"type": "BoxCollider"}]}]})");
  body->AddComponent<ContactLog>();
  body->transform()->Find("Part")->gameObject()->AddComponent<ContactLog>();
  f.Step(60, kStep);
  Lines j = Journal();
  ASSERT_GE(j.size(), 2u);
  EXPECT_EQ(j[0], "Part:CollisionEnter:Ground");
  EXPECT_EQ(j[1], "Body:CollisionEnter:Ground");
}

// Destroys or deactivates things from inside contact callbacks.
class Wrecker : public Component {
 public:
  bool deactivateOther = false;
  int calls = 0;
  void OnTriggerEnter(Collider* c) override { Act(c->gameObject()); }
  void OnTriggerStay(Collider* c) override { Act(c->gameObject()); }
  void OnCollisionEnter(const Collision& c) override { Act(c.gameObject); }

 private:
  // Both sides of a pair ask for destruction while callbacks are still being handed out, so the
  // same object can be named by more than one call in a step.
  void Act(GameObject* other) {
    ++calls;
    if (deactivateOther) other->SetActive(false);
    Destroy(other);
    Destroy(gameObject());
  }
};

TEST_F(Contacts, DestroyingOrDeactivatingDuringCallbacksIsSafe) {
  for (bool deactivate : {false, true}) {
    // A world of its own for each round keeps the second one free of objects from the first.
    Fixture g;
    GameObject* zone = g.BuildOne(R"({"name": "Zone", "components": [
      {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]}]})");
    auto* w = zone->AddComponent<Wrecker>();
    w->deactivateOther = deactivate;
    // These handles test false once their object is gone, which a raw pointer could not tell.
    std::vector<Ref<GameObject>> victims;
    // No object here is given a position, so the victims overlap the zone and one another: trigger
    // and collision callbacks both occur in one step.
    for (int i = 0; i < 3; ++i) {
      GameObject* v = g.BuildOne(R"({"name": "V", "components": [
        {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"}]})");
      v->AddComponent<Wrecker>()->deactivateOther = deactivate;
      v->AddComponent<ContactLog>();
      victims.emplace_back(v);
    }
    Ref<GameObject> zoneRef(zone);
    g.Step(1, kStep);
    EXPECT_FALSE(zoneRef);
    for (auto& v : victims) EXPECT_FALSE(v);
    g.Step(5, kStep);  // the world carries on without them
  }
}

// The boxes overlap from the start and one is a trigger, but neither object has a Rigidbody, so
// five steps leave the journal empty.
TEST_F(Contacts, TriggersWithoutAnyBodyDoNotReport) {
  f.BuildOne(R"({"name": "A", "components": [{"type": "BoxCollider", "isTrigger": true}]})")
      ->AddComponent<ContactLog>();
  f.BuildOne(R"({"name": "B", "components": [{"type": "BoxCollider"}]})")->AddComponent<ContactLog>();
  f.Step(5, kStep);
  EXPECT_TRUE(ContactLog::Journal().empty());
}

TEST_F(Contacts, IgnoredLayerPairsPassThroughEachOther) {
  f.engine().settings.ignoredLayerPairs.emplace_back(f.engine().LayerFromName("Car"),
                                                     f.engine().LayerFromName("Ground"));
  f.BuildOne(R"({"name": "Ground", "layer": "Ground", "position": [0, -0.5, 0],
    "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]})");
  GameObject* car = f.BuildOne(R"({"name": "Car", "layer": "Car", "position": [0, 1, 0],
    "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]})");
  // The control: same fall, but on a layer outside the ignored pair and 3 m to the side of the
  // car. It comes to rest with its centre half a box above the ground.
  GameObject* box = f.BuildOne(R"({"name": "Box", "position": [3, 1, 0],
    "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]})");
  f.Step(100, kStep);
  EXPECT_LT(car->transform()->position().y, -2.0f);
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.03f);
}

TEST_F(Contacts, SwitchingASolidColliderToTriggerLetsBodiesFallThrough) {
  GameObject* ground = f.BuildOne(R"({"name": "Ground", "position": [0, -0.5, 0],
    "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]})");
  GameObject* box = f.BuildOne(R"({"name": "Box", "position": [0, 1, 0],
    "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]})");
  box->AddComponent<ContactLog>();
  f.Step(60, kStep);
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.03f);
  // The falling box's own collider is switched, not the ground's. The solid contact ends before
  // the trigger contact begins, and both are heard as separate events.
  box->GetComponent<BoxCollider>()->isTrigger = true;
  ContactLog::Journal().clear();
  // 30 steps are 0.6 s, a free fall of about 1.8 m, enough to take the centre from 0.5 to below
  // the ground's top.
  f.Step(30, kStep);
  EXPECT_LT(box->transform()->position().y, 0.0f);
  Lines j = Journal();
  ASSERT_FALSE(j.empty());
  EXPECT_EQ(j[0], "Box:CollisionExit:Ground");
  EXPECT_EQ(j[1], "Box:TriggerEnter:Ground");
  (void)ground;
}

// Pairs nobody hears are not followed: a listener added to a box already resting on the
// ground hears the touch enter, then stay; its other side, added later still, too.
TEST_F(Contacts, AListenerAddedDuringATouchHearsItEnter) {
  GameObject* ground = f.BuildOne(R"({"name": "Ground", "position": [0, -0.5, 0],
    "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]})");
  GameObject* box = f.BuildOne(R"({"name": "Box", "position": [0, 0.5, 0],
    "components": [{"type": "Rigidbody", "mass": 3}, {"type": "BoxCollider"}]})");
  f.Step(30, kStep);
  EXPECT_TRUE(Journal().empty());
  box->AddComponent<ContactLog>();
  // Three steps give one enter and two stays, and the two stays fold into the starred line.
  f.Step(3, kStep);
  EXPECT_EQ(Journal(), (Lines{"Box:CollisionEnter:Ground", "Box:CollisionStay:Ground*"}));
  ContactLog::Journal().clear();
  ground->AddComponent<ContactLog>();
  f.Step(2, kStep);
  // Read unfolded, to show both sides in each of the two steps. The ground, built first, hears
  // before the box.
  EXPECT_EQ(ContactLog::Journal(), (Lines{"Ground:CollisionStay:Box", "Box:CollisionStay:Ground",
                                          "Ground:CollisionStay:Box", "Box:CollisionStay:Ground"}))
      << "the pair was followed already: the ground joins it staying";
}

}  // namespace
}  // namespace contact_test
}  // namespace stomp
