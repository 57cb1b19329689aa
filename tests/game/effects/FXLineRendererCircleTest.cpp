/*
 * Checks the points and line settings that the circle component writes into the LineRenderer on
 * its own object. Expected points are recomputed by a helper that repeats the component's float
 * arithmetic, and the tests go through defaults, property changes and level data. No frame is
 * stepped anywhere, so each result has to be in place as soon as the component is added, built or
 * changed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/effects/FXLineRendererCircle.h"
#include "platform/render/LineRenderer.h"
#include "support/Fixture.h"

namespace stomp {
namespace fxline_renderer_circle_test {
namespace {

using test::Fixture;

// The points as the circle lays them: the angle grows by a float step, from +x towards +z.
void ExpectCircle(const LineRenderer& line, int count, float radius) {
  // A wrong count leaves the helper here, before GetPosition could be asked for a point that does
  // not exist. With a count of 0 the step below is infinite, but the loop does not run.
  ASSERT_EQ(line.positionCount(), count);
  const float step = 6.2831855f / static_cast<float>(count);
  float angle = 0;
  for (int i = 0; i < count; ++i) {
    Vector3 p = line.GetPosition(i);
    EXPECT_EQ(p.x, radius * std::cos(angle)) << i;
    EXPECT_EQ(p.y, 0) << i;
    EXPECT_EQ(p.z, radius * std::sin(angle)) << i;
    // The comparisons are exact, so the angle must be summed as here; i * step would round
    // differently and miss by a bit.
    angle = angle + step;
  }
}

TEST(FXLineRendererCircle, DefaultsGiveAClosedLocalCircleOfFortyPoints) {
  Fixture f;
  GameObject* g = f.engine().CreateGameObject("Ring");
  auto* circle = g->AddComponent<FXLineRendererCircle>();
  auto* line = g->GetComponent<LineRenderer>();
  ASSERT_NE(line, nullptr);  // adding the circle adds its line renderer
  EXPECT_EQ(circle->VertexCount(), 40);
  EXPECT_TRUE(line->loop);
  EXPECT_FALSE(line->useWorldSpace);
  EXPECT_FLOAT_EQ(line->widthMultiplier, 0.2f);
  ExpectCircle(*line, 40, 2);
  EXPECT_EQ(line->GetPosition(0), Vector3(2, 0, 0));
  // Point 10 of 40 has turned 10/40 of a full circle, 90 degrees, so z equals the radius.
  EXPECT_NEAR(line->GetPosition(10).z, 2, 1e-5f);  // a quarter round lies on +z
}

TEST(FXLineRendererCircle, EachPropertyRebuildsAtOnce) {
  Fixture f;
  GameObject* g = f.engine().CreateGameObject("Ring");
  auto* circle = g->AddComponent<FXLineRendererCircle>();
  auto* line = g->GetComponent<LineRenderer>();
  circle->Radius(3);
  ExpectCircle(*line, 40, 3);
  circle->LineWitdh(0.5f);
  EXPECT_FLOAT_EQ(line->widthMultiplier, 0.5f);
  EXPECT_FLOAT_EQ(circle->LineWitdh(), 0.5f);

  struct Case {
    int count;
    int expectedPoints;
  };
  // A negative count is handed back unchanged by the getter but draws no points, just like 0.
  const Case cases[] = {{3, 3}, {0, 0}, {-4, 0}, {7, 7}};
  for (const auto& c : cases) {
    circle->VertexCount(c.count);
    EXPECT_EQ(circle->VertexCount(), c.count);
    ExpectCircle(*line, c.expectedPoints, 3);
  }
}

TEST(FXLineRendererCircle, ThreePointsMakeATriangle) {
  Fixture f;
  GameObject* g = f.engine().CreateGameObject("Ring");
  auto* circle = g->AddComponent<FXLineRendererCircle>();
  circle->VertexCount(3);
  auto* line = g->GetComponent<LineRenderer>();
  // Corners lie a third of a turn apart: 0, 120 and 240 degrees in radians.
  const float corners[] = {0, 2.0943952f, 4.1887903f};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(line->GetPosition(i).x, 2 * std::cos(corners[i]), 1e-5f);
    EXPECT_NEAR(line->GetPosition(i).z, 2 * std::sin(corners[i]), 1e-5f);
  }
}

TEST(FXLineRendererCircle, LevelDataValuesAreDrawnWhenEnabled) {
  Fixture f;
  // The line renderer is given the opposite of what a circle needs, world space and no loop, to
  // show that the circle overwrites both.
  GameObject* g = f.BuildOne(R"({"name": "Ring", "components": [
      {"type": "LineRenderer", "useWorldSpace": true, "loop": false},
      {"type": "FXLineRendererCircle", "vertexCount": 12, "radius": 1.5, "lineWidth": 0.05}]})");
  auto* line = g->GetComponent<LineRenderer>();
  // The circle uses the renderer already present and does not add a second one.
  EXPECT_EQ(g->GetComponents<LineRenderer>().size(), 1u);
  EXPECT_TRUE(line->loop);
  EXPECT_FALSE(line->useWorldSpace);
  EXPECT_FLOAT_EQ(line->widthMultiplier, 0.05f);
  ExpectCircle(*line, 12, 1.5f);
}

}  // namespace
}  // namespace fxline_renderer_circle_test
}  // namespace stomp
