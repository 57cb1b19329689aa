// UIClickCircleArea: an element of a screen-overlay canvas that shows its click circle at
// the point where the pointer goes down on it, with a vibration.
#pragma once

#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/services/Haptics.h"
#include "platform/ui/EventSystem.h"

namespace stomp {

class RectTransform;
class UIClickCircle;

class UIClickCircleArea : public Component, public IPointerDownHandler {
 public:
  Ref<UIClickCircle> clickCircle;                 // required: the circle, a child of the area
  HapticType hapticType = HapticType::Selection;  // unlike the buttons' None

  void Start() override;
  void OnPointerDown(const PointerEventData& e) override;

  static void Reflect(TypeBuilder<UIClickCircleArea>& r);

 private:
  Ref<RectTransform> rectTransform;  // taken when the component starts
};

}  // namespace stomp
