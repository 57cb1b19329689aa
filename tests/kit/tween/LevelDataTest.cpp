// Tween components as level data writes them: fields by name, callback lists wired to
// their operations, and duration sources naming a float field.
#include <gtest/gtest.h>

#include "kit/tween/TweenAlpha.h"
#include "kit/tween/TweenPosition.h"
#include "platform/data/Codec.h"
#include "platform/data/Dump.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/ui/CanvasGroup.h"
#include "support/Fixture.h"
#include "support/Probe.h"

namespace stomp::test {
namespace level_data_test {
namespace {

// A quarter is exact in binary, so summed frame times carry no rounding and many checks below can
// compare for equality.
constexpr float kQuarter = 0.25f;

TEST(TweenLevelData, CallbackListsAndOperationsAreWiredByName) {
  Fixture f;
  // The button names the panel before the panel is listed, and the panel names the button back, so
  // references have to resolve whatever the order of the objects.
  auto objs = f.Build(R"({"objects": [
    {"id": "button", "name": "Button", "components": [
      {"type": "Probe", "label": "b", "onPoke": [{"ref": "panel", "component": "TweenAlpha", "method": "In"}]}]},
    {"id": "panel", "name": "Panel", "components": [
      {"type": "CanvasGroup"},
      {"type": "TweenAlpha", "startState": false, "timeIn": 0.5, "easeIn": "Linear",
       "onInComplete": [{"ref": "button", "component": "Probe", "method": "Poke"}]}]}]})");
  auto* probe = objs[0]->GetComponent<Probe>();
  auto* group = objs[1]->GetComponent<CanvasGroup>();
  f.Step(1, kQuarter);
  EXPECT_EQ(group->alpha, 0);
  // The poke calls In on the panel. Half a second takes two frames, alpha 0.5 and then 1, and the
  // completion in the second frame pokes the button's probe once.
  probe->onPoke.Invoke();
  f.Step(1, kQuarter);
  EXPECT_EQ(group->alpha, 0.5f);
  f.Step(1, kQuarter);
  EXPECT_EQ(group->alpha, 1);
  EXPECT_EQ(probe->pokes, 1);
}

TEST(TweenLevelData, TheStateOperationAndForceSetStateTakeABool) {
  Fixture f;
  auto* go = f.BuildOne(R"({"name": "P", "components": [{"type": "CanvasGroup"},
    {"type": "TweenAlpha", "startState": false, "timeIn": 0, "timeOut": 0}]})");
  f.Step(1, kQuarter);
  auto* t = go->GetComponent<TweenAlpha>();
  EXPECT_TRUE(CallOperation(*t, "State", true));
  // With zero durations the move started by State still needs a frame to land, while ForceSetState
  // below writes the alpha within the call.
  f.Step(1, kQuarter);
  EXPECT_EQ(go->GetComponent<CanvasGroup>()->alpha, 1);
  EXPECT_TRUE(CallOperation(*t, "ForceSetState", false));
  EXPECT_EQ(go->GetComponent<CanvasGroup>()->alpha, 0);
  // Switch takes no argument, hence the empty one. It turns the state around, from the false just
  // forced to true.
  EXPECT_TRUE(CallOperation(*t, "Switch", {}));
  EXPECT_TRUE(t->State());
  EXPECT_FALSE(CallOperation(*go->AddComponent<TweenPosition>(), "Switch", {}));  // it has none
}

TEST(TweenLevelData, ADurationSourceReadsAFloatFieldWhenTheMoveStarts) {
  Fixture f;
  auto objs = f.Build(R"({"objects": [
    {"id": "clock", "name": "Clock", "components": [{"type": "Probe", "speed": 0.5}]},
    {"id": "mover", "name": "Mover", "components": [
      {"type": "TweenPosition", "valueIn": [8, 0, 0], "timeIn": 5, "easeIn": "Linear",
       "externalTimeIn": {"ref": "clock", "component": "Probe", "field": "speed"}}]}]})");
  f.Step(1, kQuarter);
  objs[0]->GetComponent<Probe>()->speed = 1;  // read when the move starts, not at load
  objs[1]->GetComponent<TweenPosition>()->In();
  // Half of the one second now in `speed` gives 4. A duration captured at load (0.5) would already
  // give 8, and the component's own `timeIn` of 5 would give only 0.8.
  f.Step(2, kQuarter);
  EXPECT_FLOAT_EQ(objs[1]->transform()->localPosition().x, 4);
  f.Step(2, kQuarter);
  EXPECT_FLOAT_EQ(objs[1]->transform()->localPosition().x, 8);
}

TEST(TweenLevelData, ABadDurationSourceIsADataError) {
  Fixture f;
  // The reference and the component both resolve, since the object points at itself, so the
  // unknown field name alone causes the error. The second case gives a number where a reference
  // object is expected.
  EXPECT_THROW(f.Build(R"({"objects": [{"id": "m", "name": "M", "components": [
      {"type": "TweenPosition", "externalTimeIn": {"ref": "m", "component": "TweenPosition", "field": "nope"}}]}]})"),
               DataError);
  EXPECT_THROW(f.Build(R"({"name": "M", "components": [{"type": "TweenPosition", "externalTimeIn": 3}]})"), DataError);
}

TEST(TweenLevelData, DefaultsAreTheMembersOwn) {
  Fixture f;
  // No frame is stepped, so the fields are seen as loading left them. The two members differ in
  // start state and in `timeIn` (1 against 0), so one member's defaults cannot be assumed for
  // another.
  auto* go = f.BuildOne(R"({"name": "D", "components": [{"type": "TweenAlpha"}, {"type": "TweenPosition"}]})");
  auto* a = go->GetComponent<TweenAlpha>();
  auto* p = go->GetComponent<TweenPosition>();
  EXPECT_EQ(a->valueIn, 1);
  EXPECT_EQ(a->timeIn, 1);
  EXPECT_TRUE(a->startState);
  EXPECT_TRUE(a->ignoreTimeScale);
  EXPECT_EQ(a->easeIn, Ease::OutCubic);
  EXPECT_EQ(p->timeIn, 0);
  EXPECT_FALSE(p->startState);
  EXPECT_TRUE(p->x && p->y && p->z);
}

TEST(TweenLevelData, ACloneKeepsItsDurationSourceAndStartsAfresh) {
  Fixture f;
  auto objs = f.Build(R"({"objects": [
    {"id": "clock", "name": "Clock", "components": [{"type": "Probe", "speed": 0.5}]},
    {"id": "mover", "name": "Mover", "components": [
      {"type": "TweenPosition", "valueIn": [8, 0, 0], "easeIn": "Linear",
       "externalTimeIn": {"ref": "clock", "component": "Probe", "field": "speed"}}]}]})");
  f.Step(1, kQuarter);
  auto* original = objs[1]->GetComponent<TweenPosition>();
  // In sets the state and starts a motion on the original before it is cloned, which gives the
  // copy something to take over wrongly.
  original->In();
  GameObject* copy = f.engine().Instantiate(*objs[1]);
  auto* t = copy->GetComponent<TweenPosition>();
  EXPECT_TRUE(t->State());               // a public field, copied
  EXPECT_FALSE(t->motion().IsActive());  // run-time state is not
  EXPECT_TRUE(t->externalTimeIn);
  // The clock lies outside the cloned object, and the copy's source still reads its speed of 0.5.
  EXPECT_FLOAT_EQ(t->externalTimeIn(), 0.5f);
  // The source must also show up when the clone is written out as data, not only work as a
  // function in memory.
  Json dump = DumpObject(*copy);
  EXPECT_NE(dump.dump().find("externalTimeIn"), std::string::npos);
}

}  // namespace
}  // namespace level_data_test
}  // namespace stomp::test
