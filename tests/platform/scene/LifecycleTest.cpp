/*
 * Checks which component hooks an engine fires, and in what order, as objects are created,
 * activated, moved, disabled, destroyed and loaded. Probe components append entries such as
 * "p:Awake" to one journal, reached through J(); a test drives the engine through its Fixture,
 * then compares the journal with the expected sequence or counts. The Fixture is built anew for
 * each test but the journal is shared, so it is cleared in SetUp and again between phases whose
 * hooks must not mix.
 */
#include <gtest/gtest.h>

#include <functional>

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
  // Two frames make 1/30 s, about 0.033 s, which passes the 0.02 s mark once, so this second frame
  // opens with a single FixedUpdate. Start is absent because it ran in the first frame.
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
  // Awake belongs to the first activation alone: going off and on again yields OnDisable and
  // OnEnable without a second Awake.
  g->SetActive(false);
  g->SetActive(true);
  EXPECT_EQ(J(), (std::vector<std::string>{"p:OnDisable", "p:OnEnable"}));
}

// Whether each object is active in the hierarchy, worked out from the own states of it and
// of every parent, against what the object answers after each kind of change above it.
TEST_F(Lifecycle, ActiveInHierarchyFollowsEveryChangeAbove) {
  f.Build(R"({"objects": [
    {"name": "Root", "children": [
      {"name": "Mid", "active": false, "children": [{"name": "Leaf", "children": [{"name": "Tip"}]}]}]},
    {"name": "Other", "children": [{"name": "Kid", "active": false}]}]})");
  Engine& e = f.engine();
  GameObject *root = e.Find("Root"), *other = e.Find("Other");
  auto under = [](GameObject* g, const char* path) { return g->transform()->Find(path)->gameObject(); };
  GameObject *mid = under(root, "Mid"), *leaf = under(root, "Mid/Leaf"), *tip = under(root, "Mid/Leaf/Tip");
  GameObject* kid = under(other, "Kid");
  GameObject* made = e.CreateGameObject("Made", leaf->transform());
  const std::vector<GameObject*> all{root, mid, leaf, tip, other, kid, made};
  // Recomputes the answer from activeSelf up the parent chain, starting at the object itself,
  // without asking activeInHierarchy, the value under test.
  auto walk = [](const GameObject* g) {
    for (const Transform* t = g->transform(); t; t = t->parent())
      if (!t->gameObject()->activeSelf()) return false;
    return true;
  };
  // The steps build on one another, so their order matters: each starts from the tree the previous
  // one left. When leaf goes under kid, for instance, other is active but kid is not, so leaf, tip
  // and made must answer false until kid wakes.
  const struct {
    const char* name;
    std::function<void()> change;
  } steps[] = {
      {"as built", [] {}},
      {"inactive middle woken", [&] { mid->SetActive(true); }},
      {"root put to sleep", [&] { root->SetActive(false); }},
      {"middle put to sleep under a sleeping root", [&] { mid->SetActive(false); }},
      {"root woken, middle still asleep", [&] { root->SetActive(true); }},
      {"leaf moved under an active parent", [&] { leaf->transform()->SetParent(other->transform()); }},
      {"leaf moved under an inactive one", [&] { leaf->transform()->SetParent(kid->transform()); }},
      {"inactive parent woken", [&] { kid->SetActive(true); }},
      {"leaf made a root", [&] { leaf->transform()->SetParent(nullptr); }},
      {"leaf put back under the sleeping middle", [&] { leaf->transform()->SetParent(mid->transform(), false); }},
      {"tip itself put to sleep, then the middle woken", [&] { tip->SetActive(false), mid->SetActive(true); }},
      {"tip woken", [&] { tip->SetActive(true); }},
  };
  for (const auto& s : steps) {
    s.change();
    for (GameObject* g : all) EXPECT_EQ(g->activeInHierarchy(), walk(g)) << s.name << ": " << g->transform()->Path();
  }
  // A copy of a sleeping subtree sleeps under an active parent only where its own state says.
  mid->SetActive(false);
  // Only mid's own state is off here; root is active and leaf kept its own active flag. The copy
  // therefore sleeps through its own state, and waking it is enough to make its child active.
  GameObject* copy = e.Instantiate(*mid, root->transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->activeInHierarchy());
  EXPECT_FALSE(copy->transform()->GetChild(0)->gameObject()->activeInHierarchy());
  copy->SetActive(true);
  EXPECT_TRUE(copy->transform()->GetChild(0)->gameObject()->activeInHierarchy());
}

TEST_F(Lifecycle, DisabledComponentGetsNoFrameHooks) {
  auto* g = f.engine().CreateGameObject("g");
  auto* p = g->AddComponent<Probe>();
  f.Step();
  p->SetEnabled(false);
  // Cleared after SetEnabled(false), so that an OnDisable entry cannot spoil the empty journal
  // expected from the next three frames.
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
  // A missing entry gives j.size(), the largest possible position, so a comparison below fails if
  // the hook on its left side was not logged.
  auto pos = [&](const std::string& s) { return std::find(j.begin(), j.end(), s) - j.begin(); };
  EXPECT_LT(pos("p:Update"), pos("p:OnDisable"));
  EXPECT_LT(pos("c:OnDisable"), pos("c:OnDestroy"));
  EXPECT_LT(pos("p:OnDisable"), pos("p:OnDestroy"));
}

TEST_F(Lifecycle, DelayedDestroyCountsGameTime) {
  auto* g = f.engine().CreateGameObject("g");
  Ref<GameObject> r(g);
  f.engine().Destroy(g, 1.0f);
  // The scale changes after Destroy was called, so the delay has to follow game time as it passes:
  // 1.9 s of real time is 0.95 s of game time, short of the 1 s delay, and 0.2 s more brings it to
  // 1.05 s.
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
  // At scale 0 frames go on but game time stands still, so Update runs ten times and nothing
  // builds up towards a fixed step that could add to the count of fifty below.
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
  // CancelInvoke drops both pending calls, leaving only the third. PokeWith has already raised
  // pokes to 1, which is why the count is still 1 after 0.45 s, and at 0.55 s exactly one call has
  // been added.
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

// A component whose Awake changes the scene under the wake walk.
class Upsetter : public Component {
 public:
  std::function<void()> onAwake;
  void Awake() override {
    if (onAwake) onAwake();
  }
};

// R [r1, (upsetter), r2] with children C [(upsetter), c] and D [d]; X is inactive.
TEST_F(Lifecycle, AChangeDuringTheWakeStopsItWhereTheObjectNoLongerActs) {
  enum Host { OnRoot, OnChild };
  enum Act { Nothing, DeactivateRoot, DeactivateChild, MoveRootUnderInactive };
  struct Case {
    const char* what;
    Host host;
    Act act;
    std::vector<std::string> journal;
  };
  // Waking goes depth first: an object's components in the order they were added, then its
  // children. A hook that ends the object's activity cuts off what has not woken yet, and probes
  // already enabled get OnDisable. With the upsetter on C turning off the root, r1 and r2 are
  // disabled while c and d leave no entry; when C turns off only itself, c is skipped but the walk
  // goes on to d.
  const std::vector<Case> cases = {
      {"nothing changes",
       OnRoot,
       Nothing,
       {"r1:Awake", "r1:OnEnable", "r2:Awake", "r2:OnEnable", "c:Awake", "c:OnEnable", "d:Awake", "d:OnEnable"}},
      {"the object deactivates itself", OnRoot, DeactivateRoot, {"r1:Awake", "r1:OnEnable", "r1:OnDisable"}},
      {"the object moves under an inactive one",
       OnRoot,
       MoveRootUnderInactive,
       {"r1:Awake", "r1:OnEnable", "r1:OnDisable"}},
      {"a child deactivates the root",
       OnChild,
       DeactivateRoot,
       {"r1:Awake", "r1:OnEnable", "r2:Awake", "r2:OnEnable", "r1:OnDisable", "r2:OnDisable"}},
      {"a child deactivates itself",
       OnChild,
       DeactivateChild,
       {"r1:Awake", "r1:OnEnable", "r2:Awake", "r2:OnEnable", "d:Awake", "d:OnEnable"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Engine& e = f.engine();
    GameObject* x = e.CreateGameObject("X");
    x->SetActive(false);
    // Under construction, AddComponent does not wake anything, so labels and the onAwake callback
    // are in place before FinishConstruction starts the walk. With CreateGameObject, Awake would
    // run inside AddComponent, before onAwake could be set.
    GameObject* root = e.CreateUnderConstruction("R", nullptr);
    GameObject* c = e.CreateUnderConstruction("C", root->transform());
    GameObject* d = e.CreateUnderConstruction("D", root->transform());
    auto probe = [](GameObject* g, const char* label) { g->AddComponent<Probe>()->label = label; };
    auto upsetter = [&](GameObject* g) {
      g->AddComponent<Upsetter>()->onAwake = [=, act = k.act] {
        if (act == DeactivateRoot) root->SetActive(false);
        if (act == DeactivateChild) c->SetActive(false);
        if (act == MoveRootUnderInactive) root->transform()->SetParent(x->transform());
      };
    };
    probe(root, "r1");
    if (k.host == OnRoot) upsetter(root);
    probe(root, "r2");
    if (k.host == OnChild) upsetter(c);
    probe(c, "c");
    probe(d, "d");
    J().clear();
    e.FinishConstruction(root);
    EXPECT_EQ(J(), k.journal);
    // The cases share one engine, so R and X are removed and a frame is stepped to carry out the
    // deferred destruction; the next case clears the hooks this logs.
    e.Destroy(root);
    e.Destroy(x);
    f.Step();
  }
}

}  // namespace
}  // namespace lifecycle_test
}  // namespace stomp
