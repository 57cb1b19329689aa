// Removing a component at once, walks over a component list that changes under them, and
// component lookups by exact and by base type, on one object and down its children.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/CallbackList.h"
#include "support/Fixture.h"
#include "support/Probe.h"

namespace stomp {
namespace immediate_test {
namespace {

using test::Fixture;
using test::Probe;

// The one journal that all Probes write to. It outlives a test, so SetUp empties it to keep
// earlier entries out.
std::vector<std::string>& J() { return Probe::Journal(); }

class Immediate : public ::testing::Test {
 protected:
  void SetUp() override { J().clear(); }
  Fixture f;
};

// Removes `victim` at once from its own Update.
struct Remover : Component {
  // A Ref goes empty once the victim is removed, so in later frames Update finds nothing and does
  // not remove it twice.
  Ref<Component> victim;
  void Update() override {
    if (Component* v = victim.get()) gameObject()->engine().DestroyImmediate(v);
  }
};

TEST_F(Immediate, DestroyImmediateRunsDisableAndDestroyInsideTheCall) {
  auto* g = f.engine().CreateGameObject("g");
  auto* p = g->AddComponent<Probe>();
  // A delayed call is still waiting when the component goes. The 0.5 s stepped at the end are well
  // past its 0.1 s, so it would show in the journal if it had survived.
  p->Invoke("Poke", 0.1f);
  f.Step();
  // Drops what the first frame wrote, leaving just the entries made by the removal itself.
  J().clear();
  Ref<Probe> r(p);
  f.engine().DestroyImmediate(p);
  EXPECT_EQ(J(), (std::vector<std::string>{"p:OnDisable", "p:OnDestroy"}));
  EXPECT_FALSE(r) << "handles are empty when the call returns";
  EXPECT_EQ(g->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(g->components().size(), 1u) << "only the Transform is left";
  J().clear();
  f.StepSeconds(0.5f);
  EXPECT_TRUE(J().empty()) << "no frame hooks and no delayed call after removal";
}

TEST_F(Immediate, TheTransformCannotBeRemoved) {
  auto* g = f.engine().CreateGameObject("g");
  // The request is refused with a log line and the Transform stays; the null below is accepted
  // quietly.
  f.engine().DestroyImmediate(g->transform());
  EXPECT_TRUE(Log::Contains("Destroying a Transform is not allowed; destroy its GameObject instead"));
  EXPECT_NE(g->transform(), nullptr);
  f.engine().DestroyImmediate(nullptr);  // nothing happens
}

TEST_F(Immediate, AComponentRemovedDuringTheUpdateWalkIsSkippedThatFrame) {
  // Update order is the order of enabling: the remover runs before its victims.
  auto* g = f.engine().CreateGameObject("g");
  auto* remover = g->AddComponent<Remover>();
  auto* victim = g->AddComponent<Probe>();
  victim->label = "victim";
  auto* other = f.engine().CreateGameObject("o")->AddComponent<Probe>();
  other->label = "other";
  remover->victim = victim;
  f.Step();
  // The victim was enabled and due in this same walk, yet gets no Update; its OnDestroy has
  // already run.
  EXPECT_EQ(std::count(J().begin(), J().end(), "victim:Update"), 0);
  EXPECT_EQ(std::count(J().begin(), J().end(), "victim:OnDestroy"), 1);
  EXPECT_EQ(std::count(J().begin(), J().end(), "other:Update"), 1) << "the walk goes on past the hole";
  f.Step();
  EXPECT_EQ(std::count(J().begin(), J().end(), "other:Update"), 2);
}

// Index 1 is noted before anything is removed, so "b" is in the list even when it removes itself.
// Removing index 0 must not move the later ones forward during the walk, or "c" would be skipped.
TEST_F(Immediate, AWalkOverComponentsSkipsRemovedOnesAndIgnoresAddedOnes) {
  struct Case {
    const char* what;
    int removeAt;  // index of the component removed while visiting index 1 (-1: none)
    bool add;      // a component is added while visiting index 1
    std::vector<std::string> visited;
  };
  const Case cases[] = {
      {"no change", -1, false, {"a", "b", "c", "d"}},
      {"remove the one being visited", 1, false, {"a", "b", "c", "d"}},
      {"remove a later one", 2, false, {"a", "b", "d"}},
      {"remove an earlier one", 0, false, {"a", "b", "c", "d"}},
      {"add one", -1, true, {"a", "b", "c", "d"}},
  };
  for (const Case& c : cases) {
    auto* g = f.engine().CreateGameObject("g");
    std::vector<Probe*> probes;
    for (const char* label : {"a", "b", "c", "d"}) {
      probes.push_back(g->AddComponent<Probe>());
      probes.back()->label = label;
    }
    std::vector<std::string> visited;
    g->ForEachComponent([&](Component& comp) {
      auto* p = dynamic_cast<Probe*>(&comp);
      // The walk also visits the Transform, which is not a Probe and is left out of the expected
      // lists.
      if (!p) return;
      visited.push_back(p->label);
      if (p != probes[1]) return;
      // When index 1 is removed, `p` and `comp` are gone after this call, so the next line works
      // through `g`.
      if (c.removeAt >= 0) f.engine().DestroyImmediate(probes[static_cast<size_t>(c.removeAt)]);
      if (c.add) g->AddComponent<Probe>()->label = "added";
    });
    EXPECT_EQ(visited, c.visited) << c.what;
    f.engine().Destroy(g);
    f.Step();
  }
}

struct Shape : Component {
  virtual int Corners() const = 0;
};
struct Square : Shape {
  int Corners() const override { return 4; }
};
struct Triangle : Shape {
  int Corners() const override { return 3; }
};
// Not a Component, yet GetComponent can look it up, because a component class may have it as
// another base.
struct Tagged {
  virtual ~Tagged() = default;
  int mark = 7;
};
// A second base before the component part: its pointer differs from the object's.
struct Badge : Tagged, Component {};

TEST_F(Immediate, LookupsFindExactAndBaseTypesAlikeEveryTime) {
  auto* g = f.engine().CreateGameObject("g");
  g->AddComponent<Square>();
  auto* badge = g->AddComponent<Badge>();
  // Passed on as a Component pointer, so the add has no static type to learn from; the lookups
  // still have to find it as Triangle and as Shape.
  auto* tri = static_cast<Triangle*>(g->AddComponent(std::make_unique<Triangle>(), 0));  // untyped add
  for (int round = 0; round < 2; ++round) {  // the second round reads what the first learnt
    ASSERT_NE(g->GetComponent<Shape>(), nullptr);
    // Square and Triangle both match Shape. The one added first is returned, so 4 corners, and
    // GetComponents keeps the same order: 4, then 3.
    EXPECT_EQ(g->GetComponent<Shape>()->Corners(), 4);
    EXPECT_EQ(g->GetComponent<Triangle>(), tri);
    EXPECT_EQ(g->GetComponent<Badge>(), badge);
    ASSERT_NE(g->GetComponent<Tagged>(), nullptr);
    EXPECT_EQ(g->GetComponent<Tagged>()->mark, 7);
    // The cast moves to the Tagged part of the Badge. Using the Component address as it is would
    // point at the wrong base.
    EXPECT_EQ(g->GetComponent<Tagged>(), static_cast<Tagged*>(badge));
    EXPECT_EQ(g->GetComponent<Probe>(), nullptr);
    std::vector<int> corners;
    for (Shape* s : g->GetComponents<Shape>()) corners.push_back(s->Corners());
    EXPECT_EQ(corners, (std::vector<int>{4, 3}));
    EXPECT_EQ(g->GetComponent<Transform>(), g->transform());
  }
}

// root(Square) -> a(Triangle, inactive) -> a1(Square); root -> b(Square) -> b1(Triangle):
// lookups below an object go down in order and leave out the inactive part unless asked,
// and a component's active-and-enabled follows its parents' activation as it changes.
TEST_F(Immediate, ChildLookupsGoDownInOrderAndLeaveOutInactiveParts) {
  Engine& e = f.engine();
  auto* root = e.CreateGameObject("root");
  auto* a = e.CreateGameObject("a", root->transform());
  auto* a1 = e.CreateGameObject("a1", a->transform());
  auto* b = e.CreateGameObject("b", root->transform());
  auto* b1 = e.CreateGameObject("b1", b->transform());
  root->AddComponent<Square>();
  auto* aTri = a->AddComponent<Triangle>();
  auto* a1Square = a1->AddComponent<Square>();
  b->AddComponent<Square>();
  auto* b1Tri = b1->AddComponent<Triangle>();
  a->SetActive(false);
  struct Case {
    GameObject* from;
    bool includeInactive;
    std::vector<int> corners;  // of every Shape found, in order
    Triangle* firstTriangle;
  };
  const Case cases[] = {
      {root, false, {4, 4, 3}, b1Tri}, {root, true, {4, 3, 4, 4, 3}, aTri},
      {a, false, {}, nullptr},         {a, true, {3, 4}, aTri},
      {a1, true, {4}, nullptr},
  };
  for (const Case& c : cases) {
    std::vector<int> corners;
    for (Shape* s : c.from->GetComponentsInChildren<Shape>(c.includeInactive)) corners.push_back(s->Corners());
    EXPECT_EQ(corners, c.corners) << c.from->name << " " << c.includeInactive;
    EXPECT_EQ(c.from->GetComponentInChildren<Triangle>(c.includeInactive), c.firstTriangle)
        << c.from->name << " " << c.includeInactive;
  }
  EXPECT_FALSE(a1Square->isActiveAndEnabled());
  a->SetActive(true);
  EXPECT_TRUE(a1Square->isActiveAndEnabled());
  a1Square->SetEnabled(false);
  EXPECT_FALSE(a1Square->isActiveAndEnabled());
  a1Square->SetEnabled(true);
  root->SetActive(false);
  EXPECT_FALSE(a1Square->isActiveAndEnabled());
  a1->transform()->SetParent(nullptr);
  EXPECT_TRUE(a1Square->isActiveAndEnabled());
}

// A handler that deletes the list's owner while the list is being raised.
struct Owner : Object {
  CallbackList list;
};
// `owner` points to the test's own unique_ptr, so Kill deletes the Owner, and the list inside it,
// while Invoke is still running. The Killer lives apart from the Owner and stays valid for the
// call that follows.
struct Killer : Object {
  std::unique_ptr<Owner>* owner = nullptr;
  int* calls = nullptr;
  void Kill() {
    ++*calls;
    owner->reset();
  }
  void Count() { ++*calls; }
};

TEST(CallbackListRaise, AListDestroyedByItsOwnHandlerFinishesTheRaise) {
  int calls = 0;
  auto owner = std::make_unique<Owner>();
  Killer k;
  k.owner = &owner, k.calls = &calls;
  owner->list.Add<&Killer::Count>(&k);
  owner->list.Add<&Killer::Kill>(&k);
  owner->list.Add<&Killer::Count>(&k);
  // The handlers run as Count, Kill, Count. The list is gone after the second, yet the third still
  // runs and brings the count to 3, so Invoke cannot depend on the list member once a handler has
  // been called.
  owner->list.Invoke();
  EXPECT_EQ(owner, nullptr);
  EXPECT_EQ(calls, 3) << "the raise runs over the list as it stood";
}

}  // namespace
}  // namespace immediate_test
}  // namespace stomp
