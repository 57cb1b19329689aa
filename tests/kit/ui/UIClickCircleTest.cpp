/*
 * Presses a click area at two points and checks that its circle jumps there and replays its alpha
 * and scale tweens from their out values. The scene text links area, circle and tweens by id, and
 * the press is passed straight to the area, so no input module is involved. Each press also leaves
 * one haptic request, which is why the request list is cleared first.
 */
#include <gtest/gtest.h>

#include "kit/tween/TweenAlpha.h"
#include "kit/tween/TweenScale.h"
#include "kit/ui/UIClickCircle.h"
#include "kit/ui/UIClickCircleArea.h"
#include "platform/services/Haptics.h"
#include "platform/ui/CanvasGroup.h"
#include "support/Fixture.h"

namespace stomp {
namespace uiclick_circle_test {
namespace {

using test::Fixture;

// A full-screen area on a 1080 x 1920 overlay canvas, with its circle as a child.
TEST(ClickCircleArea, EachPressMovesTheCircleThereAndRestartsItsAppearance) {
  Fixture f{Fixture::FixturesDir() + "/ui"};
  Haptics::Reset();
  GameObject* area = f.BuildOne(R"({"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [{"id": "area", "name": "Area",
      "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                     {"type": "UIClickCircleArea", "clickCircle": {"ref": "circle", "component": "UIClickCircle"}}],
      "children": [{"id": "circle", "name": "Circle",
        "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"},
                       {"type": "TweenAlpha", "valueOut": 0.2, "timeIn": 1, "easeIn": "Linear"},
                       {"type": "TweenScale", "valueIn": [1, 1, 1], "valueOut": [3, 3, 3], "timeIn": 1},
                       {"type": "UIClickCircle", "tweenAlpha": {"ref": "circle", "component": "TweenAlpha"},
                        "tweenScale": {"ref": "circle", "component": "TweenScale"}}]}]}]})")
                         ->transform()
                         ->GetChild(0)
                         ->gameObject();
  // One frame runs before the first press, so the components have been started and the canvas is
  // laid out.
  f.Step();
  auto* clickArea = area->GetComponent<UIClickCircleArea>();
  GameObject* circle = area->transform()->GetChild(0)->gameObject();
  PointerEventData e;
  // The canvas centre is (540, 960), and local positions are measured from it: 640 - 540 = 100 and
  // 1060 - 960 = 100.
  e.position = {640, 1060};
  clickArea->OnPointerDown(e);
  EXPECT_NEAR(circle->transform()->localPosition().x, 100, 1e-3f);
  EXPECT_NEAR(circle->transform()->localPosition().y, 100, 1e-3f);
  f.StepSeconds(0.5f);
  // Halfway through the one-second linear fade the alpha must have clearly left its 0.2 start.
  // Without this check the restart below could pass on a tween that never moved.
  EXPECT_GT(circle->GetComponent<CanvasGroup>()->alpha, 0.3f);

  e.position = {540, 460};
  // The second press lands while both tweens are still running. Its position gives 540 - 540 = 0
  // and 460 - 960 = -500, and the out values are expected at once, with no frame in between.
  clickArea->OnPointerDown(e);
  EXPECT_NEAR(circle->transform()->localPosition().x, 0, 1e-3f);
  EXPECT_NEAR(circle->transform()->localPosition().y, -500, 1e-3f);
  EXPECT_FLOAT_EQ(circle->GetComponent<CanvasGroup>()->alpha, 0.2f) << "restarted from its out alpha";
  EXPECT_EQ(circle->transform()->localScale().x, 3) << "and its out scale";
  ASSERT_EQ(Haptics::Requests().size(), 2u);
  EXPECT_EQ(Haptics::Requests()[1].type, HapticType::Selection);
}

}  // namespace
}  // namespace uiclick_circle_test
}  // namespace stomp
