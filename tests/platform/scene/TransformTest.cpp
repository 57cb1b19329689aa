// World placement of transforms in a hierarchy: the cached world values agree with the
// placement worked out from the local values through every parent, after each kind of
// change anywhere above.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/scene/Engine.h"
#include "support/Fixture.h"

namespace stomp {
namespace transform_test {
namespace {

// The world placement from the local values alone, walking up the parents.
struct Placement {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
};
Placement FromLocals(const Transform* t) {
  Placement p{t->localPosition(), t->localRotation(), t->localScale()};
  // Walks from the nearest parent outwards, applying scale, then rotation, then offset at each
  // level. After "root moved", leaf starts at (0, 2, 0), becomes (1, 2, 0) through mid and (6, 2,
  // -2) through root at (5, 0, -2).
  for (const Transform* up = t->parent(); up; up = up->parent()) {
    p.position = up->localRotation() * Vector3::Scale(p.position, up->localScale()) + up->localPosition();
    p.rotation = up->localRotation() * p.rotation;
    p.scale = Vector3::Scale(up->localScale(), p.scale);
  }
  return p;
}

void ExpectNear(Vector3 a, Vector3 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

void ExpectAgrees(const Transform* t, const std::string& step) {
  Placement want = FromLocals(t);
  const std::string what = step + ": " + t->Path();
  ExpectNear(t->position(), want.position, what + " position");
  // A quaternion and its negative describe the same turn, hence the absolute value. The 0.9999
  // limit lets through a difference of up to about 1.6 degrees.
  EXPECT_GT(std::fabs(Quaternion::Dot(t->rotation(), want.rotation)), 0.9999f) << what << " rotation";
  ExpectNear(t->lossyScale(), want.scale, what + " scale");
  // Unequal components make a swapped axis show up, and one point checks the scale, rotation and
  // offset of the matrix together.
  ExpectNear(t->localToWorldMatrix().MultiplyPoint3x4({1, 2, 3}),
             want.position + want.rotation * Vector3::Scale({1, 2, 3}, want.scale), what + " matrix");
}

TEST(TransformTest, CachedWorldValuesFollowEveryChangeAbove) {
  test::Fixture fx;
  Engine& e = fx.engine();
  Transform* root = e.CreateGameObject("Root")->transform();
  Transform* mid = e.CreateGameObject("Mid", root)->transform();
  Transform* leaf = e.CreateGameObject("Leaf", mid)->transform();
  Transform* other = e.CreateGameObject("Other")->transform();
  mid->SetLocalPosition({1, 0, 0});
  leaf->SetLocalPosition({0, 2, 0});
  other->SetPosition({-3, 1, 4});

  // The steps add up: each acts on the hierarchy the earlier ones left, so moving or dropping one
  // changes what the later ones test.
  const struct {
    const char* name;
    std::function<void()> change;
  } steps[] = {
      {"root moved",
       [&] {
         root->SetPosition({5, 0, -2});
       }},
      {"root turned",
       [&] {
         root->SetEulerAngles({0, 90, 0});
       }},
      {"root scaled",
       [&] {
         // An equal factor on the three axes commutes with the turns below it, so a separate
         // rotation and scale can describe the placement fully; unequal factors over a turned
         // child would add shear, which FromLocals cannot express.
         root->SetLocalScale({2, 2, 2});
       }},
      {"mid turned in place",
       [&] {
         mid->Rotate({1, 0, 0}, 30);
       }},
      {"mid translated",
       [&] {
         mid->Translate({0, 0, 1}, Space::World);
       }},
      {"leaf moved in world",
       [&] {
         leaf->SetPosition({0, 0, 0});
       }},
      {"mid moved under another parent", [&] { mid->SetParent(other); }},
      {"old root moved, no longer above",
       [&] {
         root->SetPosition({100, 0, 0});
       }},
      {"new parent turned",
       [&] {
         other->SetEulerAngles({0, 0, 45});
       }},
      {"mid made a root, locals kept", [&] { mid->SetParent(nullptr, false); }},
      {"leaf moved under the first root", [&] { leaf->SetParent(root); }},
  };
  for (const auto& s : steps) {
    // Read everything first, so that the change has cached values to invalidate.
    for (Transform* t : {root, mid, leaf, other}) ExpectAgrees(t, std::string("before ") + s.name);
    // Taken after the reads above, so the version belongs to the state whose values are cached.
    uint64_t before = leaf->worldVersion();
    s.change();
    for (Transform* t : {root, mid, leaf, other}) ExpectAgrees(t, s.name);
    // By then mid hangs under other, so root is no longer above leaf and its move gives leaf no
    // reason for a new version. The placements are still compared, which shows that leaf did not
    // follow root.
    if (std::string(s.name) != "old root moved, no longer above") {
      EXPECT_NE(leaf->worldVersion(), before) << s.name << ": the leaf's world version tells of the change";
    }
  }
}

TEST(TransformTest, TheWorldVersionStaysWhileNothingAboveChanges) {
  test::Fixture fx;
  Transform* parent = fx.engine().CreateGameObject("Parent")->transform();
  Transform* child = fx.engine().CreateGameObject("Child", parent)->transform();
  Transform* sibling = fx.engine().CreateGameObject("Sibling", parent)->transform();
  uint64_t v = child->worldVersion();
  sibling->SetPosition({1, 1, 1});
  (void)parent->position();
  EXPECT_EQ(child->worldVersion(), v) << "a sibling's move is not the child's";
  parent->SetPosition({0, 1, 0});
  uint64_t moved = child->worldVersion();
  EXPECT_NE(moved, v);
  parent->SetPosition({0, 2, 0});  // a second change before anything was read again
  // Only the version was read since the first move, not a position, so this catches a cache that,
  // once marked stale, ignores further changes.
  EXPECT_NE(child->worldVersion(), moved);
  EXPECT_FLOAT_EQ(child->position().y, 2.0f);
}

// Moves nobody reads before the frame: the frame's placement pass works them out, parents
// first, and a moved object destroyed before the pass is passed over.
TEST(TransformTest, TheFramePlacesWhatMovedUnread) {
  test::Fixture fx;
  Engine& e = fx.engine();
  Transform* root = e.CreateGameObject("Root")->transform();
  Transform* mid = e.CreateGameObject("Mid", root)->transform();
  Transform* leaf = e.CreateGameObject("Leaf", mid)->transform();
  GameObject* doomed = e.CreateGameObject("Doomed", root);
  e.Step(1.0f / 60);
  // The leaf before its parents, the way an animation may write them.
  leaf->SetLocalPosition({0, 1, 0});
  mid->SetLocalRotation(Quaternion::Euler(0, 90, 0));
  root->SetLocalScale({2, 2, 2});
  root->SetLocalPosition({3, 0, 0});
  doomed->transform()->SetLocalPosition({1, 1, 1});
  e.Destroy(doomed);
  EXPECT_GT(e.placements().size(), 0u);
  e.Step(1.0f / 60);
  EXPECT_EQ(e.placements().size(), 0u) << "the pass empties the queue";
  for (Transform* t : {root, mid, leaf}) ExpectAgrees(t, "after the frame");
  EXPECT_FLOAT_EQ(leaf->TransformPoint({}).x, leaf->position().x);
}

// Setting the value a transform already holds moves nothing: no version, no world version,
// nothing queued for the frame's pass. Any other bits do, a zero's sign among them.
TEST(TransformTest, SettingTheHeldValueAgainMovesNothing) {
  test::Fixture fx;
  Engine& e = fx.engine();
  Transform* parent = e.CreateGameObject("Parent")->transform();
  Transform* child = e.CreateGameObject("Child", parent)->transform();
  parent->SetLocalPosition({1, 0, 2});
  parent->SetLocalRotation(Quaternion::Euler(0, 30, 0));
  parent->SetLocalScale({2, 2, 2});
  e.Step(1.0f / 60);
  struct Case {
    const char* name;
    std::function<void()> set;
    bool moves;
  };
  const Case cases[] = {
      {"the same position",
       [&] {
         parent->SetLocalPosition({1, 0, 2});
       },
       false},
      {"the same rotation", [&] { parent->SetLocalRotation(Quaternion::Euler(0, 30, 0)); }, false},
      {"the same scale",
       [&] {
         parent->SetLocalScale({2, 2, 2});
       },
       false},
      {"a zero of the other sign",
       [&] {
         parent->SetLocalPosition({1, -0.0f, 2});
       },
       true},
      {"another position",
       [&] {
         parent->SetLocalPosition({1, 0, 3});
       },
       true},
      {"another scale",
       [&] {
         parent->SetLocalScale({2, 1, 2});
       },
       true},
  };
  for (const Case& c : cases) {
    const uint64_t v = parent->version(), wv = child->worldVersion();
    c.set();
    EXPECT_EQ(parent->version() != v, c.moves) << c.name;
    EXPECT_EQ(child->worldVersion() != wv, c.moves) << c.name;
    EXPECT_EQ(e.placements().size() > 0, c.moves) << c.name;
    e.Step(1.0f / 60);
    ExpectAgrees(child, c.name);
  }
}

}  // namespace
}  // namespace transform_test
}  // namespace stomp
