/*
 * Checks the tip list, which queues messages, releases them one by one and moves them through a
 * row of display steps. A queued entry in infos waits for addTime, then becomes an item in
 * activeItems; that release also pushes the tips already on screen one step further. Items leave
 * by reaching the last step or by outlasting their stay time, and then go to idleItems for reuse.
 * Most tests step frames of fixed length and read the lists, timers and visible values between
 * them, so the number of frames before each check matters.
 */
#include <gtest/gtest.h>

#include "kit/ui/UIPopTip.h"
#include "kit/ui/UIPopTipItem.h"
#include "platform/core/Time.h"
#include "platform/scene/Reflect.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "support/Fixture.h"

namespace stomp {
namespace uipop_tip_test {
namespace {

using test::Fixture;

// Gives the number of log lines containing the text, which lets a test require that a message
// appeared exactly once.
int LinesWith(const std::string& part) {
  int n = 0;
  for (const LogLine& l : Log::Lines()) n += l.text.find(part) != std::string::npos ? 1 : 0;
  return n;
}

constexpr float kFrame = 0.125f;  // exact in binary: timers land on known frames

// A list with four steps: alpha 0 / 1 / 0.5 / 0, scale 0.5 / 1 / 0.8 / 0.6,
// step 1 staying 0.75 s, addTime 0.5, timeStep 0.25; the item template carries
// linear game-time tweens.
struct PopTipTest : ::testing::Test {
  Fixture f{Fixture::FixturesDir() + "/ui"};
  UIPopTip* list = nullptr;

  void SetUp() override {
    // Only step 1 has a short stay time; the 100 s of the others lies beyond what these tests run,
    // so an item can't expire there by chance.
    list = f.BuildOne(R"({"name": "Tips", "components": [
        {"type": "RectTransform"},
        {"type": "UIPopTip", "addTime": 0.5, "timeStep": 0.25,
         "popTipItemTemplate": {"template": "templates/tip.json"},
         "stepInfos": [
           {"alpha": 0, "scale": 0.5, "offset": [0, 0], "stayTime": 100},
           {"alpha": 1, "scale": 1, "offset": [0, 60], "stayTime": 0.75},
           {"alpha": 0.5, "scale": 0.8, "offset": [0, 120], "stayTime": 100},
           {"alpha": 0, "scale": 0.6, "offset": [0, 180], "stayTime": 100}]}]})")
               ->GetComponent<UIPopTip>();
    Step();
  }
  void Step(int frames = 1) { f.Step(frames, kFrame); }
  void Seconds(float s) { f.StepSeconds(s, kFrame); }
  int Children() const { return list->transform()->childCount(); }
  static std::string TextOf(const UIPopTipItem* item) { return item->text->text; }
  static float AlphaOf(const UIPopTipItem* item) { return item->GetComponent<CanvasGroup>()->alpha; }
  static float ScaleOf(const UIPopTipItem* item) { return item->transform()->localScale().x; }
  // Queues a level tip. Nothing shows until frames have run for addTime.
  void Level(int n) { list->Add(PopTipType::Level, PopTipPayload().Set("level", n)); }
};

TEST_F(PopTipTest, TipsAreReleasedOneAddTimeApartAndNotAtOnce) {
  Level(1);
  Level(2);
  // Three frames reach 0.375 s and the fourth reaches 0.5 s, when the first tip appears. The
  // second follows the same pattern and is out at 1 s.
  Seconds(0.375f);
  EXPECT_TRUE(list->activeItems.empty()) << "the first tip also waits a full addTime";
  Step();
  ASSERT_EQ(list->activeItems.size(), 1u);
  EXPECT_EQ(TextOf(list->activeItems[0].get()), "LEVEL 1 STARTS");
  Seconds(0.375f);
  EXPECT_EQ(list->activeItems.size(), 1u);
  Step();
  ASSERT_EQ(list->activeItems.size(), 2u);
  EXPECT_EQ(TextOf(list->activeItems[1].get()), "LEVEL 2 STARTS");
}

TEST_F(PopTipTest, TheTimerStandsStillWhileNothingWaitsAndAtTimeScaleZero) {
  Seconds(3);
  // If idle time were counted, the tip added next would come out at once instead of waiting its
  // own 0.5 s.
  EXPECT_EQ(list->addTimer, 0);
  Level(1);
  Time::setTimeScale(0);
  Seconds(3);
  EXPECT_TRUE(list->activeItems.empty());
  Time::setTimeScale(1);
  Seconds(0.5f);
  EXPECT_EQ(list->activeItems.size(), 1u);
}

TEST_F(PopTipTest, EachReleasePushesTheTipsOnAndTheLastStepRetiresAtOnce) {
  // Releases fall at 0.5, 1, 1.5 and 2 s. The first tip stands at step 1, 2 and 3 after the first
  // three, and 3 is the last index of four steps, so the third release retires it and leaves two
  // tips active.
  for (int i = 1; i <= 4; ++i) Level(i);
  Seconds(0.5f);
  Ref<UIPopTipItem> first = list->activeItems.front();
  EXPECT_EQ(first->step, 1);
  Seconds(0.5f);
  EXPECT_EQ(first->step, 2);
  EXPECT_EQ(list->activeItems[1]->step, 1);
  Seconds(0.5f);
  EXPECT_EQ(first->step, 3);
  EXPECT_FALSE(first->isActive);
  ASSERT_EQ(list->idleItems.size(), 1u);
  EXPECT_EQ(list->idleItems.front(), first);
  EXPECT_EQ(list->activeItems.size(), 2u);
  // A retired item keeps animating for the 0.25 s of timeStep, so its final alpha and scale can be
  // read only after that.
  Seconds(0.25f);
  EXPECT_FLOAT_EQ(AlphaOf(first.get()), 0) << "it plays its move to the last step while leaving";
  EXPECT_FLOAT_EQ(ScaleOf(first.get()), 0.6f);

  Seconds(0.25f);  // the fourth tip takes the retired item: the pool does not grow
  EXPECT_EQ(Children(), 3);
  EXPECT_EQ(list->activeItems.back(), first);
  EXPECT_EQ(TextOf(first.get()), "LEVEL 4 STARTS");
  EXPECT_EQ(first->step, 1);
}

TEST_F(PopTipTest, AReleaseSnapsEachItemToItsStepAndAnimatesToTheNext) {
  Level(1);
  Seconds(0.5f);
  UIPopTipItem* item = list->activeItems.front().get();
  // At the release the item has step 0's values, alpha 0 and scale 0.5, though its step already
  // reads 1. The move to step 1's values then takes timeStep, 0.25 s.
  EXPECT_FLOAT_EQ(AlphaOf(item), 0);
  EXPECT_FLOAT_EQ(ScaleOf(item), 0.5f);
  Seconds(0.25f);
  EXPECT_FLOAT_EQ(AlphaOf(item), 1);
  EXPECT_FLOAT_EQ(ScaleOf(item), 1);
}

TEST_F(PopTipTest, AnItemFadesOnlyWhenItsStayTimeIsExceeded) {
  Level(1);
  Seconds(0.5f);
  UIPopTipItem* item = list->activeItems.front().get();
  Seconds(0.25f);
  // Sets the timer to 0.5 s directly, which makes the next three frames read 0.625, 0.75 and 0.875
  // s. The comparison is strict, so only the third one fades the item. No other tip waits, so a
  // release can't reset the timer or push the item on.
  item->stayTimer = 0.75f - 2 * kFrame;
  Step();
  EXPECT_TRUE(item->isActive);
  Step();
  EXPECT_FLOAT_EQ(item->stayTimer, 0.75f);
  EXPECT_TRUE(item->isActive) << "a timer exactly at the stay time does not fade";
  Step();
  EXPECT_FALSE(item->isActive);
  EXPECT_TRUE(list->activeItems.empty());
  EXPECT_EQ(list->idleItems.size(), 1u);
  EXPECT_EQ(item->step, 2) << "carried to count - 2";
  Seconds(0.25f);
  EXPECT_FLOAT_EQ(AlphaOf(item), 0);
  // The fade ends at half of step 1's scale of 1, and not at the 0.6 of the last step, which a tip
  // pushed along by releases would reach.
  EXPECT_FLOAT_EQ(ScaleOf(item), 0.5f) << "half the step's scale";
}

TEST_F(PopTipTest, AReleasedTipResetsTheStayTimersOnScreen) {
  Level(1);
  Seconds(0.5f);
  UIPopTipItem* item = list->activeItems.front().get();
  Level(2);
  // Stops one frame short of the second release, with the first tip's timer still growing.
  Seconds(0.375f);
  EXPECT_GT(item->stayTimer, 0.3f);
  Step();
  // The release restarts the timer, so at most the current frame has been counted since.
  EXPECT_LE(item->stayTimer, kFrame);
  EXPECT_TRUE(item->isActive);
}

TEST_F(PopTipTest, ClearRemovesTipsOnScreenAndWaitingAndKeepsThePool) {
  for (int i = 1; i <= 4; ++i) Level(i);
  Seconds(1.5f);  // three released; the first retired into the pool
  ASSERT_EQ(list->idleItems.size(), 1u);
  Ref<UIPopTipItem> pooled = list->idleItems.front();
  // At this point two tips are on screen, one item is in the pool and the fourth tip still waits.
  // Only the pooled item may survive.
  list->Clear();
  // The child count is read after a frame, when the cleared items have been destroyed.
  Step();
  EXPECT_EQ(Children(), 1);
  EXPECT_TRUE(list->activeItems.empty());
  EXPECT_TRUE(list->infos.empty());
  Seconds(2);
  EXPECT_TRUE(list->activeItems.empty()) << "the waiting tip was dropped";

  list->AddPureText("again");
  Seconds(0.5f);
  ASSERT_EQ(list->activeItems.size(), 1u);
  // Finding the same object shows that the pool still works after Clear; a new item would also
  // have raised the child count to 2.
  EXPECT_EQ(list->activeItems.front(), pooled);
  EXPECT_EQ(TextOf(pooled.get()), "again");
  EXPECT_EQ(Children(), 1);
}

TEST_F(PopTipTest, TheTextFollowsTheKindOfTheTip) {
  // "previous" stands for a text left untouched. That is expected for the None type and for a
  // level that is missing or not a number, whereas a pure text without a value becomes empty.
  struct Case {
    PopTipType type;
    PopTipPayload payload;
    std::string text;
  } cases[] = {
      {PopTipType::Level, PopTipPayload().Set("level", 12), "LEVEL 12 STARTS"},
      {PopTipType::PureText, PopTipPayload().Set("text", std::string("Watch out")), "Watch out"},
      {PopTipType::PureText, PopTipPayload().Set("text", 42), "42"},
      {PopTipType::PureText, PopTipPayload(), ""},
      {PopTipType::None, PopTipPayload().Set("text", std::string("ignored")), "previous"},
      {PopTipType::Level, PopTipPayload().Set("text", std::string("no level")), "previous"},
      {PopTipType::Level, PopTipPayload().Set("level", std::string("three")), "previous"},
  };
  auto* item = f.Build(R"({"name": "Tips", "components": [{"type": "UIPopTip"}],
                           "children": [{"name": "Item", "components": [{"type": "Text"}, {"type": "UIPopTipItem"}]}]})")
                   .at(0)
                   ->transform()
                   ->GetChild(0)
                   ->gameObject()
                   ->GetComponent<UIPopTipItem>();
  item->text = item->GetComponent<Text>();
  for (const Case& c : cases) {
    item->text->text = "previous";
    // Going through None first keeps the new payload from being shown under the previous case's
    // type. The text is then decided when the real type is set, with the value already in place.
    item->SetType(PopTipType::None);
    item->SetValue(c.payload);
    item->SetType(c.type);
    EXPECT_EQ(item->text->text, c.text) << static_cast<int>(c.type);
  }
}

TEST(PopTip, LevelDataQueuesTextTipsByName) {
  Fixture f;
  auto* list = f.engine().CreateGameObject("Tips")->AddComponent<UIPopTip>();
  // Calls the operation by name, as scene data does. No frame is stepped, so the entries stay in
  // infos, where their payload can be checked.
  EXPECT_TRUE(CallOperation(*list, "AddPureText", std::string("Hello")));
  EXPECT_TRUE(CallOperation(*list, "AddPureText", Value{}));  // no argument: an empty text
  ASSERT_EQ(list->infos.size(), 2u);
  EXPECT_EQ(list->infos[0].value.GetText("text"), "Hello");
  EXPECT_EQ(list->infos[1].value.GetText("text"), "");
  EXPECT_EQ(list->infos[1].type, PopTipType::PureText);
}

TEST(PopTip, WithoutATemplateOrIdleItemTheTipIsDroppedQuietly) {
  Fixture f;
  auto* list = f.engine().CreateGameObject("Tips")->AddComponent<UIPopTip>();
  list->addTime = 0.125f;
  list->AddPureText("lost");
  // Four frames give several chances to release at an addTime of one frame. The tip leaves the
  // queue without an item, and the message appears once rather than on each frame.
  f.StepSeconds(0.5f, kFrame);
  EXPECT_TRUE(list->activeItems.empty());
  EXPECT_TRUE(list->infos.empty());
  EXPECT_EQ(LinesWith("no popTipItemTemplate"), 1);
}

}  // namespace
}  // namespace uipop_tip_test
}  // namespace stomp
