// Pointer dispatch: enter/exit sequences, down/up/click, click counts, topmost target,
// and navigation moves to the selected object.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

namespace stomp {
namespace event_system_test {
namespace {

// AddComponent creates the recorders without arguments, so they reach the current test's log
// through this pointer. It is set only while a test fixture exists, and Note uses it without a
// null check.
std::vector<std::string>* g_log = nullptr;

// Turns each handler call into one text entry with the object's name, such as "enter A" or "click2
// A", so a test can compare the whole sequence, order included.
struct Recorder : Component,
                  IPointerEnterHandler,
                  IPointerExitHandler,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IMoveHandler {
  void Note(const std::string& what) { g_log->push_back(what + " " + name()); }
  void OnPointerEnter(const PointerEventData&) override { Note("enter"); }
  void OnPointerExit(const PointerEventData&) override { Note("exit"); }
  void OnPointerDown(const PointerEventData&) override { Note("down"); }
  void OnPointerUp(const PointerEventData&) override { Note("up"); }
  void OnPointerClick(const PointerEventData& e) override { Note("click" + std::to_string(e.clickCount)); }
  // The direction is logged as its enum number: the up arrow gives "move1".
  void OnMove(const AxisEventData& e) override { Note("move" + std::to_string(static_cast<int>(e.moveDir))); }
};

// The engine lives in the UiFixture base and so outlives the log member. The destructor clears
// g_log before log goes away, which leaves no dangling pointer while the engine shuts down.
struct EventSystemTest : ::testing::Test, test::UiFixture {
  using Log = std::vector<std::string>;
  EventSystemTest() { g_log = &log; }
  ~EventSystemTest() override { g_log = nullptr; }
  // Position and size are in canvas units, which equal pixels on this 1080 x 1920 screen. The
  // image is what the pointer hits, and the recorder on the same object receives the calls.
  Recorder* Target(const char* name, Vector2 pos, float size = 100, Transform* parent = nullptr) {
    Image* img = Box(name, pos, size, parent);
    return img->gameObject()->AddComponent<Recorder>();
  }
  // Pixels from the canvas centre.
  void Send(InputEvent::Kind kind, Vector2 fromCentre) {
    InputEvent e;
    e.kind = kind;
    // Events carry positions as fractions of the screen. For {-200, 0} this gives 340 / 1080 =
    // 0.315 and 960 / 1920 = 0.5.
    e.position = {(540 + fromCentre.x) / 1080, (960 + fromCentre.y) / 1920};
    fx.engine().GetModule<InputModule>().Push(e);
    // Handlers run during the step, so each Send takes a frame of its own.
    fx.Step();
  }
  void Move(Vector2 p) { Send(InputEvent::Kind::PointerMove, p); }
  void Tap(Vector2 p) {
    Send(InputEvent::Kind::PointerDown, p);
    Send(InputEvent::Kind::PointerUp, p);
  }
  // Empties the log as it returns it, so each check sees just the calls since the previous Take.
  Log Take() { return std::exchange(log, {}); }
  Log log;
};

TEST_F(EventSystemTest, EnterAndExitFollowThePointer) {
  Target("A", {-200, 0});
  Target("B", {200, 0});
  Move({-200, 0});
  EXPECT_EQ(Take(), Log{"enter A"});
  Move({-190, 10});
  EXPECT_EQ(Take(), Log{}) << "moving within A sends nothing";
  Move({200, 0});
  EXPECT_EQ(Take(), (Log{"exit A", "enter B"}));
  Move({0, 500});
  EXPECT_EQ(Take(), Log{"exit B"});
}

TEST_F(EventSystemTest, EnterAndExitAlongTheHierarchy) {
  Recorder* parent = Target("P", {0, 0}, 400);
  // P covers x from -200 to 200 and C covers 75 to 125. The point at -150 is therefore over P
  // alone, and the one at 100 is over both.
  Target("C", {100, 0}, 50, parent->transform());
  Move({-150, 0});
  EXPECT_EQ(Take(), Log{"enter P"});
  Move({100, 0});
  EXPECT_EQ(Take(), Log{"enter C"}) << "still over the parent: no exit, no second enter";
  Move({-150, 0});
  EXPECT_EQ(Take(), Log{"exit C"});
  Move({100, 0});
  Take();
  // Leaves parent and child in one move; the exits run from the child outwards.
  Move({600, 0});
  EXPECT_EQ(Take(), (Log{"exit C", "exit P"}));
}

TEST_F(EventSystemTest, PressReleaseClickAndClickCounts) {
  Target("A", {-200, 0});
  Target("B", {200, 0});
  Move({-200, 0});
  // Drops the enter entry, so the checks below start with the press.
  Take();
  Tap({-200, 0});
  EXPECT_EQ(Take(), (Log{"down A", "up A", "click1 A"}));
  Tap({-200, 0});  // within the multi-click time of the last press
  Tap({-200, 0});
  EXPECT_EQ(Take(), (Log{"down A", "up A", "click2 A", "down A", "up A", "click3 A"}));
  fx.Step(30);  // half a second
  Tap({-200, 0});
  EXPECT_EQ(Take(), (Log{"down A", "up A", "click1 A"})) << "a slow click starts counting again";
  Tap({200, 0});
  EXPECT_EQ(Take(), (Log{"exit A", "enter B", "down B", "up B", "click1 B"})) << "another element counts anew";
}

TEST_F(EventSystemTest, ReleasingElsewhereIsNoClick) {
  Target("A", {-200, 0});
  Target("B", {200, 0});
  // There is no move before this press, so the press itself must bring the enter first.
  Send(InputEvent::Kind::PointerDown, {-200, 0});
  Move({200, 0});
  Send(InputEvent::Kind::PointerUp, {200, 0});
  // The release goes to A, which took the press, although the pointer is over B by then. B gets
  // neither an up nor a click.
  EXPECT_EQ(Take(), (Log{"enter A", "down A", "exit A", "enter B", "up A"}));
}

TEST_F(EventSystemTest, DownAndUpInOneFrameStillClick) {
  Target("A", {0, 0});
  InputEvent down, up;
  down.kind = InputEvent::Kind::PointerDown, up.kind = InputEvent::Kind::PointerUp;
  down.position = up.position = {0.5f, 0.5f};
  auto& input = fx.engine().GetModule<InputModule>();
  // Both events are queued before the step. Looking only at the pointer's state at the end of the
  // frame would miss the press, so the events have to be handled one by one.
  input.Push(down);
  input.Push(up);
  fx.Step();
  EXPECT_EQ(Take(), (Log{"enter A", "down A", "up A", "click1 A"}));
}

TEST_F(EventSystemTest, ASecondFingerClicksWhileTheFirstHolds) {
  Target("A", {-200, 0});
  Target("B", {200, 0});
  Send(InputEvent::Kind::PointerDown, {-200, 0});
  EXPECT_EQ(Take(), (Log{"enter A", "down A"}));
  // Does the same as Send but for finger 1. Send leaves the finger at its default, which is the
  // first one.
  auto second = [&](InputEvent::Kind kind, Vector2 p) {
    InputEvent e;
    e.kind = kind;
    e.finger = 1;
    e.position = {(540 + p.x) / 1080, (960 + p.y) / 1920};
    fx.engine().GetModule<InputModule>().Push(e);
    fx.Step();
  };
  second(InputEvent::Kind::PointerDown, {200, 0});
  second(InputEvent::Kind::PointerUp, {200, 0});
  EXPECT_EQ(Take(), (Log{"down B", "up B", "click1 B"})) << "a tap, not a hover: no enter or exit";
  second(InputEvent::Kind::PointerDown, {200, 0});
  // B reaches only 50 pixels up from its centre, so 300 is well off it. The later release still
  // goes to B but makes no click.
  second(InputEvent::Kind::PointerMove, {200, 300});
  second(InputEvent::Kind::PointerUp, {200, 300});
  EXPECT_EQ(Take(), (Log{"down B", "up B"})) << "released off the element: no click";
  EXPECT_TRUE(fx.engine().GetModule<InputModule>().pointerHeld()) << "the first finger still holds";
  Send(InputEvent::Kind::PointerUp, {-200, 0});
  EXPECT_EQ(Take(), (Log{"up A", "click1 A"})) << "the first finger's press went on undisturbed";
}

TEST_F(EventSystemTest, TopmostTargetTakesThePointer) {
  Target("Under", {0, 0}, 200);
  Target("Over", {0, 0}, 100);  // a later sibling draws on top
  Tap({0, 0});
  EXPECT_EQ(Take(), (Log{"enter Over", "down Over", "up Over", "click1 Over"}));
  // Created without a parent, so it is a canvas of its own beside the fixture's and not an element
  // within it.
  auto* popup = fx.engine().CreateGameObject("Popup Canvas")->AddComponent<Canvas>();
  popup->sortingOrder = 10;
  Target("Popup", {0, 0}, 50, popup->transform());
  Canvas* base = canvas;
  // Set explicitly so that the comparison is 10 against 0.
  base->sortingOrder = 0;
  // The pointer stays at the same point, but the topmost element there has changed, so the exit
  // and enter come before the press.
  Tap({0, 0});
  EXPECT_EQ(Take(), (Log{"exit Over", "enter Popup", "down Popup", "up Popup", "click1 Popup"}));
}

TEST_F(EventSystemTest, ArrowKeysMoveTheSelectedObject) {
  Recorder* a = Target("A", {0, 0});
  auto& input = fx.engine().GetModule<InputModule>();
  InputEvent key;
  key.kind = InputEvent::Kind::KeyDown, key.key = KeyCode::RightArrow;
  // With no selection there is no object to receive the move, and the key must pass without a
  // call.
  input.Push(key);
  fx.Step();
  EXPECT_EQ(Take(), Log{}) << "nothing selected";
  // The pointer never touches A in this test, so the move can reach it through the selection
  // alone.
  fx.engine().GetModule<EventSystem>().SetSelectedGameObject(a->gameObject());
  key.key = KeyCode::UpArrow;
  input.Push(key);
  fx.Step();
  EXPECT_EQ(Take(), Log{"move1 A"});
}

}  // namespace
}  // namespace event_system_test
}  // namespace stomp
