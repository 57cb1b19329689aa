// Layout rectangles: anchors, pivots, sizes, the canvas scaler and screen-point mapping.
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "platform/ui/RectTransformUtility.h"

namespace stomp {
namespace layout_test {
namespace {

// The fixture's screen has the canvas's reference size, so the scale is 1 and canvas units are
// screen pixels until a test changes the screen.
struct LayoutTest : ::testing::Test, test::UiFixture {};

// Corner 0 is the bottom-left and corner 2 the top-right. These two fix the rectangle as long as
// it is not rotated.
void ExpectCorners(RectTransform* rt, Vector2 lo, Vector2 hi, const std::string& what) {
  Vector3 c[4];
  rt->GetWorldCorners(c);
  EXPECT_NEAR(c[0].x, lo.x, 1e-3f) << what;
  EXPECT_NEAR(c[0].y, lo.y, 1e-3f) << what;
  EXPECT_NEAR(c[2].x, hi.x, 1e-3f) << what;
  EXPECT_NEAR(c[2].y, hi.y, 1e-3f) << what;
}

TEST_F(LayoutTest, AnchorsAndPivotsTable) {
  struct Case {
    const char* name;
    // The size is the anchor span times the parent's size plus the size given here, and the pivot
    // sits at the anchor point plus pos. With the margin case, 1080 - 20 = 1060 wide and centred
    // gives x from 10 to 1070. For the top bar both y anchors and the pivot are 1, so a height of
    // 200 hangs down from 1920 to 1720.
    Vector2 anchorMin, anchorMax, pivot, pos, size;
    Vector2 lo, hi;  // expected world corners (screen pixels)
  } cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {490, 910}, {590, 1010}},
      {"centred, moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 100}, {500, 890}, {600, 990}},
      {"stretched over the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {1080, 1920}},
      {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20}, {1070, 1900}},
      {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}, {0, 1720}, {1080, 1920}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20}, {110, 70}},
      {"top-right corner, pivot at its corner",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -10},
       {100, 100},
       {970, 1810},
       {1070, 1910}},
      {"left half", {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {540, 1920}},
  };
  for (const Case& c : cases) {
    RectTransform* rt = Element(c.name, nullptr, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
    ExpectCorners(rt, c.lo, c.hi, c.name);
  }
}

TEST_F(LayoutTest, ChildrenLayOutInTheirParentsRectangle) {
  // The centre is at 540 + 100 = 640, so the panel covers x 540 to 740 and y 760 to 1160. The
  // children's expected corners follow from that.
  RectTransform* parent = Element("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {200, 400});
  RectTransform* child = Element("Corner", parent->transform(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {50, 50});
  RectTransform* fill = Element("Fill", parent->transform(), {0, 0}, {0.25f, 1}, {0, 0}, {0, 0}, {0, 0});
  ExpectCorners(child, {540, 760}, {590, 810}, "the parent's bottom-left");
  ExpectCorners(fill, {540, 760}, {590, 1160}, "a quarter of the parent's width");
  // The panel grows around its centre to x 440 to 840, and a quarter of 400 makes the fill 100
  // wide. No layout call is made here, so reading the corners must pick up the new size.
  parent->sizeDelta = {400, 400};
  ExpectCorners(fill, {440, 760}, {540, 1160}, "follows the parent's new size");
}

TEST_F(LayoutTest, ScalerFitsTheReferenceResolution) {
  fx.engine().GetModule<RenderModule>().SetScreenSize(540, 960);
  // 0 matches the width alone: 540 / 1080 = 0.5. The box then lies 25 pixels to each side of the
  // screen centre at 270, 480.
  canvas->matchWidthOrHeight = 0;
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  RectTransform* rt = Element("Box", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  ExpectCorners(rt, {245, 455}, {295, 505}, "100 canvas units are 50 pixels");
  fx.engine().GetModule<RenderModule>().SetScreenSize(1080, 960);  // wide: width x1, height x0.5
  canvas->matchWidthOrHeight = 0.5f;
  // The ratios are 1 for the width and 0.5 for the height. Their midpoint in log space is sqrt(1 *
  // 0.5), about 0.707, where a plain average would give 0.75.
  EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(0.5f), 1e-5f) << "halfway in log space";
  canvas->matchWidthOrHeight = 1;
  EXPECT_NEAR(canvas->scaleFactor(), 0.5f, 1e-5f);
  // Without scaling one canvas unit is one pixel, whatever the screen size.
  canvas->scaleWithScreenSize = false;
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
}

// Fitting takes the smaller of the width and height ratios. At 1920 x 1080 these are 1.78 and
// 0.5625, so the height decides; at 540 x 1200 they are 0.5 and 0.625, so the width does.
TEST_F(LayoutTest, FittingTheReferenceKeepsAPortraitLayoutWholeOnAnyScreenShape) {
  canvas->fitReference = true;
  canvas->matchWidthOrHeight = 0.5f;  // not used while fitting
  struct Case {
    const char* shape;
    int w, h;
    float scale;
  } cases[] = {{"16:9", 1920, 1080, 1080.0f / 1920},
               {"4:3", 1024, 768, 768.0f / 1920},
               {"1:1", 800, 800, 800.0f / 1920},
               {"9:16", 540, 960, 0.5f},
               {"9:20", 540, 1200, 0.5f}};
  for (const Case& c : cases) {
    fx.engine().GetModule<RenderModule>().SetScreenSize(c.w, c.h);
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f) << c.shape;
    // The reference rectangle, centred, lies on the screen with no side cut off.
    RectTransform* rt = Element(c.shape, nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    EXPECT_GE(corners[0].x, -0.01f) << c.shape;
    EXPECT_GE(corners[0].y, -0.01f) << c.shape;
    EXPECT_LE(corners[2].x, c.w + 0.01f) << c.shape;
    EXPECT_LE(corners[2].y, c.h + 0.01f) << c.shape;
    // The bounds above would also hold for a scale that is too small. Filling the screen in one
    // direction shows that it is the largest that fits.
    EXPECT_TRUE(std::fabs(corners[2].x - corners[0].x - c.w) < 0.5f ||
                std::fabs(corners[2].y - corners[0].y - c.h) < 0.5f)
        << c.shape << ": it touches two opposite edges";
  }
}

TEST_F(LayoutTest, MovingTheTransformMovesTheAnchoredPosition) {
  RectTransform* rt = Element("Box", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  // Puts the box at its anchored position first. The move on the transform comes after that, and
  // the next UpdateLayout must carry it into anchoredPosition instead of overwriting it.
  rt->UpdateLayout();
  rt->transform()->SetLocalPosition({30, 40, 0});
  rt->UpdateLayout();
  EXPECT_EQ(rt->anchoredPosition, Vector2(30, 40));
  // This direction reaches the transform at once, with no UpdateLayout in between. The two
  // positions are equal here because anchors and pivot are both centred.
  rt->SetAnchoredPosition({-5, 5});
  EXPECT_EQ(rt->transform()->localPosition(), Vector3(-5, 5, 0));
}

TEST_F(LayoutTest, ScreenPointToLocalPointInRectangle) {
  // The pivot is the bottom-left corner at 100, 200, and local points are measured from it. A
  // point outside the rectangle still maps, so 50, 100 becomes -50, -100.
  RectTransform* rt = Element("Box", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 200}, {300, 300});
  struct Case {
    Vector2 screen, local;
  } cases[] = {{{100, 200}, {0, 0}}, {{250, 350}, {150, 150}}, {{50, 100}, {-50, -100}}};
  for (const Case& c : cases) {
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, c.screen, nullptr, local));
    EXPECT_NEAR(local.x, c.local.x, 1e-3f);
    EXPECT_NEAR(local.y, c.local.y, 1e-3f);
  }
  // The rectangle covers x 100 to 400 and y 200 to 500, so this point is just inside and the next
  // one just past the right edge.
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {399, 499}));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {401, 250}));
  // A scale of 0 in x has no inverse, so there is no local point to return and the call must
  // report failure.
  rt->transform()->SetLocalScale({0, 1, 1});
  Vector2 local;
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {0, 0}, nullptr, local))
      << "a flattened rectangle maps no point";
}

}  // namespace
}  // namespace layout_test
}  // namespace stomp
