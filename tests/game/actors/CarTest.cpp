/*
 * Drives cars through a simulated street and checks when they stop, are thrown, queue, react to
 * the level's end or are destroyed. A test adds a car to its own StreetLevel, places the giant's
 * feet, advances whole frames of 0.125 s and then reads position, velocity and component fields
 * looked up by name. Feet act in two ways: a planted foot ahead is noticed while the car drives,
 * whereas a throw needs an explicit Footfall. Throw tests run a frame before that call, so the car
 * is already listening. Expected distances follow from a driving speed of 3 m/s and a throw speed
 * of 6 m/s.
 */
#include <gtest/gtest.h>

#include "StreetLevel.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace stomp {
namespace car_test {
namespace {

using test::BubbleCount;
using test::FieldOf;
using test::FloatOf;
using test::StreetLevel;

// Cars here face -x, so they drive towards +x: "ahead" is larger x.
constexpr Vector3 kFacingMinusX{-1, 0, 0};

Rigidbody* BodyOf(CarCon* car) { return car->GetComponent<Rigidbody>(); }

struct StopCase {
  const char* what;
  bool rightFoot;
  Vector3 foot;  // relative to the car
  // True makes the tested foot the controller's otherPoint, the lifting one, which must not stop a
  // car however low it is.
  bool footIsOther;
  bool stops;
};

// Rows sit just either side of a limit while the other conditions hold, so a failing row points at
// one rule. For example, (1.4, 1.1) is about 38 degrees off the way, well within the accepted
// angle, so only the z window can tell left from right there. The 46.4 degree row uses the right
// foot because z 1.05 would already fall outside the left foot's window.
TEST(CarStop, PlantedFootAheadStopsTheCarByItsWindowsHeightAndAngle) {
  const StopCase cases[] = {
      {"left, straight ahead", false, {1.0f, 0, 0}, false, true},
      {"left, z 0.99 inside window 1.0", false, {1.4f, 0, 0.99f}, false, true},
      {"left, z 1.0 outside", false, {1.4f, 0, 1.0f}, false, false},
      {"left, z 1.1 outside", false, {1.4f, 0, 1.1f}, false, false},
      {"right, z 1.1 inside window 1.2", true, {1.4f, 0, 1.1f}, false, true},
      {"right, z 1.2 outside", true, {1.4f, 0, 1.2f}, false, false},
      {"x 1.49 inside window 1.5", false, {1.49f, 0, 0}, false, true},
      {"x 1.5 outside", false, {1.5f, 0, 0}, false, false},
      {"height 0.049 planted", true, {1.0f, 0.049f, 0}, false, true},
      {"height 0.05 not planted", true, {1.0f, 0.05f, 0}, false, false},
      {"the lifting foot, low and ahead", true, {1.0f, 0, 0}, true, false},
      {"behind the car", false, {-1.0f, 0, 0}, false, false},
      {"43.5 degrees off the way", true, {1.0f, 0, 0.95f}, false, true},
      {"46.4 degrees off the way", true, {1.0f, 0, 1.05f}, false, false},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.what);
    StreetLevel level;
    Transform* foot = c.rightFoot ? level.right : level.left;
    Transform* other = c.rightFoot ? level.left : level.right;
    // The roles must be set before the step, because the car consults them while it drives.
    level.gm->currentPoint = c.footIsOther ? other : foot;
    level.gm->otherPoint = c.footIsOther ? foot : other;
    CarCon* car = level.AddCar({0, 0, 0}, kFacingMinusX);
    foot->SetPosition(c.foot);
    level.Step();
    EXPECT_FLOAT_EQ(FloatOf(*car, "m_speed"), c.stops ? 0.0f : 3.0f);
    // A stopped car has not moved even in its first frame, while a driving one covers 3 * 0.125 =
    // 0.375 m.
    EXPECT_NEAR(car->transform()->position().x, c.stops ? 0.0f : 3.0f * StreetLevel::kDt, 1e-4f);
  }
}

TEST(CarStop, StoppedCarNeverDrivesAgain) {
  StreetLevel level;
  level.gm->currentPoint = level.left;
  level.gm->otherPoint = level.right;
  CarCon* car = level.AddCar({0, 0, 0}, kFacingMinusX);
  level.left->SetPosition({1, 0, 0});
  level.Step();
  // With the foot far away nothing blocks the car any more; eight frames of driving would carry it
  // 3 m.
  level.left->SetPosition({100, 0, 100});
  level.Step(8);
  EXPECT_FLOAT_EQ(FloatOf(*car, "m_speed"), 0);
  EXPECT_NEAR(car->transform()->position().x, 0, 1e-4f);
}

TEST(CarStop, BeforeTheFirstStepTheLeftFootIsTheLiftingOneAndNeverStopsACar) {
  StreetLevel level;  // the controller starts with both feet on the left one
  ASSERT_EQ(level.gm->otherPoint.get(), level.left);
  CarCon* car = level.AddCar({0, 0, 0}, kFacingMinusX);
  level.left->SetPosition({1, 0, 0});
  level.Step();
  EXPECT_FLOAT_EQ(FloatOf(*car, "m_speed"), 3);
}

struct ThrowCase {
  const char* what;
  Vector3 foot;  // relative to the car
  bool thrown;
  // Expected sideways velocity: positive when the foot is at smaller x than the car, negative when
  // it is at larger x.
  float vx;
};

TEST(CarThrow, FootfallWithin4mThrowsTheCarSidewaysAwayFromTheFoot) {
  // Distance counts in the ground plane: (2, 3) gives about 3.61 m and throws, (2.83, 2.83) gives
  // about 4.002 m and does not, and a height of 7 is ignored. The push runs along x alone even
  // when the foot is mostly off in z.
  const ThrowCase cases[] = {
      {"3.99 m, foot at -x", {-3.99f, 0, 0}, true, 6},
      {"4.0 m", {-4.0f, 0, 0}, false, 0},
      {"3.6 m, foot at +x and along z", {2.0f, 0, 3.0f}, true, -6},
      {"4.002 m on the diagonal", {2.83f, 0, 2.83f}, false, 0},
      {"3.99 m in z, foot high, same x: towards +x", {0, 7.0f, 3.99f}, true, 6},
  };
  for (const ThrowCase& c : cases) {
    SCOPED_TRACE(c.what);
    StreetLevel level;
    CarCon* car = level.AddCar({2, 0, 5}, kFacingMinusX);
    level.Step();
    // The offset is added to the position after the step, since the car has already driven 0.375 m
    // and the rows differ from the limit by as little as 0.002 m.
    level.left->SetPosition(car->transform()->position() + c.foot);
    int bubbles = BubbleCount(level.engine());
    level.Footfall(level.left);
    EXPECT_EQ(car->isFly, c.thrown);
    EXPECT_EQ(BubbleCount(level.engine()), bubbles + (c.thrown ? 1 : 0));
    Vector3 v = BodyOf(car)->velocity();
    EXPECT_NEAR(v.x, c.vx, 1e-4f);
    EXPECT_NEAR(v.y, 0, 1e-4f);
    EXPECT_NEAR(v.z, 0, 1e-4f);
    EXPECT_FLOAT_EQ(FloatOf(*car, "m_speed"), 3);  // a throw does not change the speed
  }
}

TEST(CarThrow, ThrownCarOnlyFliesForOneSecondAndItsBubbleFollowsIt) {
  StreetLevel level;
  CarCon* car = level.AddCar({0, 0, 0}, kFacingMinusX);
  level.Step();
  float x = car->transform()->position().x;
  level.left->SetPosition({x + 1, 0, 0});  // +x of the car: thrown towards -x, against its way
  level.Footfall(level.left);
  level.Step(4);  // 0.5 s: physics alone moves it, at 6 m/s
  EXPECT_TRUE(car->isFly);
  // 6 m/s for 0.5 s is 3 m; if the car also kept driving at 3 m/s it would end only 1.5 m back.
  EXPECT_NEAR(car->transform()->position().x, x - 3.0f, 0.05f);
  level.Step(3);  // 0.875 s
  EXPECT_TRUE(car->isFly);
  level.Step(2);  // 1.125 s
  EXPECT_FALSE(car->isFly);
  // The bubble keeps to the car in the ground plane.
  for (GameObject* g : level.engine().AllObjects())
    if (g->name.rfind("Angry", 0) == 0) {
      EXPECT_NEAR(g->transform()->position().x, car->transform()->position().x, 1e-3f);
      EXPECT_NEAR(g->transform()->position().z, car->transform()->position().z, 1e-3f);
    }
}

// The first throw's routine clears isFly about one second after it began, whatever came later. At
// the final check the second throw is just 0.625 s old, yet the car no longer flies.
TEST(CarThrow, SecondThrowWithinASecondEndsWithTheFirstRoutine) {
  StreetLevel level;
  CarCon* car = level.AddCar({0, 0, 0}, kFacingMinusX);
  level.Step();
  level.left->SetPosition({1, 0, 0});
  level.Footfall(level.left);
  level.Step(4);  // 0.5 s
  level.left->SetPosition(car->transform()->position() + Vector3{-1, 0, 0});
  level.Footfall(level.left);
  EXPECT_EQ(BubbleCount(level.engine()), 2);  // one bubble per throw
  level.Step(5);                              // 1.125 s after the first throw
  EXPECT_FALSE(car->isFly);
}

TEST(CarContact, TouchingCarsStopAndQueueBehindAStoppedOne) {
  StreetLevel level;
  level.gm->currentPoint = level.right;
  level.gm->otherPoint = level.left;
  CarCon* front = level.AddCar({0, 0, 0}, kFacingMinusX);
  CarCon* middle = level.AddCar({-4, 0, 0}, kFacingMinusX);
  CarCon* back = level.AddCar({-8, 0, 0}, kFacingMinusX);
  level.right->SetPosition({1, 0, 0});
  // Unhindered, 3 s of driving is 9 m, enough for the rear car to pass the front one's place, so
  // the order checks below also show that no car went through another.
  level.Step(24);  // 3 s
  for (CarCon* c : {front, middle, back}) EXPECT_FLOAT_EQ(FloatOf(*c, "m_speed"), 0);
  EXPECT_GT(front->transform()->position().x, middle->transform()->position().x);
  EXPECT_GT(middle->transform()->position().x, back->transform()->position().x);
}

TEST(CarContact, FlyingCarDoesNotStopOnContactButTheCarItHitsDoes) {
  StreetLevel level;
  CarCon* flying = level.AddCar({0, 0, 0}, kFacingMinusX);
  CarCon* hit = level.AddCar({4.5f, 0, 0}, kFacingMinusX);
  level.Step();
  level.left->SetPosition({-1, 0, 0});  // 1 m from one car, 5.5 m from the other
  level.Footfall(level.left);
  ASSERT_TRUE(flying->isFly);
  ASSERT_FALSE(hit->isFly);
  // The thrown car moves at 6 m/s and the other drives ahead at 3 m/s, so the gap closes by up to
  // 2.25 m in this time, still inside the one-second flight.
  level.Step(6);  // 0.75 s: they met while the first still flies
  EXPECT_FLOAT_EQ(FloatOf(*hit, "m_speed"), 0);
  EXPECT_FLOAT_EQ(FloatOf(*flying, "m_speed"), 3);
}

TEST(CarLevelEnd, GameOverEventStopsTheCar) {
  StreetLevel level;
  CarCon* car = level.AddCar({0, 0, 0}, kFacingMinusX);
  level.Step();
  level.gm->GameOverAction.Invoke();
  float x = car->transform()->position().x;
  level.Step(2);
  EXPECT_FLOAT_EQ(FloatOf(*car, "m_speed"), 0);
  EXPECT_NEAR(car->transform()->position().x, x, 1e-4f);
}

TEST(CarLevelEnd, DisabledCarLeavesBothEventLists) {
  StreetLevel level;
  // Counts are compared with this baseline because the level may have listeners of its own.
  int steps = level.gm->zhenDong.Count(), overs = level.gm->GameOverAction.Count();
  CarCon* car = level.AddCar({0, 0, 0}, kFacingMinusX);
  level.Step();
  EXPECT_EQ(level.gm->zhenDong.Count(), steps + 1);
  EXPECT_EQ(level.gm->GameOverAction.Count(), overs + 1);
  car->SetEnabled(false);
  EXPECT_EQ(level.gm->zhenDong.Count(), steps);
  EXPECT_EQ(level.gm->GameOverAction.Count(), overs);
  // The foot lands well within 4 m, so a car still subscribed would be thrown.
  level.left->SetPosition({1, 0, 0});
  level.Footfall(level.left);
  EXPECT_FALSE(car->isFly);
}

struct LeaveCase {
  const char* what;
  float x;
  Vector3 facing;
  // From x 9.5 the first frame reaches 9.875 and the second 10.25, hence 1; from 9.9 the first
  // frame already reaches 10.275, hence 0.
  int framesAlive;  // frames after which the car still exists
};

TEST(CarLeave, CarPastTheStreetEndsIsDestroyedInTheFrameItCrosses) {
  const LeaveCase cases[] = {
      {"crosses x 10 in its first frame", 9.9f, kFacingMinusX, 0},
      {"crosses x 10 in its second frame", 9.5f, kFacingMinusX, 1},
      {"crosses x -30", -29.9f, {1, 0, 0}, 0},
  };
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(c.what);
    StreetLevel level;
    // The Ref turns false once the car is destroyed, which a plain pointer could not show.
    Ref<CarCon> car = level.AddCar({c.x, 0, 0}, c.facing);
    level.Step(c.framesAlive);
    EXPECT_TRUE(car);
    level.Step();
    EXPECT_FALSE(car);
  }
}

// Leaving the view destroys a car only after ifEnterScene has been set, so one that starts unseen
// is kept. x stays near 0 throughout, which rules out the street ends as the cause.
TEST(CarLeave, CarOutOfViewSurvivesUntilSeenThenLeavesWhenItLeavesTheView) {
  StreetLevel level;
  level.Build(R"({"name": "Camera", "tag": "MainCamera", "position": [0, 5, -20],
                  "components": [{"type": "Camera"}]})");
  Ref<CarCon> car = level.AddCar({0, 0, -40}, kFacingMinusX);  // behind the camera
  car->gameObject()->AddComponent<MeshRenderer>();
  level.Step(4);
  ASSERT_TRUE(car);
  EXPECT_FALSE(FieldOf(*car, "ifEnterScene").get<bool>());
  car->transform()->SetPosition({0, 0, 10});
  level.Step();
  ASSERT_TRUE(car);
  EXPECT_TRUE(FieldOf(*car, "ifEnterScene").get<bool>());
  car->transform()->SetPosition({0, 0, -40});
  level.Step();
  EXPECT_FALSE(car);
}

}  // namespace
}  // namespace car_test
}  // namespace stomp
