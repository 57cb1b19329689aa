#include <gtest/gtest.h>

#include "support/Fixture.h"
#include "support/Probe.h"

namespace stomp {
namespace lifecycle_test {
namespace {

using test::Fixture;
using test::Probe;

std::vector<std::string>& J() { return Probe::Journal(); }

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { J().clear(); }
  Fixture f;
};

TEST_F(Lifecycle, WakeAndEnableRunInsideCreationStartBeforeFirstUpdate) {
  auto* g = f.engine().CreateGameObject("g");
  auto* p = g->AddComponent<Probe>();
  EXPECT_EQ(J(), (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
  J().clear();
  f.Step();
  // 1/60 s is less than one fixed step of 0.02 s: no FixedUpdate yet.
  EXPECT_EQ(J(), (std::vector<std::string>{"p:Start", "p:Update", "p:LateUpdate"}));
  J().clear();
  f.Step();
  EXPECT_EQ(J(), (std::vector<std::string>{"p:FixedUpdate", "p:Update", "p:LateUpdate"}));
  (void)p;
}

TEST_F(Lifecycle, LoadedObjectsAllWakeBeforeAnyStarts) {
  f.Build(R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "label": "a"}]},
    {"name": "B", "components": [{"type": "Probe", "label": "b"}]}]})");
  EXPECT_EQ(J(), (std::vector<std::string>{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
}

TEST_F(Lifecycle, InactiveObjectsWakeOnFirstActivationAndDisableOnDeactivation) {
  auto* g = f.Build(R"({"name": "G", "active": false, "components": [{"type": "Probe"}]})").at(0);
  EXPECT_TRUE(J().empty());
  g->SetActive(true);
  EXPECT_EQ(J(), (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
  J().clear();
  g->SetActive(false);
  g->SetActive(true);
  EXPECT_EQ(J(), (std::vector<std::string>{"p:OnDisable", "p:OnEnable"}));
}

TEST_F(Lifecycle, DisabledComponentGetsNoFrameHooks) {
  auto* g = f.engine().CreateGameObject("g");
  auto* p = g->AddComponent<Probe>();
  f.Step();
  p->SetEnabled(false);
  J().clear();
  f.Step(3);
  EXPECT_TRUE(J().empty());
  p->SetEnabled(true);
  f.Step();
  EXPECT_EQ(J().front(), "p:OnEnable");
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
  auto* g = f.engine().CreateGameObject("g");
  auto* child = f.engine().CreateGameObject("c", g->transform());
  child->AddComponent<Probe>()->label = "c";
  g->AddComponent<Probe>();
  Ref<GameObject> rg(g), rc(child);
  f.Step();
  J().clear();
  f.engine().Destroy(g);
  EXPECT_TRUE(rg);  // still alive until the frame ends
  f.Step();
  EXPECT_FALSE(rg);
  EXPECT_FALSE(rc);
  // Frame hooks of this frame ran, then disable and destroy of both.
  auto& j = J();
  auto pos = [&](const std::string& s) { return std::find(j.begin(), j.end(), s) - j.begin(); };
  EXPECT_LT(pos("p:Update"), pos("p:OnDisable"));
  EXPECT_LT(pos("c:OnDisable"), pos("c:OnDestroy"));
  EXPECT_LT(pos("p:OnDisable"), pos("p:OnDestroy"));
}

TEST_F(Lifecycle, DelayedDestroyCountsGameTime) {
  auto* g = f.engine().CreateGameObject("g");
  Ref<GameObject> r(g);
  f.engine().Destroy(g, 1.0f);
  Time::setTimeScale(0.5f);
  f.StepSeconds(1.9f);
  EXPECT_TRUE(r);
  f.StepSeconds(0.2f);
  EXPECT_FALSE(r);
}

TEST_F(Lifecycle, TimeScaleZeroRunsNoPhysicsSteps) {
  auto* g = f.engine().CreateGameObject("g");
  g->AddComponent<Probe>();
  Time::setTimeScale(0);
  J().clear();
  f.Step(10);
  EXPECT_EQ(std::count(J().begin(), J().end(), "p:FixedUpdate"), 0);
  EXPECT_EQ(std::count(J().begin(), J().end(), "p:Update"), 10);
  Time::setTimeScale(1);
  J().clear();
  f.Step(60);  // one second: fifty fixed steps
  EXPECT_EQ(std::count(J().begin(), J().end(), "p:FixedUpdate"), 50);
}

TEST_F(Lifecycle, TagLookupFindsOneActiveObject) {
  f.Build(R"({"objects": [{"name": "Hidden", "tag": "Player", "active": false}, {"name": "Shown", "tag": "Player"}]})");
  ASSERT_NE(f.engine().FindWithTag("Player"), nullptr);
  EXPECT_EQ(f.engine().FindWithTag("Player")->name, "Shown");
  EXPECT_EQ(f.engine().FindWithTag("Finish"), nullptr);
}

TEST_F(Lifecycle, SendMessageAndInvokeCallOperationsByName) {
  auto* g = f.engine().CreateGameObject("g");
  auto* p = g->AddComponent<Probe>();
  EXPECT_TRUE(g->SendMessage("PokeWith", 2.5f));
  EXPECT_FLOAT_EQ(p->lastArg, 2.5f);
  EXPECT_FALSE(g->SendMessage("NoSuchThing"));
  p->Invoke("Poke", 0.5f);
  p->Invoke("Poke", 0.5f);
  p->CancelInvoke("Poke");
  p->Invoke("Poke", 0.5f);
  f.StepSeconds(0.45f);
  EXPECT_EQ(p->pokes, 1);
  f.StepSeconds(0.1f);
  EXPECT_EQ(p->pokes, 2);
}

TEST_F(Lifecycle, SceneLoadHappensAtFrameEndAndKeepsServiceObjects) {
  f.LoadScene(0);
  auto* keeper = f.engine().CreateGameObject("Keeper");
  f.engine().DontDestroyOnLoad(keeper);
  Ref<GameObject> a(f.engine().Find("A"));
  ASSERT_TRUE(a);
  f.engine().LoadScene(1);  // outside a frame: at once
  EXPECT_FALSE(a);
  EXPECT_EQ(f.engine().activeSceneName(), "Second");
  EXPECT_NE(f.engine().Find("SecondRoot"), nullptr);
  EXPECT_NE(f.engine().Find("Keeper"), nullptr);
}

}  // namespace
}  // namespace lifecycle_test
}  // namespace stomp
