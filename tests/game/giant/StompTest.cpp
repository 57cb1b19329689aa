// Foot stomps: arming, the car crush on entering an armed foot, the person crush in the
// physics steps right after a footfall, the losing pause, and nothing crushed after the end.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "game/actors/CarCon.h"
#include "game/giant/LevelFixture.h"
#include "game/giant/PlayerCon.h"
#include "game/giant/TriggerEnemy.h"
#include "platform/physics/Rigidbody.h"

namespace stomp {
namespace stomp_test {
namespace {

class StompTest : public test::LevelFixture {
 protected:
  GameObject* Clone(const std::string& path, Vector3 at, Quaternion rot = Quaternion::Identity()) {
    Prefab p;
    p.tmpl = fx.content().LoadTemplate(path);
    return fx.engine().Instantiate(p, at, rot);
  }
  int CountNamed(const std::string& name) {
    int n = 0;
    for (GameObject* g : fx.engine().AllObjects()) n += g->name == name;
    return n;
  }
  std::vector<GameObject*> Named(const std::string& name) {
    std::vector<GameObject*> out;
    for (GameObject* g : fx.engine().AllObjects())
      if (g->name == name) out.push_back(g);
    return out;
  }
  bool Armed(Transform* foot) { return FieldOf(*foot->gameObject(), "TriggerEnemy", "isMoveDown").get<bool>(); }
  int Fails(const char* scene) { return EventCount(ProgressionStatus::Fail, scene); }
};

// [SECTION] cars, on feet moved by the test

class CarStompTest : public StompTest {
 protected:
  void SetUp() override {
    Load(test::kFeet);
    fx.Step(1);
    raises = CountRaises(gm()->GameOverAction);
  }
  // Lifts the foot to `y` and lets the foot triggers see it.
  void Lift(Transform* foot, float y) {
    Vector3 p = foot->position();
    foot->SetPosition({p.x, y, p.z});
    fx.Step(1);
  }
  // A car driving towards +x whose body overlaps the foot from the next physics step on.
  GameObject* CarAt(Transform* foot, float y) {
    Vector3 p = foot->position();
    return Clone("templates/car.json", {p.x - 1.5f, y, p.z}, kTowardsPlusX);
  }
  GameObject* CarAt(Transform* foot) { return CarAt(foot, foot->position().y); }
  // Frames of 1/60 s against physics steps of 0.02 s: not every frame has a step.
  void StepPhysics() { fx.Step(2); }
  static inline const Quaternion kTowardsPlusX = Quaternion::Euler(0, -90, 0);
  std::shared_ptr<int> raises;
};

TEST_F(CarStompTest, ACarEnteringAnArmedFootIsCrushedAtOnce) {
  Lift(left(), 2);
  ASSERT_TRUE(Armed(left()));
  GameObject* car = CarAt(left());
  StepPhysics();
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.6f);
  EXPECT_FALSE(car->GetComponent<CarCon>()->enabled());
  EXPECT_EQ(*raises, 1);
  EXPECT_EQ(CountNamed("Bloom"), 1);
  const Vector3 c = car->transform()->position();
  const Vector3 v = car->GetComponent<Rigidbody>()->velocity();
  EXPECT_NEAR(v.y, 4.0f, 0.5f);
  // The crush's own step event throws the car 6 m/s away from the foot first (-x here).
  EXPECT_TRUE(std::lround(v.x) == -5 || std::lround(v.x) == -4) << v.x;
  EXPECT_TRUE(std::lround(v.z) == 1 || std::lround(v.z) == 2) << v.z;
  const float tilt = Vector3::Angle(car->transform()->up(), Vector3::Up());
  EXPECT_GE(tilt, 44.0f);

  std::vector<GameObject*> fires = Named("Fire");
  ASSERT_EQ(fires.size(), 3u);
  std::vector<Vector3> offsets;
  for (GameObject* f : fires) {
    Vector3 d = f->transform()->position() - c;
    // Spread 0.3 m around the wreck, which may have moved for one step since.
    EXPECT_LE(std::fabs(d.x), 0.45f);
    EXPECT_LE(std::fabs(d.z), 0.45f);
    offsets.push_back(d);
  }
  fx.Step(20);  // the wreck flies off; the fires keep their offsets
  const Vector3 c2 = car->transform()->position();
  EXPECT_GT(c2.y, c.y + 0.5f);
  for (size_t i = 0; i < fires.size(); ++i) {
    Vector3 d = fires[i]->transform()->position() - c2;
    EXPECT_NEAR(d.x, offsets[i].x, 0.05f);
    EXPECT_NEAR(d.z, offsets[i].z, 0.05f);
  }
}

TEST_F(CarStompTest, TheLosingPauseAfterACarLastsOneGameSecondAtSlowSpeed) {
  Lift(left(), 2);
  CarAt(left());
  StepPhysics();
  ASSERT_FLOAT_EQ(Time::timeScale(), 0.6f);
  // 1 game second at 0.6 is about 1.67 s of real time: 100 frames of 1/60 s.
  fx.Step(97);
  EXPECT_EQ(Fails("Feet"), 0);
  EXPECT_FALSE(gm()->isGameOver);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.6f);
  fx.Step(5);
  EXPECT_EQ(Fails("Feet"), 1);
  EXPECT_TRUE(gm()->isGameOver);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(left()->GetComponent<TriggerEnemy>()->enabled());
  EXPECT_EQ(*raises, 1);
  fx.Step(120);
  EXPECT_EQ(Fails("Feet"), 1);
}

struct ArmCase {
  bool useRight;
  float y;
  bool crushed;
  friend void PrintTo(const ArmCase& c, std::ostream* os) {
    *os << (c.useRight ? "right" : "left") << " foot at " << c.y;
  }
};

class ArmingTest : public CarStompTest, public ::testing::WithParamInterface<ArmCase> {};

TEST_P(ArmingTest, OnlyTheSwingingFootStrictlyAbove1_2mIsArmed) {
  const ArmCase c = GetParam();
  Transform* foot = c.useRight ? right() : left();
  Lift(foot, c.y);
  EXPECT_EQ(Armed(foot), c.crushed);
  GameObject* car = CarAt(foot);
  StepPhysics();
  EXPECT_EQ(!car->GetComponent<CarCon>()->enabled(), c.crushed);
  EXPECT_EQ(*raises, c.crushed ? 1 : 0);
}

// Before the first footfall the left foot is the other foot, so only it can be armed.
INSTANTIATE_TEST_SUITE_P(Feet, ArmingTest,
                         ::testing::Values(ArmCase{false, 1.2f, false}, ArmCase{false, 1.25f, true},
                                           ArmCase{true, 2.0f, false}));

TEST_F(CarStompTest, ACarAlreadyInsideWhenTheFootArmsIsSpared) {
  Lift(left(), 0.5f);
  GameObject* car = CarAt(left(), 1.3f);
  fx.Step(2);
  Lift(left(), 1.3f);  // still overlapping the car, now armed
  ASSERT_TRUE(Armed(left()));
  fx.Step(3);
  EXPECT_TRUE(car->GetComponent<CarCon>()->enabled());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(*raises, 0);
}

TEST_F(CarStompTest, AFlyingCarPassesThroughUnharmed) {
  Lift(left(), 2);
  GameObject* car = CarAt(left());
  car->GetComponent<CarCon>()->isFly = true;
  fx.Step(3);
  EXPECT_TRUE(car->GetComponent<CarCon>()->enabled());
  EXPECT_EQ(*raises, 0);
}

TEST_F(CarStompTest, TheFootDisarmsWhenItStopsBeingTheOtherFoot) {
  Lift(left(), 2);
  ASSERT_TRUE(Armed(left()));
  gm()->currentPoint = left();
  gm()->zhenDong.Invoke();
  fx.Step(1);
  EXPECT_EQ(gm()->otherPoint.get(), right());
  fx.Step(1);
  EXPECT_FALSE(Armed(left()));
}

TEST_F(CarStompTest, NothingIsCrushedAfterTheLevelHasEnded) {
  giant()->SetPosition({0, 0, 10});
  fx.Step(1);
  ASSERT_TRUE(gm()->isGameOver);
  Lift(left(), 2);
  ASSERT_TRUE(Armed(left()));
  GameObject* car = CarAt(left());
  fx.Step(3);
  EXPECT_TRUE(car->GetComponent<CarCon>()->enabled());
  EXPECT_EQ(Fails("Feet"), 0);
  EXPECT_GT(Log::Count("成立"), 0) << "stay contacts after the end are logged";
}

// [SECTION] people, under the walking fixture giant

class PersonStompTest : public StompTest {
 protected:
  void SetUp() override {
    Load(test::kLevel1);
    fx.Step(1);
    raises = CountRaises(gm()->GameOverAction);
    gm()->zhenDong.AddFunction([this] { ++footfalls; });
  }
  bool StepUntilFootfalls(int n, int limit = 400) {
    for (int i = 0; i < limit && footfalls < n; ++i) fx.Step(1);
    return footfalls >= n;
  }
  // The left foot lands at (-0.4, 0, 2.5) at the end of the first cycle; the right one at
  // (0.4, 0, 1.5) after the first second.
  static constexpr Vector3 kLeftLanding{-0.4f, 0, 2.5f};
  static constexpr Vector3 kRightLanding{0.4f, 0, 1.5f};
  std::shared_ptr<int> raises;
  int footfalls = 0;
};

TEST_F(PersonStompTest, APersonUnderTheLandingArmedFootIsCrushedRightAfterTheFootfall) {
  Ref<GameObject> person(Clone("templates/person.json", kLeftLanding));
  Hold(true);
  ASSERT_TRUE(StepUntilFootfalls(2));
  EXPECT_TRUE(person) << "not before the footfall";
  EXPECT_EQ(*raises, 0);
  fx.Step(1);
  EXPECT_FALSE(person);
  EXPECT_EQ(*raises, 1);
  EXPECT_EQ(footfalls, 3) << "the crush raises the step event";

  std::vector<GameObject*> marks = Named("Mark");
  ASSERT_EQ(marks.size(), 1u);
  const Vector3 m = marks[0]->transform()->position();
  EXPECT_NEAR(m.x, kLeftLanding.x, 1e-4f);
  EXPECT_NEAR(m.y, -0.5f, 1e-4f);
  EXPECT_NEAR(m.z, kLeftLanding.z, 1e-4f);
  EXPECT_LT(Quaternion::Angle(marks[0]->transform()->rotation(), Quaternion::Euler(-90, 0, 0)), 0.1f);

  // The giant froze with the game-over event; the level is lost one game second later.
  EXPECT_FALSE(Tagged("Player")->GetComponent<PlayerCon>()->enabled());
  fx.Step(58);
  EXPECT_EQ(Fails("Level1"), 0);
  EXPECT_FALSE(gm()->isGameOver);
  fx.Step(3);
  EXPECT_EQ(Fails("Level1"), 1);
  EXPECT_TRUE(gm()->isGameOver);
  EXPECT_EQ(*raises, 1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(PersonStompTest, TheCrushedPersonIsRecordedBeforeTheGameOverEvent) {
  GameObject* person = Clone("templates/person.json", kLeftLanding);
  Transform* seen = nullptr;
  Transform* expected = person->transform();
  gm()->GameOverAction.AddFunction([&] { seen = gm()->currentDeathCha.get(); });
  Hold(true);
  ASSERT_TRUE(StepUntilFootfalls(3));
  EXPECT_EQ(seen, expected);
}

TEST_F(PersonStompTest, OneFootCrushesOnePersonAtMost) {
  Ref<GameObject> a(Clone("templates/person.json", kLeftLanding + Vector3{0, 0, -0.2f}));
  Ref<GameObject> b(Clone("templates/person.json", kLeftLanding + Vector3{0, 0, 0.2f}));
  Hold(true);
  ASSERT_TRUE(StepUntilFootfalls(2));
  fx.Step(5);
  EXPECT_NE(static_cast<bool>(a), static_cast<bool>(b));
  EXPECT_EQ(Named("Mark").size(), 1u);
  EXPECT_EQ(*raises, 1);
}

TEST_F(PersonStompTest, APersonReachedBetweenFootfallsIsNotCrushedUntilTheNextOne) {
  Ref<GameObject> person(Clone("templates/person.json", kLeftLanding));
  Hold(true);
  ASSERT_TRUE(StepUntilFootfalls(1));
  fx.Step(52);  // the armed left foot is coming down on the person
  Hold(false);
  ASSERT_TRUE(Armed(left()));
  fx.Step(120);
  EXPECT_TRUE(person);
  EXPECT_EQ(*raises, 0);
  EXPECT_EQ(Log::Count("成立"), 0) << "stay contacts of an armed foot are not logged";
  Hold(true);
  ASSERT_TRUE(StepUntilFootfalls(2, 30));
  fx.Step(1);
  EXPECT_FALSE(person);
}

TEST_F(PersonStompTest, APersonUnderAFootThatIsNotArmedIsSpared) {
  Ref<GameObject> person(Clone("templates/person.json", kRightLanding));
  Hold(true);
  ASSERT_TRUE(StepUntilFootfalls(1));
  fx.Step(10);
  EXPECT_TRUE(person);
  EXPECT_EQ(*raises, 0);
  EXPECT_GT(Log::Count("成立"), 0);
}

}  // namespace
}  // namespace stomp_test
}  // namespace stomp
