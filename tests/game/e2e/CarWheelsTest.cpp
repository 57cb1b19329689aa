// A car's wheels on the shipped data: driving, every wheel turns forward by the ground the
// car covers over the wheel's radius; a car that stands keeps its wheels still.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "StreetLevel.h"

namespace stomp::test {
namespace car_wheels_test {
namespace {

constexpr int kLevel1 = 1;
constexpr float kRadius = 0.33f;  // the models' wheels
const char* const kWheels[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};

// The signed turn (degrees about the wheel's own x) from rotation `a` to rotation `b`.
float TurnBetween(Quaternion a, Quaternion b) {
  const Quaternion d = b * a.Inverse();
  float deg = 2 * std::atan2(d.x, d.w) * Mathf::Rad2Deg;
  if (deg > 180) deg -= 360;
  if (deg < -180) deg += 360;
  return deg;
}

struct Kind {
  const char* name;
  float radius;  // as drawn: the bus is the van drawn taller
};

class Wheels : public ::testing::TestWithParam<Kind> {};

TEST_P(Wheels, TurnForwardByTheGroundCovered) {
  StreetLevel level(kLevel1);
  auto t = level.fx().content().LoadTemplate(std::string("templates/cars/") + GetParam().name + ".json");
  GameObject* car = level.engine().Instantiate(*t);
  // Across the avenue ahead of the standing giant, driving towards -x.
  car->transform()->SetPosition({8, 0.5f, 40});
  car->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  level.Step(10);
  Quaternion before[4];
  for (int i = 0; i < 4; ++i) before[i] = car->transform()->Find(std::string("Body/") + kWheels[i])->localRotation();
  const Vector3 from = car->transform()->position();
  level.Step(20);
  const float covered = (car->transform()->position() - from).Magnitude();
  ASSERT_GT(covered, 0.5f) << "the car does not drive";
  const float turn = -covered / GetParam().radius * Mathf::Rad2Deg;  // rolling forward: negative about x
  for (int i = 0; i < 4; ++i) {
    const Quaternion now = car->transform()->Find(std::string("Body/") + kWheels[i])->localRotation();
    EXPECT_NEAR(TurnBetween(before[i], now), turn, 1.0f) << kWheels[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Cars, Wheels,
                         ::testing::Values(Kind{"sedan", kRadius}, Kind{"taxi", kRadius}, Kind{"van", kRadius},
                                           Kind{"compact", kRadius}, Kind{"bus", kRadius * 1.45f / 1.25f}),
                         [](const ::testing::TestParamInfo<Kind>& i) { return std::string(i.param.name); });

TEST(Wheels, StandStillOnAStandingCar) {
  StreetLevel level(kLevel1);
  GameObject* car = level.PlaceStill("templates/cars/sedan.json", {8, 0.5f, 40});
  level.Step(30);
  for (const char* w : kWheels) {
    const Quaternion q = car->transform()->Find(std::string("Body/") + w)->localRotation();
    EXPECT_NEAR(TurnBetween(Quaternion::Identity(), q), 0.0f, 1e-3f) << w;
  }
}

}  // namespace
}  // namespace car_wheels_test
}  // namespace stomp::test
