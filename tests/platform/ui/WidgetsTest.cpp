// Slider ranges and canvas-group alpha and raycast blocking.
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Slider.h"

namespace stomp {
namespace widgets_test {
namespace {

struct WidgetsTest : ::testing::Test, test::UiFixture {
  // Serves as the listener for the slider's change event, which is bound to a member function and
  // the object to call it on.
  struct Counter : Component {
    int calls = 0;
    void Bump() { ++calls; }
  };
};

TEST_F(WidgetsTest, SliderKeepsItsValueInTheRange) {
  auto* slider = Element("Slider", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {})->gameObject()->AddComponent<Slider>();
  // 12.6 in whole numbers rounds to 13. NAN ends at the minimum, although comparisons with it are
  // false and a plain clamp could let it through. With the range 1 to 0, setting 2 gives the
  // larger bound, 1.
  struct Case {
    float min, max;
    bool whole;
    float set, expected;
  } cases[] = {
      {0, 1, false, 0.3f, 0.3f}, {0, 1, false, 1.5f, 1}, {0, 1, false, -2, 0},
      {10, 20, false, 15, 15},   {10, 20, false, 5, 10}, {10, 20, true, 12.6f, 13},
      {0, 1, false, NAN, 0},     {1, 0, false, 2, 1},  // a reversed range still clamps
  };
  for (const Case& c : cases) {
    // One slider serves all the cases, so SetValue must work with the limits as they are at the
    // call and not depend on the value left by the case before.
    slider->minValue = c.min, slider->maxValue = c.max, slider->wholeNumbers = c.whole;
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.expected) << c.min << ".." << c.max << " set " << c.set;
  }
}

TEST_F(WidgetsTest, SliderFillAndChangeCallbacks) {
  // The bar spans the canvas width of 1080, and the fill is stretched over it, so moving the
  // fill's right anchor to 0.25 makes it 270 wide.
  RectTransform* bar = Element("Bar", nullptr, {0, 0}, {1, 0}, {0.5f, 0}, {}, {0, 50});
  RectTransform* fill = Element("Fill", bar->transform(), {0, 0}, {1, 1}, {0, 0.5f}, {}, {});
  auto* slider = bar->gameObject()->AddComponent<Slider>();
  auto* counter = bar->gameObject()->AddComponent<Counter>();
  slider->fillRect = fill;
  slider->onValueChanged.Add<&Counter::Bump>(counter);
  slider->SetValue(0.25f);
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.25f);
  EXPECT_NEAR(fill->rect().width, 270, 1e-3f);
  // Setting the same value again is no change and stays silent. The 7 after it is clamped to 1,
  // which does differ from 0.25, so together with the first call the count is 2.
  slider->SetValue(0.25f);
  slider->SetValue(7);
  EXPECT_EQ(counter->calls, 2) << "only real changes notify";
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
}

TEST_F(WidgetsTest, CanvasGroupAlphaMultipliesDownTheTree) {
  RectTransform* outer = Element("Outer", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  RectTransform* inner = Element("Inner", outer->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  Image* img = Box("Image", {}, 100, inner->transform());
  img->color = Color(1, 1, 1, 0.8f);
  auto* g1 = outer->gameObject()->AddComponent<CanvasGroup>();
  auto* g2 = inner->gameObject()->AddComponent<CanvasGroup>();
  g1->alpha = 0.5f, g2->alpha = 0.5f;
  // Both groups apply: 0.5 * 0.5 = 0.25. The drawn alpha also takes in the image's own 0.8, which
  // gives 0.2.
  EXPECT_FLOAT_EQ(img->groupAlpha(), 0.25f);
  EXPECT_FLOAT_EQ(img->drawnColor().a, 0.2f);
  // The inner group now cuts off the outer one, and its own 0.5 remains.
  g2->ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(img->groupAlpha(), 0.5f);
  g2->ignoreParentGroups = false;
  g2->SetEnabled(false);
  EXPECT_FLOAT_EQ(img->groupAlpha(), 0.5f) << "a disabled group does nothing";
  // The inner group is still disabled here, so the outer alpha of 0 alone makes the image
  // invisible.
  g1->alpha = 0;
  EXPECT_FLOAT_EQ(img->drawnColor().a, 0);
}

TEST_F(WidgetsTest, CanvasGroupBlocksRaycasts) {
  RectTransform* panel = Element("Panel", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  Image* img = Box("Button", {}, 100, panel->transform());
  EventSystem& es = fx.engine().GetModule<EventSystem>();
  // The point is the centre of the screen, where the button lies. This hit shows that the misses
  // below come from the flags and not from the position.
  EXPECT_EQ(es.RaycastTop({540, 960}), img);
  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_EQ(es.RaycastTop({540, 960}), nullptr);
  // Switched back on first, so that the next miss is due to the image's own raycastTarget.
  group->blocksRaycasts = true;
  img->raycastTarget = false;
  EXPECT_EQ(es.RaycastTop({540, 960}), nullptr);
}

TEST_F(WidgetsTest, OverlayQuadsCarryFillAndGroupAlpha) {
  RectTransform* panel = Element("Panel", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  panel->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Image* bar = Box("Bar", {}, 200, panel->transform());
  bar->type = Image::Type::Filled;
  // The bar is 200 wide around x = 540, so it starts at 440 and a quarter of it ends at 490. The
  // texture range is cut to 0.25 too, which crops the picture instead of squeezing it.
  bar->fillAmount = 0.25f;
  Image* hidden = Box("Hidden", {300, 0}, 50, panel->transform());
  hidden->color.a = 0;
  // The draw list is filled during the step, so the images have to be set up before it.
  fx.Step();
  const auto& overlay = fx.engine().GetModule<RenderModule>().lastDrawList().overlay;
  ASSERT_EQ(overlay.size(), 1u) << "fully transparent images are not drawn";
  const OverlayQuad& q = overlay[0];
  EXPECT_NEAR(q.corners[0].x, 440, 1e-3f);
  EXPECT_NEAR(q.corners[1].x, 490, 1e-3f) << "a quarter of the width, from the left";
  EXPECT_NEAR(q.uv1.x, 0.25f, 1e-5f);
  // The group's alpha is already multiplied into the quad's colour.
  EXPECT_NEAR(q.color.a, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace widgets_test
}  // namespace stomp
