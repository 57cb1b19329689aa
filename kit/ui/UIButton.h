// UIButton: turns the pointer events of its interface element into designer-wired callback
// lists, with a vibration and a click sound on every press, and an optional key that acts as
// press and release. The six handlers are virtual so that variants (UIButtonSwitch) can
// change what a press does; a key press reaches them with no event data (null).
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

  // Tests altKey: down first, then up, so a tap within one frame presses and releases.
  void Update() override;

  static void Reflect(TypeBuilder<UIButton>& r);
};

}  // namespace stomp
