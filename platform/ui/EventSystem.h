// EventSystem: pointer and navigation events for interface elements. At the start of each
// frame (after input is sampled) it lays out the canvases, finds the topmost raycast target
// under the pointer and sends, to the first handler on the target or its parents:
// enter/exit (to every object entered or left), down, up, and click when the pointer goes
// up over the element it went down on. Quick presses on the same element (within
// 0.3 s of real time) count up clickCount. A second finger presses and clicks the same way
// (no enter/exit: it is a tap, not a hover). Arrow keys send a move to the selected object.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/Module.h"

namespace stomp {

class Canvas;
class GameObject;
class Graphic;

struct PointerEventData {
  Vector2 position;       // pixels, origin bottom-left
  Vector2 delta;          // since the last frame
  Vector2 pressPosition;  // where the pointer went down
  int button = 0;
  int clickCount = 0;
  float clickTime = 0;                 // real time of the last press counted as a click
  GameObject* pointerEnter = nullptr;  // object under the pointer
  GameObject* pointerPress = nullptr;  // object that took the press
  GameObject* rawPointerPress = nullptr;
};

enum class MoveDirection { Left, Up, Right, Down, None };

struct AxisEventData {
  MoveDirection moveDir = MoveDirection::None;
  Vector2 moveVector;
};

struct IPointerEnterHandler {
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData&) {}
};
struct IPointerExitHandler {
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData&) {}
};
struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData&) {}
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData&) {}
};
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData&) {}
};
struct IMoveHandler {
  virtual ~IMoveHandler() = default;
  virtual void OnMove(const AxisEventData&) {}
};
struct ISelectHandler {
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
};

class EventSystem : public EngineModule {
 public:
  static constexpr float kMultiClickTime = 0.3f;

  explicit EventSystem(Engine& e) : EngineModule(e) {}
  int order() const override { return -50; }  // after input (-100)
  void BeginFrame() override;

  static EventSystem* current();
  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* g);
  // The topmost raycast target under a screen point (canvas sorting order, then hierarchy
  // order: later siblings draw on top). Null when none.
  Graphic* RaycastTop(Vector2 screenPoint) const;
  bool IsPointerOverGameObject() const { return static_cast<bool>(hovered_); }

 private:
  // One pointer's press in progress and its click count.
  struct Press {
    PointerEventData data;
    Ref<GameObject> press, lastPress;
  };
  void HandlePointer();
  void HandleSecondFinger();
  void HandleEnterExit(GameObject* target);
  void HandlePress(Press& p, GameObject* target);
  void HandleRelease(Press& p, GameObject* target);
  void HandleNavigation();
  Press primary_, second_;
  Vector2 lastPos_;
  Ref<GameObject> hovered_;
  std::vector<Ref<GameObject>> entered_;  // objects that got enter and not yet exit
  // Kept across frames so that the pointer's walk allocates nothing once warm.
  std::vector<Ref<GameObject>> wasEntered_;
  std::vector<GameObject*> chain_;
  mutable std::vector<Canvas*> rayCanvases_;
  mutable std::vector<Graphic*> rayGraphics_;
  Ref<GameObject> selected_;
  bool first_ = true;
};

}  // namespace stomp
