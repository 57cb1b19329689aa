#include "kit/ui/UIClickCircleArea.h"

#include "kit/ui/UIClickCircle.h"
#include "kit/ui/UIHaptics.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Reflect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace stomp {

STOMP_REGISTER(UIClickCircleArea);

void UIClickCircleArea::Reflect(TypeBuilder<UIClickCircleArea>& r) {
  r.Field("clickCircle", &UIClickCircleArea::clickCircle);
  r.Field("hapticType", &UIClickCircleArea::hapticType);
}

void UIClickCircleArea::Start() { rectTransform = GetComponent<RectTransform>(); }

void UIClickCircleArea::OnPointerDown(const PointerEventData& e) {
  // The area lies on a screen-overlay canvas: no camera. The conversion's
  // success flag is not consulted, as a press inside the area always converts.
  Vector2 local;
  if (rectTransform)
    RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform.get(), e.position, nullptr, local);
  if (!clickCircle) {
    Log::Warning("UIClickCircleArea '" + name() + "' has no clickCircle");
  } else {
    clickCircle->transform()->SetLocalPosition({local.x, local.y, 0});
    clickCircle->Show();
  }
  UIHaptics::Trigger(hapticType);
}

}  // namespace stomp
