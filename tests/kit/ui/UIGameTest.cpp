/*
 * Checks the conversion of world points into positions on the canvas, measured from its centre,
 * and that the registry publishes itself on waking. Expected values follow from viewport fractions
 * and the canvas size, so the tests go from viewport to world with the camera and back through the
 * registry.
 */
#include <gtest/gtest.h>

#include "kit/ui/UIGame.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "support/Fixture.h"

namespace stomp {
namespace uigame_test {
namespace {

using test::Fixture;

// Counts the log lines that contain the text; a line holding it twice still counts once.
int LinesWith(const std::string& part) {
  int n = 0;
  for (const LogLine& l : Log::Lines()) n += l.text.find(part) != std::string::npos ? 1 : 0;
  return n;
}

struct CanvasTest : ::testing::Test {
  Fixture f;
  Camera* cam = nullptr;
  UIGame* game = nullptr;

  void SetUp() override {
    GameObject* c = f.engine().CreateGameObject("Main Camera");
    // The tag is what makes this the main camera. Its position is off the origin, so a conversion
    // that ignored the camera's place would miss the expected values.
    c->tag = "MainCamera";
    c->transform()->SetPosition({3, 1, -10});
    cam = c->AddComponent<Camera>();
    GameObject* root = f.engine().CreateGameObject("Canvas");
    root->AddComponent<RectTransform>()->SetSizeDelta({800, 600});
    game = root->AddComponent<UIGame>();
  }
};

TEST_F(CanvasTest, TheRegistryPublishesItselfWhenItWakes) { EXPECT_EQ(UIGame::instance.get(), game); }

TEST_F(CanvasTest, WorldToCanvasMeasuresFromTheCanvasCentre) {
  // Each result is (viewport - 0.5) times the canvas size: 0.25 gives -0.25 * 800 = -200 and 0.75
  // gives 0.25 * 600 = 150. The depths differ to show that distance from the camera doesn't
  // matter.
  struct Case {
    Vector3 viewport;
    Vector2 canvas;
  } cases[] = {
      {{0.5f, 0.5f, 10}, {0, 0}},
      {{0, 0, 10}, {-400, -300}},
      {{1, 1, 4}, {400, 300}},
      {{0.25f, 0.75f, 30}, {-200, 150}},
  };
  for (const Case& c : cases) {
    Vector2 p = game->WorldToCanvas(cam->ViewportToWorldPoint(c.viewport));
    EXPECT_NEAR(p.x, c.canvas.x, 0.05f) << c.viewport.x << "," << c.viewport.y;
    EXPECT_NEAR(p.y, c.canvas.y, 0.05f) << c.viewport.x << "," << c.viewport.y;
  }
}

TEST_F(CanvasTest, WorldToCanvasReadsTheRectangleOnEveryCall) {
  // The size changes after the registry woke, so a cached 800 x 600 would give -400 and -300 here.
  game->GetComponent<RectTransform>()->SetSizeDelta({1000, 2000});
  Vector2 p = game->WorldToCanvas(cam->ViewportToWorldPoint({0, 0, 10}));
  EXPECT_NEAR(p.x, -500, 0.05f);
  EXPECT_NEAR(p.y, -1000, 0.05f);
}

TEST_F(CanvasTest, APointBehindTheCameraConvertsWithoutATest) {
  Vector2 p = game->WorldToCanvas({3, 1, -20});  // straight behind
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(Canvas, WithoutACameraTheConversionGivesTheCentreAndSaysWhy) {
  Fixture f;
  GameObject* root = f.engine().CreateGameObject("Canvas");
  root->AddComponent<RectTransform>();
  auto* game = root->AddComponent<UIGame>();
  Vector2 p = game->WorldToCanvas({1, 2, 3});
  // The repeated call shows that the message is logged once, not on every conversion.
  game->WorldToCanvas({1, 2, 3});
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  EXPECT_EQ(LinesWith("WorldToCanvas needs a main camera"), 1);
}

}  // namespace
}  // namespace uigame_test
}  // namespace stomp
