// Crush marks grow to their limit; fire followers keep their offset from the wreck.
#include <gtest/gtest.h>

#include "game/giant/BloodSizeChange.h"
#include "game/giant/PositionCon.h"
#include "support/Fixture.h"

namespace stomp {
namespace mark_test {
namespace {

// Checks how a crush mark scales up and how a fire trails the wreck it was given. Each test clones
// a template from the giant fixture's content, lets the engine run for a set number of frames and
// reads the clone's transform. FireTest builds on the same fixture and hands its fire a target
// before the first frame.
class MarkTest : public ::testing::Test {
 protected:
  test::Fixture fx{test::Fixture::FixturesDir() + "/giant"};

  GameObject* Clone(const std::string& path, Vector3 at, Quaternion rot = Quaternion::Identity()) {
    Prefab p;
    p.tmpl = fx.content().LoadTemplate(path);
    return fx.engine().Instantiate(p, at, rot);
  }
};

constexpr float kStep = 1.0f / 300.0f;  // one increment at 1/60 s frames: delta / 5

TEST_F(MarkTest, GrowsUntilScaleXPassesTheLimitWithAxesOneIncrementApart) {
  GameObject* mark = Clone("templates/mark.json", {0, -0.5f, 0});
  Transform* t = mark->transform();
  fx.Step(1);
  // The first frame replaces the template's scale by values just above 0.1.
  EXPECT_NEAR(t->localScale().x, 0.1f + kStep, 1e-5f);
  // The axes sit at successive increments, so x gains three of them a frame: after n frames it is
  // 0.1 + (3n - 2) / 300.
  EXPECT_NEAR(t->localScale().y, 0.1f + 2 * kStep, 1e-5f);
  EXPECT_NEAR(t->localScale().z, 0.1f + 3 * kStep, 1e-5f);

  // After 240 frames x is 0.1 + 718 / 300, about 2.493; the next frame's 2.503 is the first value
  // past the limit.
  fx.Step(239);  // 4 s of game time in all
  EXPECT_LE(t->localScale().x, BloodSizeChange::kMaxScale);
  fx.Step(1);
  const Vector3 done = t->localScale();
  EXPECT_GT(done.x, BloodSizeChange::kMaxScale);
  EXPECT_LT(done.x, BloodSizeChange::kMaxScale + 3 * kStep);
  EXPECT_NEAR(done.y - done.x, kStep, 1e-4f);
  EXPECT_NEAR(done.z - done.x, 2 * kStep, 1e-4f);

  fx.Step(120);
  EXPECT_EQ(t->localScale(), done);
}

TEST_F(MarkTest, GrowthCountsGameTime) {
  GameObject* mark = Clone("templates/mark.json", {});
  Time::setTimeScale(0.5f);
  fx.Step(240);
  // At half speed each increment is halved: 0.1 + 718 / 600, about 1.297, still well short of the
  // limit.
  EXPECT_NEAR(mark->transform()->localScale().x, 0.1f + (3 * 240 - 2) * kStep / 2, 1e-3f);
  Time::setTimeScale(1);
}

class FireTest : public MarkTest {
 protected:
  void SetUp() override {
    wreck = fx.engine().CreateGameObject("Wreck");
    wreck->transform()->SetPosition({1, 0, 0});
    fire = Clone("templates/fire.json", {1.2f, 0, 0.1f});
    fire->SendMessage("GetTra", Value(static_cast<Object*>(wreck->transform())));
  }
  GameObject* wreck = nullptr;
  GameObject* fire = nullptr;
};

TEST_F(FireTest, KeepsItsStartingOffsetButNotTheWrecksRotation) {
  fx.Step(1);
  wreck->transform()->SetPosition({3, 2, -1});
  // A fire parented to the wreck would swing its offset of (0.2, 0, 0.1) round to about (-0.1,
  // 0.17, 0.1). Here the offset is only added to the new position, which gives (3.2, 2, -0.9).
  wreck->transform()->SetRotation(Quaternion::Euler(0, 0, 120));
  fx.Step(1);
  const Vector3 p = fire->transform()->position();
  EXPECT_NEAR(p.x, 3.2f, 1e-5f);
  EXPECT_NEAR(p.y, 2.0f, 1e-5f);
  EXPECT_NEAR(p.z, -0.9f, 1e-5f);
  EXPECT_EQ(fire->transform()->rotation(), Quaternion::Identity());
}

TEST_F(FireTest, StaysWhereItIsOnceTheWreckIsGone) {
  fx.Step(1);
  wreck->transform()->SetPosition({2, 0, 0});
  fx.Step(1);
  Destroy(wreck);
  fx.Step(3);
  const Vector3 p = fire->transform()->position();
  EXPECT_NEAR(p.x, 2.2f, 1e-5f);
  EXPECT_NEAR(p.z, 0.1f, 1e-5f);
}

TEST_F(MarkTest, FireWithoutTargetDoesNotMove) {
  GameObject* fire = Clone("templates/fire.json", {1, 1, 1});
  fx.Step(3);
  EXPECT_EQ(fire->transform()->position(), (Vector3{1, 1, 1}));
}

}  // namespace
}  // namespace mark_test
}  // namespace stomp
