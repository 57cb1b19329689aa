/*
 * Checks the timing of a page's way in and out: delays, cancelled routines, the state flag and
 * deactivation. Calls to In and Out start waits that play out over stepped frames, and a later
 * call replaces the pending one. Callbacks write to a log, so an empty log means that the wait is
 * still running.
 */
#include <gtest/gtest.h>

#include "kit/ui/UIPage.h"
#include "platform/core/Time.h"
#include "support/Fixture.h"

namespace stomp {
namespace uipage_test {
namespace {

using test::Fixture;

struct PageTest : ::testing::Test {
  Fixture f;
  // These members are initialised in declaration order: the engine must exist before the object,
  // and the object before its component.
  GameObject* obj = f.engine().CreateGameObject("Page");
  UIPage* page = obj->AddComponent<UIPage>();
  std::vector<std::string> log;

  void SetUp() override {
    // Records the state as seen from inside the callback, which shows that it is set before the
    // onIn list runs.
    page->onIn.AddFunction([this] { log.push_back(page->State() ? "in:state=true" : "in:state=false"); });
    page->onOut.AddFunction([this] { log.push_back("out"); });
    f.Step();  // start
  }
  // Frames of 0.125 s: exact in binary, so waits end on known frames.
  void Seconds(float s) { f.StepSeconds(s, 0.125f); }
};

TEST_F(PageTest, InRunsAfterItsDelayWithTheStateAlreadySet) {
  page->delayIn = 0.5f;
  page->In();
  EXPECT_TRUE(log.empty()) << "the in routine always waits once";
  Seconds(0.375f);
  EXPECT_FALSE(page->State());
  Seconds(0.125f);
  EXPECT_EQ(log, (std::vector<std::string>{"in:state=true"}));
}

TEST_F(PageTest, OutBeforeTheInDelayCancelsTheInSteps) {
  page->delayIn = 0.5f;
  page->delayOut = 0.25f;
  page->In();
  // Out is called at 0.25 s with a delay of 0.25 s, so both routines would be due at 0.5 s. Only
  // "out" may appear, and the further two seconds show that the in steps were dropped, not
  // postponed.
  Seconds(0.25f);
  page->Out();
  Seconds(0.25f);
  EXPECT_EQ(log, (std::vector<std::string>{"out"}));
  Seconds(2);
  EXPECT_EQ(log, (std::vector<std::string>{"out"}));
  EXPECT_FALSE(page->State());
}

TEST_F(PageTest, InTwiceRestartsTheWaitAndRunsOnce) {
  page->delayIn = 0.5f;
  page->In();
  Seconds(0.375f);
  page->In();
  // By now 0.75 s have passed, beyond the first deadline of 0.5 s. The second call moved it to
  // 0.375 + 0.5 = 0.875 s, one frame ahead.
  Seconds(0.375f);
  EXPECT_TRUE(log.empty());
  Seconds(0.125f);
  Seconds(1);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(PageTest, OutDeactivatesAfterTheDelayUnlessInComesFirst) {
  page->disactiveWhenOut = true;
  page->delayDisactive = 0.5f;
  page->Out();
  Seconds(0.125f);
  EXPECT_EQ(log, (std::vector<std::string>{"out"}));
  page->In();
  Seconds(1);
  EXPECT_TRUE(obj->activeSelf()) << "In cancelled the pending deactivation";
  EXPECT_TRUE(page->State());

  page->Out();
  // The out steps take one frame before the 0.5 s deactivation delay begins, so the object is
  // still active at 0.5 s and off at 0.625 s.
  Seconds(0.5f);
  EXPECT_TRUE(obj->activeSelf());
  Seconds(0.125f);
  EXPECT_FALSE(obj->activeSelf());
}

TEST_F(PageTest, AnOnOutCallbackThatCallsInCancelsTheDeactivation) {
  page->disactiveWhenOut = true;
  page->delayDisactive = 0.25f;
  // This callback runs within the out steps, before the deactivation wait is over, so the page
  // ends up in and active.
  page->onOut.AddFunction([this] { page->In(); });
  page->Out();
  Seconds(1);
  EXPECT_TRUE(obj->activeSelf());
  EXPECT_TRUE(page->State());
}

TEST_F(PageTest, StateTrueReadsTrueAtOnceAndStillRunsTheInSteps) {
  page->delayIn = 0.25f;
  // Unlike In, which leaves the state false until its delay has passed, SetState changes the flag
  // at once and lets the onIn list follow after the delay.
  page->SetState(true);
  EXPECT_TRUE(page->State());
  EXPECT_TRUE(log.empty());
  Seconds(0.25f);
  EXPECT_EQ(log, (std::vector<std::string>{"in:state=true"}));
  page->SetState(false);
  EXPECT_FALSE(page->State());
}

TEST_F(PageTest, TimeScaleZeroStopsPageDelays) {
  page->delayIn = 0.25f;
  Time::setTimeScale(0);
  page->In();
  Seconds(5);
  EXPECT_TRUE(log.empty());
  Time::setTimeScale(1);
  // The delay starts counting only now: the five seconds at scale zero contributed nothing to it.
  Seconds(0.25f);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(PageTest, AnInactivePageOnlyComesInWhenItActivatesItself) {
  obj->SetActive(false);
  page->In();
  page->Out();
  Seconds(1);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(Log::Lines().empty()) << "a call with no effect is not an error";

  // With this flag In activates the object first, so its routine can run; without it both calls
  // above had no effect on the inactive page.
  page->activeWhenIn = true;
  page->In();
  EXPECT_TRUE(obj->activeSelf());
  Seconds(0.125f);
  EXPECT_EQ(log.size(), 1u);
}

TEST(Page, TriggerInOnStartRunsOnInOnceWithoutChangingState) {
  Fixture f;
  auto* page = f.engine().CreateGameObject("Page")->AddComponent<UIPage>();
  int runs = 0;
  page->triggerInOnStart = true;
  page->onIn.AddFunction([&] { ++runs; });
  // Three frames would reveal a repeated trigger, since one run is expected in total.
  f.Step(3);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(page->State());
}

}  // namespace
}  // namespace uipage_test
}  // namespace stomp
