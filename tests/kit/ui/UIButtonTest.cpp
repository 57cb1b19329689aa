/*
 * Checks how a button turns pointer events and its alternative key into callback lists and haptic
 * requests, and how a switch adds a toggled state on top. Callbacks append short names to one
 * shared log, so an expected vector checks both which lists ran and their order. Most tests call
 * the event methods directly, while others push input events and step the engine to cover the
 * route through the modules. Haptic requests are held outside the fixture object and are cleared
 * before each test that counts them.
 */
#include <gtest/gtest.h>

#include "game/flow/HapticManager.h"
#include "kit/ui/UIButton.h"
#include "kit/ui/UIButtonSwitch.h"
#include "platform/input/Input.h"
#include "platform/services/Haptics.h"
#include "support/Fixture.h"

namespace stomp {
namespace uibutton_test {
namespace {

using test::Fixture;

// The fixture project holds a "SYS Haptic Manager" resource, so presses really
// vibrate.
struct ButtonTest : ::testing::Test {
  Fixture f{Fixture::FixturesDir() + "/ui"};
  std::vector<std::string> log;

  // Requests are static state and would otherwise carry over from an earlier test, upsetting the
  // exact counts below.
  void SetUp() override { Haptics::Reset(); }
  // The lambda keeps the bare pointer, so what must outlive the list; the callers pass string
  // literals, which do.
  void Record(CallbackList& list, const char* what) {
    list.AddFunction([this, what] { log.push_back(what); });
  }
  // Puts the component on a new object and records its seven pointer lists. B has to offer the
  // same lists as UIButton, which lets the switch tests share it.
  template <class B>
  B* Make() {
    auto* b = f.engine().CreateGameObject("Button")->AddComponent<B>();
    Record(b->PointerEnter, "enter");
    Record(b->PointerExit, "exit");
    Record(b->PointerDown, "down");
    Record(b->PointerUp, "up");
    Record(b->PointerClick, "click");
    Record(b->PointerClickDouble, "double");
    Record(b->PointerMove, "move");
    return b;
  }
  // Pushes one key event and runs one frame, so its effect can be checked on return. A KeyDown
  // without a later KeyUp leaves the key held for the following frames.
  void Key(InputEvent::Kind kind, KeyCode k) {
    InputEvent e;
    e.kind = kind;
    e.key = k;
    f.engine().GetModule<InputModule>().Push(e);
    f.Step();
  }
};

TEST_F(ButtonTest, EachEventRunsItsListAndEveryPressVibrates) {
  auto* b = Make<UIButton>();
  PointerEventData e;
  e.clickCount = 1;
  b->OnPointerEnter(e);
  b->OnPointerDown(e);
  b->OnPointerUp(e);
  b->OnPointerClick(e);
  b->OnMove(AxisEventData{});
  b->OnPointerExit(e);
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "down", "up", "click", "move", "exit"}));
  // Six events give one request, since only the press asks for a vibration.
  ASSERT_EQ(Haptics::Requests().size(), 1u);
  EXPECT_EQ(Haptics::Requests()[0].type, HapticType::None) << "the type None is still sent";
}

TEST_F(ButtonTest, TheSecondClickOfASeriesAlsoRunsTheDoubleList) {
  auto* b = Make<UIButton>();
  PointerEventData e;
  // Counts 1, 2 and 3 give click, then click and double, then click: the double list runs at
  // exactly two, after the click list, and not again at three.
  for (int count = 1; count <= 3; ++count) {
    e.clickCount = count;
    b->OnPointerClick(e);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"click", "click", "double", "click"}));
}

TEST_F(ButtonTest, TheKeyPressesAndReleasesInTheirOwnFramesWithoutAClick) {
  auto* b = Make<UIButton>();
  b->altKey = KeyCode::Space;
  b->hapticType = HapticType::LightImpact;
  f.Step();
  Key(InputEvent::Kind::KeyDown, KeyCode::Space);
  EXPECT_EQ(log, (std::vector<std::string>{"down"}));
  // Two more frames pass with the key still down, which would add further entries if the press
  // were repeated while held.
  f.Step(2);
  EXPECT_EQ(log.size(), 1u) << "holding the key presses once";
  Key(InputEvent::Kind::KeyUp, KeyCode::Space);
  EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
  ASSERT_EQ(Haptics::Requests().size(), 1u);
  EXPECT_EQ(Haptics::Requests()[0].type, HapticType::LightImpact);
}

TEST_F(ButtonTest, ADisabledHapticsServiceNeverVibrates) {
  auto* b = Make<UIButton>();
  PointerEventData e;
  b->OnPointerDown(e);
  auto* service = f.engine().FindObjectOfType<HapticManager>();
  ASSERT_NE(service, nullptr) << "the first press creates the service";
  // The service can only be switched off here, after the first press has created it. That press
  // accounts for the single request expected below; the second one adds none.
  service->SetEnabled(false);
  b->OnPointerDown(e);
  EXPECT_EQ(Haptics::Requests().size(), 1u);
  EXPECT_EQ(log, (std::vector<std::string>{"down", "down"})) << "the press itself still runs";
}

// Through the real event dispatch: a button in the middle of an overlay canvas.
TEST_F(ButtonTest, QuickClicksThroughTheEventSystemRunTheDoubleListOnce) {
  GameObject* canvas = f.BuildOne(R"({"name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [{"name": "Button", "components": [{"type": "RectTransform", "sizeDelta": [300, 120]},
                                                   {"type": "Image"}, {"type": "UIButton"}]}]})");
  // This button comes from the scene text rather than Make, so only the three lists of interest
  // are recorded and enter or exit events can't disturb the expected order.
  auto* b = canvas->transform()->GetChild(0)->gameObject()->GetComponent<UIButton>();
  Record(b->PointerDown, "down");
  Record(b->PointerClick, "click");
  Record(b->PointerClickDouble, "double");
  f.engine().GetModule<EventSystem>();
  f.Step();
  auto& input = f.engine().GetModule<InputModule>();
  for (int i = 0; i < 3; ++i) {
    // Press and release go in separate frames at the same spot, so each pass forms one complete
    // click, and the passes follow closely enough to count as a series.
    input.Push({InputEvent::Kind::PointerDown, {0.5f, 0.5f}});
    f.Step();
    input.Push({InputEvent::Kind::PointerUp, {0.5f, 0.5f}});
    f.Step();
  }
  // The passes yield down and click, then down, click and double, then down and click. Three
  // presses also mean three haptic requests.
  std::vector<std::string> want{"down", "click", "down", "click", "double", "down", "click"};
  EXPECT_EQ(log, want);
  EXPECT_EQ(Haptics::Requests().size(), 3u);
}

// Adds the switch's On and Off lists to the same log as the pointer lists, so their order relative
// to the press can be checked. The base SetUp has to be called explicitly, or old haptic requests
// would remain.
struct SwitchTest : ButtonTest {
  UIButtonSwitch* sw = nullptr;
  void SetUp() override {
    ButtonTest::SetUp();
    sw = Make<UIButtonSwitch>();
    Record(sw->On, "On");
    Record(sw->Off, "Off");
  }
};

TEST_F(SwitchTest, APressFlipsTheSwitchAfterThePress) {
  PointerEventData e;
  sw->OnPointerDown(e);
  EXPECT_TRUE(sw->State());
  sw->OnPointerDown(e);
  EXPECT_FALSE(sw->State());
  // The down list runs before the state changes, so a down callback still comes ahead of On or
  // Off.
  EXPECT_EQ(log, (std::vector<std::string>{"down", "On", "down", "Off"}));
  EXPECT_EQ(Haptics::Requests().size(), 2u);
}

TEST_F(SwitchTest, AnOnThatSetsTheSwitchBackRunsOffTwice) {
  bool first = true;
  // This callback is added after the recorder, so "On" is logged first. The nested SetState(false)
  // then logs one Off, and the outer call logs a second when it resumes with the state already
  // false. The flag limits the nested call to one time.
  sw->On.AddFunction([&] {
    if (std::exchange(first, false)) sw->SetState(false);
  });
  sw->SetState(true);
  EXPECT_EQ(log, (std::vector<std::string>{"On", "Off", "Off"}));
  EXPECT_FALSE(sw->State());
}

TEST_F(SwitchTest, TheKeyTogglesTheSwitch) {
  sw->altKey = KeyCode::Return;
  f.Step();
  Key(InputEvent::Kind::KeyDown, KeyCode::Return);
  Key(InputEvent::Kind::KeyUp, KeyCode::Return);
  EXPECT_TRUE(sw->State());
  // The switch flips on the key press; the release only runs the up list and leaves the state on.
  EXPECT_EQ(log, (std::vector<std::string>{"down", "On", "up"}));
}

TEST(Switch, TheStartValueIsTakenOnEnableAndAgainAtStart) {
  Fixture f;
  GameObject* g = f.engine().CreateGameObject("Switch");
  // The object is inactive while the callback and start value are set, so enabling it is the first
  // moment either can take effect. Activation brings the count to 1 and the first frame brings it
  // to 2, although the state was already true.
  g->SetActive(false);
  auto* sw = g->AddComponent<UIButtonSwitch>();
  int ons = 0;
  sw->On.AddFunction([&] { ++ons; });
  sw->StartValue = [] { return true; };
  g->SetActive(true);
  EXPECT_EQ(ons, 1);
  f.Step();
  EXPECT_EQ(ons, 2);
  EXPECT_TRUE(sw->State());

  UIButtonSwitch* plain = f.engine().CreateGameObject("Plain")->AddComponent<UIButtonSwitch>();
  plain->On.AddFunction([&] { ++ons; });
  f.Step();
  EXPECT_EQ(ons, 2) << "no start value: no change and no callbacks";
}

}  // namespace
}  // namespace uibutton_test
}  // namespace stomp
