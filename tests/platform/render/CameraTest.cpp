// Camera conversions between world, viewport and screen points, and the main camera.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"
#include "support/Fixture.h"

namespace stomp {
namespace camera_test {
namespace {

// Half the view's height over its depth for the camera these tests build: at depth 10 the top edge
// lies at y = 10 * 0.577 = 5.77. A different default field of view would break the perspective
// numbers below.
constexpr float kTan30 = 0.57735027f;

class CameraTest : public ::testing::Test {
 protected:
  // Without arguments the camera stands at the origin and looks along +z, so a point's z is its
  // depth.
  Camera* MakeCamera(Vector3 pos = {}, Vector3 euler = {}) {
    GameObject* g = fx.engine().CreateGameObject("Camera");
    g->transform()->SetPosition(pos);
    g->transform()->SetEulerAngles(euler);
    return g->AddComponent<Camera>();
  }
  // The screen size sets the aspect ratio, 1080 / 1920 = 0.5625, and the pixel numbers that the
  // tests expect, so it has to be in place before a conversion is made.
  void SetUp() override { fx.engine().GetModule<RenderModule>().SetScreenSize(1080, 1920); }
  test::Fixture fx;
};

void ExpectNear(Vector3 a, Vector3 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

TEST_F(CameraTest, WorldToViewportPointTable) {
  Camera* cam = MakeCamera();
  // Half height and half width of the view at depth 10: h = 5.77 and w = 5.77 * 0.5625 = 3.25. At
  // depth 5 both halve, so x = w / 4 is half way from the centre to the right edge there, which
  // gives viewport x = 0.5 + 0.25 = 0.75.
  const float aspect = 1080.0f / 1920.0f, h = 10 * kTan30, w = h * aspect;
  struct Case {
    const char* name;
    Vector3 world, viewport;
  } cases[] = {
      {"centre", {0, 0, 10}, {0.5f, 0.5f, 10}},
      {"top right", {w, h, 10}, {1, 1, 10}},
      {"bottom left", {-w, -h, 10}, {0, 0, 10}},
      {"top left", {-w, h, 10}, {0, 1, 10}},
      {"half way right, nearer", {w / 4, 0, 5}, {0.75f, 0.5f, 5}},
      {"behind the camera", {0, 0, -5}, {0.5f, 0.5f, -5}},
  };
  for (const Case& c : cases) {
    ExpectNear(cam->WorldToViewportPoint(c.world), c.viewport, c.name);
    // The way back is checked for points in front of the camera; the case behind it is tested in
    // one direction.
    if (c.viewport.z > 0) ExpectNear(cam->ViewportToWorldPoint(c.viewport), c.world, std::string(c.name) + " back");
  }
  EXPECT_LT(cam->WorldToViewportPoint({1, 2, -3}).z, 0) << "points behind report a negative depth";
}

TEST_F(CameraTest, ScreenPointsFollowTheViewportRect) {
  Camera* cam = MakeCamera();
  cam->rect = {0.5f, 0, 0.5f, 1};  // right half of the screen
  EXPECT_EQ(cam->pixelWidth(), 540);
  EXPECT_EQ(cam->pixelHeight(), 1920);
  // The rect starts at pixel 540 and is 540 wide, so its centre is x = 540 + 270 = 810; y is 1920
  // / 2 = 960. Screen points count from the screen's corner, not from the rect's.
  ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {810, 960, 10}, "centre of the right half");
  ExpectNear(cam->ScreenToWorldPoint({810, 960, 4}), {0, 0, 4}, "and back");
}

TEST_F(CameraTest, PlacedAndTurnedCamera) {
  Camera* cam = MakeCamera({0, 0, -10}, {0, 90, 0});  // looks along +x
  // A yaw of 90 degrees turns +z into +x, so depth is now measured along x: from x = 0 to x = 10
  // is 10.
  ExpectNear(cam->WorldToViewportPoint({10, 0, -10}), {0.5f, 0.5f, 10}, "ahead along +x");
  Ray r = cam->ViewportPointToRay({0.5f, 0.5f, 0});
  ExpectNear(r.direction, {1, 0, 0}, "ray through the centre");
  ExpectNear(r.origin, {cam->nearClipPlane, 0, -10}, "ray starts on the near plane");
}

TEST_F(CameraTest, OrthographicConversions) {
  Camera* cam = MakeCamera();
  cam->orthographic = true;
  cam->orthographicSize = 5;
  // orthographicSize is half the view's height, so the half width is 5 * 0.5625 = 2.8125 at any
  // depth.
  const float w = 5 * 1080.0f / 1920.0f;
  ExpectNear(cam->WorldToViewportPoint({w, 5, 3}), {1, 1, 3}, "corner");
  ExpectNear(cam->WorldToViewportPoint({0, 0, 50}), {0.5f, 0.5f, 50}, "depth does not shrink");
  // Screen point (0, 0) is the bottom left corner, hence the origin at (-w, -5), moved forward to
  // the near plane.
  Ray r = cam->ScreenPointToRay({0, 0, 0});
  ExpectNear(r.direction, {0, 0, 1}, "parallel rays");
  ExpectNear(r.origin, {-w, -5, cam->nearClipPlane}, "from the corner");
}

TEST_F(CameraTest, MainPrefersTheTaggedEnabledCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* first = MakeCamera();
  Camera* tagged = MakeCamera();
  EXPECT_EQ(Camera::main(), first) << "no tagged camera: the first enabled one";
  tagged->gameObject()->tag = "MainCamera";
  EXPECT_EQ(Camera::main(), tagged);
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), first) << "a disabled camera is not the main one";
}

TEST_F(CameraTest, SeesBoundsAtTheEdgesOfTheView) {
  Camera* cam = MakeCamera();
  // The left edge at depth 10 is x = -3.25. A box centred on it is half inside and counts as seen;
  // 0.5 farther out, a box of 0.1 no longer reaches the view. The box around the camera is seen
  // although its centre is not in front of the near plane.
  struct Case {
    const char* name;
    Bounds box;
    bool seen;
  } cases[] = {
      {"ahead", {{0, 0, 10}, {0.5f, 0.5f, 0.5f}}, true},
      {"behind", {{0, 0, -10}, {0.5f, 0.5f, 0.5f}}, false},
      {"beyond the far plane", {{0, 0, 1200}, {1, 1, 1}}, false},
      {"straddling the left edge", {{-10 * kTan30 * 0.5625f, 0, 10}, {0.1f, 0.1f, 0.1f}}, true},
      {"just past the left edge", {{-10 * kTan30 * 0.5625f - 0.5f, 0, 10}, {0.1f, 0.1f, 0.1f}}, false},
      {"around the camera", {{0, 0, 0}, {2, 2, 2}}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(cam->SeesBounds(c.box), c.seen) << c.name;
}

}  // namespace
}  // namespace camera_test
}  // namespace stomp
