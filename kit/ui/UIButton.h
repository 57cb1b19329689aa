// UIButton: turns the pointer events of its interface element into designer-wired callback
// lists, with a vibration, a click sound and a press animation on every press, and an
// optional key that acts as press and release. The six handlers are virtual so that variants
// (UIButtonSwitch) can change what a press does; a key press reaches them with no event data
// (null).
//
// The press animation shrinks the button to pressScale of its size over pressTime seconds
// of real time (so it also plays on a paused game's pages) and grows it back once it is
// released; a tap shorter than that still shows the whole motion. The hit area stays the
// size of the button at rest.
#pragma once

#include "platform/core/CallbackList.h"
#include "platform/input/Input.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/services/Haptics.h"
#include "platform/ui/EventSystem.h"

namespace stomp {

class AudioData;

class UIButton : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IMoveHandler {
 public:
  CallbackList PointerEnter;
  CallbackList PointerExit;
  CallbackList PointerDown;
  CallbackList PointerUp;
  CallbackList PointerClick;
  CallbackList PointerClickDouble;
  CallbackList PointerMove;
  AssetRef<AudioData> audioClick;
  HapticType hapticType = HapticType::None;  // None is still sent to the haptics service
  KeyCode altKey = KeyCode::None;
  float pressScale = 0.9f;  // 1: no press animation
  float pressTime = 0.06f;  // seconds to go down, and again to come back

  // Event data may be null (key presses).
  virtual void OnPointerEnter(const PointerEventData* e);
  virtual void OnPointerExit(const PointerEventData* e);
  virtual void OnPointerDown(const PointerEventData* e);
  virtual void OnPointerUp(const PointerEventData* e);
  virtual void OnPointerClick(const PointerEventData* e);
  virtual void OnMove(const AxisEventData* e);

  // The event dispatch's entry points forward to the handlers above.
  void OnPointerEnter(const PointerEventData& e) override { OnPointerEnter(&e); }
  void OnPointerExit(const PointerEventData& e) override { OnPointerExit(&e); }
  void OnPointerDown(const PointerEventData& e) override { OnPointerDown(&e); }
  void OnPointerUp(const PointerEventData& e) override { OnPointerUp(&e); }
  void OnPointerClick(const PointerEventData& e) override { OnPointerClick(&e); }
  void OnMove(const AxisEventData& e) override { OnMove(&e); }

  // Tests altKey: down first, then up, so a tap within one frame presses and releases;
  // moves the press animation.
  void Update() override;
  void OnDisable() override;

  // How far the press animation is down: 0 at rest, 1 fully pressed.
  float pressAmount() const { return pressAmount_; }

  static void Reflect(TypeBuilder<UIButton>& r);

 private:
  void StartPress();
  void EndPress();
  void ApplyPress();

  bool held_ = false;      // the pointer (or key) is down on it
  bool pressing_ = false;  // the animation is away from rest
  bool bottomed_ = false;  // this press reached the bottom of its motion
  float pressAmount_ = 0;
  float applied_ = 1;  // the factor last written into the scale
  Vector3 written_;    // the scale last written
};

}  // namespace stomp
