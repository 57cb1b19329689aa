#include <gtest/gtest.h>

#include <map>

#include "StreetLevel.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace stomp {
namespace creat_npc_test {
namespace {

using test::FloatOf;
using test::StreetLevel;

class Spawner : public ::testing::Test {
 protected:
  // A spawner turned to face +x, stretched along its local x, with a 6-unit strip.
  CreatNpc* Make(bool people, const std::string& cars = R"([{"template": "templates/marker.json"}])") {
    GameObject* g = level.Build(R"({"name": "Spawner", "position": [0, 0, 3], "rotation": [0, 90, 0],
      "scale": [3, 1, 1], "components": [{"type": "BoxCollider", "size": [6, 1, 1]},
      {"type": "CreatNpc", "isCreatCharacter": )" +
                                std::string(people ? "true" : "false") +
                                R"(, "Npc": {"template": "templates/marker.json"}, "Car": )" + cars + "}]}");
    return g->GetComponent<CreatNpc>();
  }
  // Lets one frame of game time be as long as a test needs.
  static void AllowLongFrames(StreetLevel& l) {
    l.engine().settings.maximumDeltaTime = 100;
    Time::setMaximumDeltaTime(100);
  }
  void AllowLongFrames() { AllowLongFrames(level); }
  // Children spawned since the last call; they are removed so they count once.
  std::vector<Transform*> TakeSpawns(CreatNpc* s) {
    const auto& kids = s->transform()->children();
    std::vector<Transform*> out(kids.begin(), kids.end());
    for (Transform* t : out) Destroy(t->gameObject());
    return out;
  }
  int Spawned(CreatNpc* s) { return s->transform()->childCount(); }

  StreetLevel level;
};

TEST_F(Spawner, GroupsHaveOneToThreePeopleWithChancesOneThirdFourNinthsTwoNinths) {
  AllowLongFrames();
  CreatNpc* s = Make(true);
  std::map<size_t, int> sizes;
  const int groups = 1800;
  for (int i = 0; i < groups; ++i) {
    level.f.Step(1, 4.5f);  // one group per frame
    // Children destroyed last frame are gone now; count this frame's only.
    sizes[TakeSpawns(s).size()]++;
  }
  EXPECT_EQ(sizes.size(), 3u);
  EXPECT_EQ(sizes.count(0), 0u);
  EXPECT_NEAR(sizes[1], groups / 3.0, 80);
  EXPECT_NEAR(sizes[2], groups * 4 / 9.0, 80);
  EXPECT_NEAR(sizes[3], groups * 2 / 9.0, 80);
}

TEST_F(Spawner, PeopleStandOnTheStripFacingTheSpawnersWayAtTheTemplatesScale) {
  AllowLongFrames();
  CreatNpc* s = Make(true);
  level.f.Step(1, 4.5f);
  EXPECT_FLOAT_EQ(FloatOf(*s, "range"), 3);
  float minX = 0, maxX = 0;
  for (int i = 0; i < 200; ++i) {
    for (Transform* t : TakeSpawns(s)) {
      Vector3 p = t->localPosition();
      EXPECT_GE(p.x, -3.0f);
      EXPECT_LE(p.x, 3.0f);
      EXPECT_EQ(p.y, 0.0f);
      EXPECT_GE(p.z, -0.25f);
      EXPECT_LE(p.z, 0.25f);
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      EXPECT_NEAR(Vector3::Angle(t->forward(), s->transform()->forward()), 0, 0.05f);
      EXPECT_EQ(t->localScale(), (Vector3{2, 2, 2}));
    }
    level.f.Step(1, 4.5f);
  }
  EXPECT_LT(minX, -2.5f);  // the whole strip is used
  EXPECT_GT(maxX, 2.5f);
}

TEST_F(Spawner, CarsAppearInFrontFacingBackwardsFromARandomTemplate) {
  AllowLongFrames();
  CreatNpc* s = Make(false, R"([{"template": "templates/marker.json"}, {"template": "templates/marker2.json"}])");
  std::map<std::string, int> picks;
  for (int i = 0; i < 200; ++i) {
    level.f.Step(1, 2.5f);
    auto spawned = TakeSpawns(s);
    ASSERT_EQ(spawned.size(), 1u);
    Transform* t = spawned[0];
    EXPECT_EQ(t->localPosition(), (Vector3{0, 0, 1}));
    EXPECT_NEAR(Vector3::Angle(t->forward(), -s->transform()->forward()), 0, 0.05f);
    picks[t->gameObject()->name]++;
  }
  EXPECT_EQ(picks.size(), 2u);
  for (auto& [name, n] : picks) EXPECT_NEAR(n, 100, 30) << name;
}

TEST_F(Spawner, ThresholdsAreStrictAndTheRemainderIsDropped) {
  struct Case {
    bool people;
    float dt;
    std::vector<int> spawnFrames;  // 1-based frames with a spawn, within the first 12
  };
  const Case cases[] = {
      {true, 0.5f, {9}},              // 4.0 s is not above 4; 4.5 s is
      {false, 0.5f, {5, 10}},         // 2.0 s is not above 2
      {false, 0.75f, {3, 6, 9, 12}},  // restarts at 0, not at the 0.25 s excess
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.people ? "people" : "cars") << " dt " << c.dt);
    StreetLevel fresh;
    AllowLongFrames(fresh);
    GameObject* g = fresh.Build(R"({"name": "Spawner", "components": [{"type": "BoxCollider"},
      {"type": "CreatNpc", "isCreatCharacter": )" +
                                std::string(c.people ? "true" : "false") +
                                R"(, "Npc": {"template": "templates/marker.json"},
       "Car": [{"template": "templates/marker.json"}]}]})");
    std::vector<int> frames;
    int before = 0;
    for (int frame = 1; frame <= 12; ++frame) {
      fresh.f.Step(1, c.dt);
      int now = g->transform()->childCount();
      if (now > before) frames.push_back(frame);
      before = now;
    }
    EXPECT_EQ(frames, c.spawnFrames);
  }
}

TEST_F(Spawner, AFrameLongerThanSeveralIntervalsSpawnsOnceWithoutCatchingUp) {
  AllowLongFrames();
  CreatNpc* people = Make(true);
  CreatNpc* cars = Make(false);
  level.f.Step(1, 9.0f);
  EXPECT_GE(Spawned(people), 1);
  EXPECT_LE(Spawned(people), 3);
  EXPECT_EQ(Spawned(cars), 1);
  EXPECT_FLOAT_EQ(FloatOf(*cars, "timer"), 0);
}

TEST_F(Spawner, EmptyCarListSpawnsNothing) {
  CreatNpc* s = Make(false, "[]");
  level.f.Step(12, 0.25f);
  EXPECT_EQ(Spawned(s), 0);
}

TEST_F(Spawner, GameOverEventStopsEverySpawnerForGood) {
  CreatNpc* people = Make(true);
  CreatNpc* cars = Make(false);
  int overs = level.gm->GameOverAction.Count();
  level.Step();
  EXPECT_EQ(level.gm->GameOverAction.Count(), overs + 2);
  level.gm->GameOverAction.Invoke();
  EXPECT_FALSE(people->enabled());
  EXPECT_FALSE(cars->enabled());
  EXPECT_EQ(level.gm->GameOverAction.Count(), overs);
  level.f.Step(40, 0.25f);
  EXPECT_EQ(Spawned(people), 0);
  EXPECT_EQ(Spawned(cars), 0);
}

// A level's traffic timing: the first car after `firstDelay` exactly, every later one after
// `interval` plus up to `jitter` drawn from the shared generator (one seed, one street).
std::vector<int> CarFrames(uint64_t seed, const std::string& timing, int frames) {
  StreetLevel l;
  Random::InitState(seed);
  GameObject* g = l.Build(R"({"name": "Spawner", "components": [{"type": "BoxCollider"},
    {"type": "CreatNpc", "Car": [{"template": "templates/marker.json"}], )" +
                          timing + "}]}");
  std::vector<int> out;
  int before = 0;
  for (int frame = 1; frame <= frames; ++frame) {
    l.f.Step(1, 0.1f);
    int now = g->transform()->childCount();
    if (now > before) out.push_back(frame);
    before = now;
  }
  return out;
}

TEST(SpawnerTiming, FirstDelayThenIntervalPlusJitterFromTheSeed) {
  const std::string timing = R"("interval": 4, "jitter": 2, "firstDelay": 0.55)";
  const std::vector<int> a = CarFrames(1, timing, 300), again = CarFrames(1, timing, 300),
                         b = CarFrames(2, timing, 300);
  ASSERT_GE(a.size(), 5u);
  EXPECT_EQ(a.front(), 6) << "0.6 s is the first frame past 0.55 s";
  EXPECT_EQ(a, again) << "one seed, one street";
  EXPECT_NE(a, b) << "another seed, another street";
  for (const auto* run : {&a, &b})
    for (size_t i = 1; i < run->size(); ++i) {
      const int gap = (*run)[i] - (*run)[i - 1];
      EXPECT_GE(gap, 40);  // strictly past 4 s at 0.1 s a frame: 4.1 s at the earliest
      EXPECT_LE(gap, 61);
    }
  // Without jitter the wait is the interval alone, and the generator is not drawn on.
  EXPECT_EQ(CarFrames(1, R"("interval": 4)", 100), (std::vector<int>{41, 82}));
}

TEST(SpawnerTiming, WaitingForRoomHoldsACarWhileTheLastOneStandsAtTheSpawnPoint) {
  // The marker does not drive off: with waitForRoom only the first car comes.
  EXPECT_EQ(CarFrames(1, R"("interval": 4, "waitForRoom": true)", 200).size(), 1u);
  EXPECT_EQ(CarFrames(1, R"("interval": 4, "waitForRoom": true, "room": 0.5)", 200).size(), 4u)
      << "a car one metre out is clear of a half-metre room";
}

}  // namespace
}  // namespace creat_npc_test
}  // namespace stomp
