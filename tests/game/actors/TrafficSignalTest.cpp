// A cross street's traffic lights: the state runs its cycle and shows on the lamps, and
// while it is not green the street's cars stop at the line, one behind the other.
#include <gtest/gtest.h>

#include "StreetLevel.h"
#include "game/actors/Pace.h"
#include "game/actors/TrafficSignal.h"

namespace stomp {
namespace traffic_signal_test {
namespace {

using test::StreetLevel;
using Light = TrafficSignal::Light;

constexpr Vector3 kEastbound{-1, 0, 0};  // cars drive against their forward vector
constexpr Vector3 kWestbound{1, 0, 0};

// A signal over the street at z 0 (green 2 s, amber 1 s, red 6 s), lamps on two posts.
TrafficSignal* AddSignal(StreetLevel& level, float offset) {
  GameObject* g = level.Build(R"({"name": "Signal", "position": [0, 0, 0], "components": [
      {"type": "TrafficSignal", "green": 2, "amber": 1, "red": 6, "offset": )" +
                              std::to_string(offset) + R"(, "halfWidth": 3, "stopX": 7.2, "gap": 1}],
    "children": [{"name": "PostL", "children": [{"name": "Green"}, {"name": "Amber"}, {"name": "Red"}]},
                 {"name": "PostR", "children": [{"name": "Red"}, {"name": "Amber"}, {"name": "Green"}]}]})");
  return g->GetComponent<TrafficSignal>();
}

int LitLamps(TrafficSignal* s, const char* name) {
  int n = 0;
  for (Transform* post : s->transform()->children())
    for (Transform* lamp : post->children())
      if (lamp->gameObject()->activeSelf()) n += lamp->gameObject()->name == name ? 1 : 100;
  return n;
}

TEST(TrafficSignal, RunsItsCycleFromItsOffset) {
  StreetLevel level;
  TrafficSignal* s = AddSignal(level, 0);
  const struct {
    float at;
    Light light;
  } cases[] = {{0, Light::Green}, {1.99f, Light::Green}, {2, Light::Amber}, {2.99f, Light::Amber},
               {3, Light::Red},   {8.99f, Light::Red},   {9, Light::Green}, {11.5f, Light::Amber}};
  for (const auto& c : cases) EXPECT_EQ(s->LightAt(c.at), c.light) << "at " << c.at << " s";
  s->offset = 3;
  EXPECT_EQ(s->LightAt(0), Light::Red);
  EXPECT_EQ(s->LightAt(6), Light::Green);
}

TEST(TrafficSignal, ShowsItsStateOnEveryPostsLamp) {
  StreetLevel level;
  TrafficSignal* s = AddSignal(level, 0);
  level.Step();
  EXPECT_EQ(LitLamps(s, "Green"), 2);
  level.Step(16);  // 2.125 s
  EXPECT_EQ(LitLamps(s, "Amber"), 2);
  level.Step(8);  // 3.125 s
  EXPECT_EQ(LitLamps(s, "Red"), 2);
}

TEST(TrafficSignal, OnRedCarsQueueAtTheLineAndDriveOnGreen) {
  StreetLevel level;
  AddSignal(level, 3);                                        // red for the first 6 s
  CarCon* first = level.AddCar({-14, 0, 0.5f}, kEastbound);   // front 1.5 m ahead of its centre
  CarCon* second = level.AddCar({-19, 0, 0.5f}, kEastbound);  // 5 m behind
  CarCon* west = level.AddCar({9.9f, 0, -1.5f}, kWestbound);
  CarCon* past = level.AddCar({-6.9f, 0, 0.5f}, kEastbound);  // past the line already
  CarCon* elsewhere = level.AddCar({-14, 0, 6}, kEastbound);  // another street
  CarCon* fast = level.AddCar({-29, 0, 0.5f}, kEastbound);    // a quicker one behind
  fast->gameObject()->AddComponent<Pace>()->speed = 4;
  level.Step(40);  // 5 s of red
  auto front = [](CarCon* c) { return c->transform()->position().x + 1.5f; };
  EXPECT_NEAR(front(first), -7.2f - 0.4f, 0.4f);
  EXPECT_LE(front(first), -7.2f + 0.01f);
  EXPECT_NEAR(front(second), front(first) - 3.0f - 1.0f, 0.6f);  // a car's length and the gap behind
  EXPECT_NEAR(west->transform()->position().x - 1.5f, 7.2f + 0.4f, 0.4f);
  EXPECT_NEAR(past->transform()->position().x, -6.9f + 3 * 5.0f, 1e-3f);
  EXPECT_NEAR(elsewhere->transform()->position().x, -14 + 3 * 5.0f, 1e-3f);
  EXPECT_NEAR(front(fast), front(second) - 4.0f, 0.6f);
  for (CarCon* c : {first, second, fast}) EXPECT_FLOAT_EQ(c->speed(), 3) << "held, not stopped for good";
  const float held = first->transform()->position().x;
  level.Step(16);  // green from 6 s
  EXPECT_GT(first->transform()->position().x, held + 2.0f);
}

}  // namespace
}  // namespace traffic_signal_test
}  // namespace stomp
