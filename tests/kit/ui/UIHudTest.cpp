/*
 * Covers the pieces of the in-game display: numbers that pop up over world points, labels that
 * follow scene objects, a health bar and a life counter. World positions reach the canvas through
 * the registry's WorldToCanvas, and the tests compare placements with that same conversion, so
 * they check the offsets and timing added on top rather than the projection. The first group
 * shares a camera and canvas, while the bar and the counter need neither. Destroyed objects are
 * watched through Ref, which tests false once its object is gone.
 */
#include <gtest/gtest.h>

#include "kit/tween/TweenScale.h"
#include "kit/ui/UIGame.h"
#include "kit/ui/UIHealthBar.h"
#include "kit/ui/UIHudArea.h"
#include "kit/ui/UIHudItem.h"
#include "kit/ui/UILifeCounter.h"
#include "kit/ui/UISceneAnchor.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/Fixture.h"

namespace stomp {
namespace uihud_test {
namespace {

using test::Fixture;

constexpr float kFrame = 0.125f;

// A camera at the origin looking along +z and an 800 x 600 canvas registry.
struct HudTest : ::testing::Test {
  Fixture f{Fixture::FixturesDir() + "/ui"};
  Camera* cam = nullptr;
  UIGame* game = nullptr;

  void SetUp() override {
    GameObject* c = f.engine().CreateGameObject("Main Camera");
    c->tag = "MainCamera";
    c->transform()->SetPosition({0, 0, -10});
    cam = c->AddComponent<Camera>();
    GameObject* root = f.engine().CreateGameObject("Canvas");
    root->AddComponent<RectTransform>()->SetSizeDelta({800, 600});
    game = root->AddComponent<UIGame>();
  }
  // Builds an area whose one template serves the AddPoint type. Spawned items become children of
  // the area, so childCount tells how many exist.
  UIHudArea* Area() {
    return f
        .BuildOne(R"({"name": "Hud", "components": [{"type": "RectTransform"},
               {"type": "UIHudArea", "templateInfos": [{"type": "AddPoint", "itemTemplate": {"template": "templates/hud.json"}}]}]})")
        ->GetComponent<UIHudArea>();
  }
};

TEST_F(HudTest, AddSpawnsANumberOverTheWorldPointThatLivesItsTableInRealTime) {
  UIHudArea* area = Area();
  // With game time stopped, the item can only expire below if its steps run on real time.
  Time::setTimeScale(0);
  area->Add(10, {2, 3}, UIHudArea::Type::AddPoint);
  ASSERT_EQ(area->transform()->childCount(), 1);
  GameObject* g = area->transform()->GetChild(0)->gameObject();
  Ref<GameObject> item(g);
  EXPECT_EQ(g->GetComponent<UIHudItem>()->Point(), 10);
  EXPECT_EQ(g->GetComponent<Text>()->text, "+ 10");
  Vector2 expected = game->WorldToCanvas({2, 3, 0});
  Vector2 placed = g->GetComponent<RectTransform>()->anchoredPosition;
  EXPECT_NEAR(placed.x, expected.x, 1e-3f);
  EXPECT_NEAR(placed.y, expected.y, 1e-3f);
  // The camera has x = 0, so a world x of 2 must fall right of the centre. This keeps the
  // comparison above from passing on two zero positions.
  EXPECT_GT(expected.x, 0);

  f.StepSeconds(0.625f,
                kFrame);  // the item lives 0.25 + 0.5 s; the last time is unused
  EXPECT_TRUE(item);
  // 0.625 + 0.125 reaches the full 0.75 s, and the item's object is destroyed in that frame.
  f.StepSeconds(0.125f, kFrame);
  EXPECT_FALSE(item);
}

TEST_F(HudTest, AddWithoutATemplateForTheTypeSpawnsNothing) {
  auto* area = f.engine().CreateGameObject("Hud")->AddComponent<UIHudArea>();
  // The first call meets an empty list and the second an entry without a template; neither may
  // spawn a child or fail.
  area->Add(5, {0, 0}, UIHudArea::Type::AddPoint);
  area->templateInfos.push_back({});  // an entry with an empty template
  area->Add(5, {0, 0}, UIHudArea::Type::AddPoint);
  EXPECT_EQ(area->transform()->childCount(), 0);
}

TEST_F(HudTest, AnItemWithFewerThanTwoStepsDestroysItselfAtOnce) {
  auto* item = f.engine().CreateGameObject("Item")->AddComponent<UIHudItem>();
  Ref<GameObject> g(item->gameObject());
  // Moving needs a step to leave and a step to reach, so a single entry gives the item nothing to
  // play. It is removed by the end of the next frame instead of staying on screen.
  item->stepInfos.resize(1);
  item->In();
  f.Step();
  EXPECT_FALSE(g);
}

TEST_F(HudTest, PointShowsAPlusBeforeTheNumber) {
  auto* item = f.engine().CreateGameObject("Item")->AddComponent<UIHudItem>();
  item->SetPoint(3);  // no text: stored only
  EXPECT_EQ(item->Point(), 3);
  item->text = item->gameObject()->AddComponent<Text>();
  // The plus is a fixed prefix that ignores the sign, hence "+ -7".
  item->SetPoint(-7);
  EXPECT_EQ(item->text->text, "+ -7");
}

TEST_F(HudTest, ASceneAnchorKeepsItsElementOverAMovingTarget) {
  GameObject* target = f.engine().CreateGameObject("Target");
  GameObject* label = f.engine().CreateGameObject("Label");
  label->AddComponent<RectTransform>();
  auto* anchor = label->AddComponent<UISceneAnchor>();
  anchor->target = target->transform();
  // The two offsets apply at different stages: sceneOffset is added to the target's world position
  // before conversion, and uiOffset to the canvas position after it. For x = 1.5 the converted
  // point is (1.5, 1, 5), then shifted by (10, -5).
  anchor->sceneOffset = {0, 1, 0};
  anchor->uiOffset = {10, -5};
  for (float x : {0.0f, 1.5f, -2.0f}) {
    target->transform()->SetPosition({x, 0, 5});
    f.Step();
    Vector2 want = game->WorldToCanvas({x, 1, 5}) + Vector2{10, -5};
    Vector2 got = label->GetComponent<RectTransform>()->anchoredPosition;
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_EQ(anchor->uiPos.x, got.x);
  }
  // Remembers the last position, so the frames after the target's destruction can be shown to
  // change nothing.
  Vector2 before = anchor->uiPos;
  f.engine().Destroy(target);
  f.Step(2);
  EXPECT_EQ(anchor->uiPos.x, before.x) << "without a target the element stays put";
}

TEST(HealthBar, StoresTheLimitedValueAndHandsTheSliderTheArgument) {
  Fixture f;
  GameObject* g = f.engine().CreateGameObject("Bar");
  auto* slider = g->AddComponent<Slider>();
  // The slider's range is widened to 2 so that it can hold 1.5. That exposes the difference
  // between the bar's own value, limited to 1, and the argument passed on unchanged.
  slider->maxValue = 2;
  auto* bar = g->AddComponent<UIHealthBar>();
  bar->SetValue(1.5f);
  EXPECT_EQ(bar->Value(), 1);
  EXPECT_EQ(slider->value(), 1.5f);
  bar->SetValue(-1);
  EXPECT_EQ(bar->Value(), 0);
}

TEST(LifeCounter, TheIconReplaysOnlyWhenTheCountGoesDown) {
  Fixture f;
  GameObject* icon = f.engine().CreateGameObject("Icon");
  auto* scale = icon->AddComponent<TweenScale>();
  scale->valueIn = {1, 1, 1};
  scale->valueOut = {2, 2, 2};
  auto* counter = f.engine().CreateGameObject("Lives")->AddComponent<UILifeCounter>();
  counter->text = counter->gameObject()->AddComponent<Text>();
  counter->icon = scale;
  f.Step();
  // The resting scale is read after the first frame, so it already includes what the tween does on
  // starting.
  const float rest = icon->transform()->localScale().x;
  // Going from the initial count to 2 and on to 3 updates the text only; the icon's tween stays
  // idle.
  counter->SetCount(2);
  counter->SetCount(3);
  EXPECT_EQ(counter->text->text, "3");
  EXPECT_FALSE(scale->motion().IsActive());
  EXPECT_EQ(icon->transform()->localScale().x, rest) << "no snap to the out value either";
  // A drop from 3 to 2 puts the icon at its out scale of 2 within the call and leaves the tween
  // running back.
  counter->SetCount(2);
  EXPECT_EQ(counter->text->text, "2");
  EXPECT_TRUE(scale->motion().IsActive());
  EXPECT_EQ(icon->transform()->localScale().x, 2) << "restarted from its out value";
}

}  // namespace
}  // namespace uihud_test
}  // namespace stomp
