#include <gtest/gtest.h>

#include <set>

#include "StreetLevel.h"
#include "platform/input/Input.h"

namespace stomp {
namespace street_scene_test {
namespace {

using test::FieldOf;
using test::Fixture;

// The fixture street as the runner plays it (tests/fixtures/actors with hold.json): the
// giant walks one step, stands still from frame 80 to 300 with its right foot planted, then
// walks on. A car drives at that foot from -x, people walk about, a lane of cars crosses
// far ahead.
class StreetScene : public ::testing::Test {
 protected:
  void SetUp() override {
    f.LoadScene(0);
    auto& input = f.engine().GetModule<InputModule>();
    InputEvent down{InputEvent::Kind::PointerDown, {0.5f, 0.5f}, KeyCode::None};
    InputEvent up{InputEvent::Kind::PointerUp, {0.5f, 0.5f}, KeyCode::None};
    input.Schedule(1, down);
    input.Schedule(80, up);
    input.Schedule(300, down);
  }
  // Steps to `frame`, noting every crossing car that ever existed.
  void StepTo(int frame) {
    for (; done < frame; ++done) {
      f.Step();
      for (Transform* t : lane->children()) laneCars.insert(t->GetInstanceID());
    }
  }
  template <class T>
  T* Named(const std::string& name) {
    GameObject* g = f.engine().Find(name);
    return g ? g->GetComponent<T>() : nullptr;
  }

  Fixture f{Fixture::FixturesDir() + "/actors"};
  int done = 0;
  Transform* lane = nullptr;
  std::set<int64_t> laneCars;
};

TEST_F(StreetScene, CarsCrossStopBeforeAPlantedFootAreThrownAndPeopleAreScared) {
  lane = f.engine().Find("Car Spawner")->transform();
  Ref<CarCon> car = Named<CarCon>("Stopping Car");
  Ref<EnemyCon> walker = Named<EnemyCon>("Walker");
  ASSERT_TRUE(car && walker);

  StepTo(250);                                  // the giant stands on its right foot at x 0.4
  EXPECT_EQ(FieldOf(*walker, "fsm"), "Shake");  // scared by the first footfall
  EXPECT_FLOAT_EQ(FieldOf(*car, "m_speed").get<float>(), 0);
  float x = car->transform()->position().x;
  EXPECT_GT(x, 0.4f - CarCon::kWindowX);
  EXPECT_LT(x, 0.4f - CarCon::kWindowX + 0.06f);  // one frame of driving past the window edge

  StepTo(360);  // the left foot has landed 1.2 m from it
  EXPECT_TRUE(car->isFly);
  EXPECT_LT(car->transform()->position().x, x - 0.5f);  // thrown towards -x
  EXPECT_NE(f.engine().Find("Angry"), nullptr);

  StepTo(900);
  EXPECT_FALSE(walker);  // ran off past x 10
  EXPECT_TRUE(car);      // stopped for good, still in view
  EXPECT_FLOAT_EQ(FieldOf(*car, "m_speed").get<float>(), 0);
  // A car every 2 s, each crossing 24 m at 3 m/s: the first ones have left the street.
  EXPECT_GE(laneCars.size(), 6u);
  EXPECT_LT(static_cast<size_t>(lane->childCount()), laneCars.size());
  EXPECT_GT(f.engine().Find("People Spawner")->transform()->childCount(), 0);
}

}  // namespace
}  // namespace street_scene_test
}  // namespace stomp
