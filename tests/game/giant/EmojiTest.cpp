// Reaction bubbles: rise, one-time camera facing, pulse, ground-plane following, lifetime.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/giant/Emoji.h"
#include "platform/render/Camera.h"
#include "support/Fixture.h"

namespace stomp {
namespace emoji_test {
namespace {

// Steps a bubble made from the fixture template through its life and checks its height, facing,
// scale and removal. Set-up provides a tagged, tilted main camera and an actor away from the
// origin. Bubble creates the object at the actor's position and sends it the actor before a frame
// has run, so its start finds both. The tests then move, turn or destroy these and step on, to
// separate what is fixed at the start from what is followed in each frame.
class EmojiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* cam = fx.engine().CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->transform()->SetPositionAndRotation({0, 8, -8}, Quaternion::Euler(35, 10, 0));
    camera = cam->transform();
    actor = fx.engine().CreateGameObject("Actor");
    actor->transform()->SetPosition({1, 0.5f, 2});
  }
  GameObject* Bubble(bool follow = true) {
    Prefab p;
    p.tmpl = fx.content().LoadTemplate("templates/bubble.json");
    GameObject* b = fx.engine().Instantiate(p, actor->transform()->position(), Quaternion::Identity());
    if (follow) b->SendMessage("Follow", Value(static_cast<Object*>(actor->transform())));
    return b;
  }

  test::Fixture fx{test::Fixture::FixturesDir() + "/giant"};
  Transform* camera = nullptr;
  GameObject* actor = nullptr;
};

TEST_F(EmojiTest, RisesOnceAndFacesTheCameraAsItWasAtTheStart) {
  GameObject* b = Bubble();
  const Quaternion facing = camera->rotation();
  fx.Step(1);
  EXPECT_NEAR(b->transform()->position().y, 0.5f + Emoji::kRise, 1e-5f);
  EXPECT_LT(Quaternion::Angle(b->transform()->rotation(), facing), 0.01f);
  // A large turn after the start: a bubble that kept facing the camera would turn with it.
  camera->SetRotation(Quaternion::Euler(0, 90, 0));
  fx.Step(10);
  EXPECT_LT(Quaternion::Angle(b->transform()->rotation(), facing), 0.01f);
}

TEST_F(EmojiTest, FollowsTheActorAlongTheGroundAtItsOwnHeight) {
  GameObject* b = Bubble();
  fx.Step(1);
  actor->transform()->SetPosition({-3, 6, 7});  // thrown upwards: the bubble stays level
  fx.Step(1);
  const Vector3 p = b->transform()->position();
  EXPECT_NEAR(p.x, -3, 1e-5f);
  EXPECT_NEAR(p.y, 0.5f + Emoji::kRise, 1e-5f);
  EXPECT_NEAR(p.z, 7, 1e-5f);
}

TEST_F(EmojiTest, PulsesBetweenTwoAndFourTenthsAfterGrowingFromZero) {
  GameObject* b = Bubble();
  fx.Step(1);
  EXPECT_LT(b->transform()->localScale().x, 0.0f) << "the first frame dips below zero";
  fx.StepSeconds(1.1f);
  // The scale grows by a third per second, so 1.1 s gives about 0.37, just short of the turn at
  // 0.4.
  EXPECT_NEAR(b->transform()->localScale().x, 0.37f, 0.02f);
  float lo = 1, hi = 0;
  for (int i = 0; i < 150; ++i) {  // 2.5 s: two full swings
    fx.Step(1);
    const Vector3 s = b->transform()->localScale();
    EXPECT_EQ(s.x, s.y);
    EXPECT_EQ(s.x, s.z);
    lo = std::min(lo, s.x), hi = std::max(hi, s.x);
  }
  // The change of scale in one frame, about 0.0056. A swing can pass its limit by up to this much
  // before it turns.
  const float frame = (1.0f / 60.0f) / 3.0f;
  EXPECT_NEAR(hi, 0.4f, frame + 1e-4f);
  EXPECT_NEAR(lo, 0.2f, frame + 1e-4f);
}

TEST_F(EmojiTest, DisappearsFiveGameSecondsAfterItsStart) {
  // A Ref turns false once the object is destroyed, so it can be tested afterwards, unlike the raw
  // pointer.
  Ref<GameObject> b(Bubble());
  fx.StepSeconds(4.9f);
  EXPECT_TRUE(b);
  // 4.9 + 0.2 = 5.1 s, just past the limit of five.
  fx.StepSeconds(0.2f);
  EXPECT_FALSE(b);
}

TEST_F(EmojiTest, DisappearsInTheFrameItNoticesItsActorIsGone) {
  Ref<GameObject> b(Bubble());
  fx.Step(1);
  Destroy(actor);
  fx.Step(1);  // the actor is removed at the end of this frame
  EXPECT_TRUE(b);
  fx.Step(1);
  EXPECT_FALSE(b);
}

TEST_F(EmojiTest, ABubbleWithoutActorGoesAtItsFirstUpdate) {
  Ref<GameObject> b(Bubble(false));
  fx.Step(1);
  EXPECT_FALSE(b);
}

}  // namespace
}  // namespace emoji_test
}  // namespace stomp
