/*
 * Checks the order and lifetime rules of a callback list: entries run in the order they were
 * added, a raise works on the list as it stood at its start, and destroyed targets are passed
 * over. Listeners write their names into a vector shared by the test, so its contents are the call
 * order. The last test uses engine components instead, to cover a target that is disabled and
 * removed halfway through a raise.
 */
#include <gtest/gtest.h>

#include "platform/core/CallbackList.h"
#include "support/Fixture.h"
#include "support/Probe.h"

namespace stomp {
namespace callback_list_test {
namespace {

using test::Probe;

// The pointer out must be set before any handler runs, and list before HitAndLeave or HitAndAdd,
// since the handlers use them without a null check.
struct Listener : Object {
  std::vector<std::string>* out = nullptr;
  const char* name = "";
  CallbackList* list = nullptr;
  void Hit() { out->push_back(name); }
  void HitAndLeave() {
    out->push_back(name);
    list->Remove<&Listener::HitAndLeave>(this);
  }
  void HitAndAdd() {
    out->push_back(name);
    list->Add<&Listener::Hit>(this);
  }
};

TEST(CallbackList, AddAppendsAndDuplicatesRunTwice) {
  std::vector<std::string> out;
  CallbackList l;
  Listener a, b;
  a.out = b.out = &out, a.name = "a", b.name = "b";
  l.Add<&Listener::Hit>(&a);
  l.Add<&Listener::Hit>(&b);
  l.Add<&Listener::Hit>(&a);
  l.Invoke();
  EXPECT_EQ(out, (std::vector<std::string>{"a", "b", "a"}));
}

TEST(CallbackList, RemoveTakesTheLastEqualEntryAndIgnoresAbsentOnes) {
  std::vector<std::string> out;
  CallbackList l;
  Listener a, b;
  a.out = b.out = &out, a.name = "a", b.name = "b";
  l.Add<&Listener::Hit>(&a);
  l.Add<&Listener::Hit>(&b);
  l.Add<&Listener::Hit>(&a);
  // The list is a, b, a. Taking the last match leaves a, b; taking the first would leave b, a.
  l.Remove<&Listener::Hit>(&a);
  // The target b is in the list, but with Hit. An entry matches only if both method and target are
  // equal.
  l.Remove<&Listener::HitAndLeave>(&b);  // not in the list: no change
  l.Invoke();
  EXPECT_EQ(out, (std::vector<std::string>{"a", "b"}));
}

TEST(CallbackList, RaiseRunsOverTheListAsItStoodWhenItBegan) {
  std::vector<std::string> out;
  CallbackList l;
  Listener a, b, c;
  for (Listener* x : {&a, &b, &c}) x->out = &out, x->list = &l;
  a.name = "a", b.name = "b", c.name = "c";
  l.Add<&Listener::HitAndLeave>(&a);  // removes itself during the raise
  l.Add<&Listener::HitAndAdd>(&b);    // adds c.Hit... of itself during the raise
  l.Add<&Listener::Hit>(&c);
  // Although a leaves during its own call, b must not be skipped, and the entry that b adds has to
  // wait. Afterwards the list holds b.HitAndAdd, c.Hit and b.Hit.
  l.Invoke();
  EXPECT_EQ(out, (std::vector<std::string>{"a", "b", "c"}));
  out.clear();
  l.Invoke();  // a gone; b added b.Hit last time
  EXPECT_EQ(out, (std::vector<std::string>{"b", "c", "b"}));
}

TEST(CallbackList, EmptyRaiseDoesNothingAndDestroyedTargetsAreSkipped) {
  CallbackList empty;
  empty.Invoke();
  std::vector<std::string> out;
  CallbackList l;
  auto gone = std::make_unique<Listener>();
  Listener stay;
  gone->out = stay.out = &out, gone->name = "gone", stay.name = "stay";
  l.Add<&Listener::Hit>(gone.get());
  l.Add<&Listener::Hit>(&stay);
  // The listener is destroyed without being removed, so its entry is still in the list when Invoke
  // runs.
  gone.reset();
  l.Invoke();
  EXPECT_EQ(out, (std::vector<std::string>{"stay"}));
}

TEST(CallbackList, DisabledHandlerRemovingItselfDoesNotStopOthers) {
  test::Fixture f;
  auto* g = f.engine().CreateGameObject("g");
  auto* p1 = g->AddComponent<Probe>();
  auto* p2 = g->AddComponent<Probe>();
  CallbackList l;
  l.Add<&Probe::Poke>(p1);
  // Runs between the two pokes: p1 has been poked once by then, and removing its entry moves the
  // later ones up while the raise is under way. p2 must still get its turn.
  l.AddFunction([&] { p1->SetEnabled(false), l.Remove<&Probe::Poke>(p1); });
  l.Add<&Probe::Poke>(p2);
  l.Invoke();
  EXPECT_EQ(p1->pokes, 1);
  EXPECT_EQ(p2->pokes, 1);
}

}  // namespace
}  // namespace callback_list_test
}  // namespace stomp
