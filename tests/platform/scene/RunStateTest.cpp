// Handles and run state: a Ref is a slot and a generation of its engine's table, and each
// engine keeps its own time, log, random generator, object ids and service records.
#include <gtest/gtest.h>

#include <type_traits>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"
#include "platform/services/Haptics.h"
#include "support/Probe.h"

namespace stomp {
namespace run_state_test {
namespace {

static_assert(std::is_trivially_copyable_v<Ref<GameObject>>);
static_assert(sizeof(Ref<Component>) == 8);

// Logs and draws a number each frame, so that two engines' runs can be told apart.
struct Chatter : Component {
  std::vector<int> draws;
  void Update() override {
    draws.push_back(Random::Range(0, 1000000));
    Log::Info("frame " + std::to_string(Time::frameCount()));
  }
};

TEST(Handles, ADestroyedObjectsSlotIsReusedUnderANewGeneration) {
  Log::SetEcho(false);
  Engine e;
  GameObject* a = e.CreateGameObject("a");
  Ref<GameObject> oldRef(a);
  uint32_t slot = a->HandleIndex(), gen = a->HandleGeneration();
  e.Destroy(a);
  e.Step(0.01f);
  EXPECT_FALSE(oldRef);
  EXPECT_EQ(oldRef.get(), nullptr);
  // The next object takes the freed slot (Transform first, then the object, as destroyed).
  GameObject* b = e.CreateGameObject("b");
  bool reused = b->HandleIndex() == slot || b->transform()->HandleIndex() == slot;
  EXPECT_TRUE(reused);
  EXPECT_NE(b->HandleGeneration(), gen);
  EXPECT_FALSE(oldRef) << "an old handle never reaches the slot's new object";
  EXPECT_EQ(Ref<GameObject>(b).get(), b);
}

TEST(Handles, CopiesResolveAlikeAndComparesFollowTheObject) {
  Log::SetEcho(false);
  Engine e;
  GameObject* g = e.CreateGameObject("g");
  auto* p = g->AddComponent<test::Probe>();
  Ref<test::Probe> r(p);
  Ref<Component> asBase = r;
  Ref<test::Probe> copy = r;
  EXPECT_EQ(copy.get(), p);
  EXPECT_EQ(asBase.get(), static_cast<Component*>(p));
  EXPECT_TRUE(copy == r);
  EXPECT_TRUE(copy == p);
  copy.reset();
  EXPECT_FALSE(copy);
  EXPECT_TRUE(r);
  e.Destroy(g);
  e.Step(0.01f);
  EXPECT_FALSE(r);
  EXPECT_TRUE(r == copy) << "gone and empty compare equal, like a null test";
}

TEST(Handles, DestroyingInTheMiddleKeepsCreationOrder) {
  Log::SetEcho(false);
  Engine e;
  std::vector<GameObject*> made;
  for (int i = 0; i < 200; ++i) made.push_back(e.CreateGameObject("o" + std::to_string(i)));
  for (int i = 0; i < 200; i += 3) e.Destroy(made[static_cast<size_t>(i)]);
  e.Step(0.01f);
  std::vector<std::string> names, expected;
  for (GameObject* g : e.AllObjects()) names.push_back(g->name);
  for (int i = 0; i < 200; ++i)
    if (i % 3) expected.push_back("o" + std::to_string(i));
  EXPECT_EQ(names, expected);
  for (int i = 1; i < 200; i += 3) EXPECT_EQ(e.Find("o" + std::to_string(i)), made[static_cast<size_t>(i)]);
}

TEST(RunState, TwoEnginesKeepTheirOwnTimeLogRandomAndIds) {
  Log::SetEcho(false);
  Engine a;
  GameObject* ga = a.CreateGameObject("a");
  auto* ca = ga->AddComponent<Chatter>();
  Engine b;  // current from here on, except while `a` steps
  GameObject* gb = b.CreateGameObject("b");
  auto* cb = gb->AddComponent<Chatter>();
  EXPECT_EQ(ga->GetInstanceID(), gb->GetInstanceID()) << "each run numbers its objects from the start";

  for (int i = 0; i < 3; ++i) a.Step(0.1f);
  b.Step(0.1f);
  EXPECT_EQ(a.run().time.frameCount, 3);
  EXPECT_EQ(b.run().time.frameCount, 1);
  EXPECT_NEAR(a.run().time.time, 0.3, 1e-6);
  ASSERT_EQ(ca->draws.size(), 3u);
  ASSERT_EQ(cb->draws.size(), 1u);
  EXPECT_EQ(ca->draws[0], cb->draws[0]) << "same seed, separate generators: a's draws leave b's alone";
  EXPECT_EQ(a.run().logLines.size(), 3u);
  ASSERT_EQ(b.run().logLines.size(), 1u);
  EXPECT_EQ(b.run().logLines[0].text, "frame 1");
  EXPECT_EQ(&Engine::Current(), &b);
  EXPECT_EQ(Log::Lines().size(), 1u) << "the current engine's capture";

  // Handles of one engine resolve while the other is current.
  Ref<Chatter> ra(ca);
  EXPECT_EQ(ra.get(), ca);
  a.Activate();
  EXPECT_EQ(&Engine::Current(), &a);
  EXPECT_EQ(Time::frameCount(), 3);
  EXPECT_EQ(Ref<Chatter>(cb).get(), cb);
  b.Activate();

  // A quit asked for in one run leaves the other running.
  a.Activate();
  Application::Quit();
  EXPECT_TRUE(Application::quitRequested());
  b.Activate();
  EXPECT_FALSE(Application::quitRequested());
}

TEST(RunState, AnEnginesRecordsAndHandlesEndWithIt) {
  Log::SetEcho(false);
  Ref<GameObject> kept;
  {
    Engine e;
    kept = e.CreateGameObject("kept");
    Haptics::PlayHaptic(HapticType::Success, false, false, nullptr, -1);
    EXPECT_EQ(Haptics::Requests().size(), 1u);
    EXPECT_TRUE(kept);
  }
  EXPECT_FALSE(kept);
  // A later engine may take the same table slot; the old handle still finds nothing.
  for (int i = 0; i < 300; ++i) {
    Engine e;
    e.CreateGameObject("other");
    ASSERT_FALSE(kept);
  }
  Engine fresh;
  EXPECT_TRUE(Haptics::Requests().empty()) << "a new engine starts with no records";
  EXPECT_FALSE(Application::quitRequested()) << "nor a quit request";
  EXPECT_TRUE(Log::Lines().empty());
  EXPECT_EQ(Time::frameCount(), 0);
}

}  // namespace
}  // namespace run_state_test
}  // namespace stomp
