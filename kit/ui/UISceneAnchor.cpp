/*
 * Converts the target's world position to a canvas point in LateUpdate and places the element
 * there.
 */
#include "kit/ui/UISceneAnchor.h"

#include "kit/ui/UIGame.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"

namespace stomp {

STOMP_REGISTER(UISceneAnchor);

void UISceneAnchor::Reflect(TypeBuilder<UISceneAnchor>& r) {
  r.Field("target", &UISceneAnchor::target);
  r.Field("sceneOffset", &UISceneAnchor::sceneOffset);
  r.Field("uiOffset", &UISceneAnchor::uiOffset);
  r.State("uiPos", &UISceneAnchor::uiPos);
}

void UISceneAnchor::LateUpdate() {
  // Without a target or a UIGame, uiPos also keeps its last value.
  if (!target || !UIGame::instance) return;
  if (!rectTransform) rectTransform = GetComponent<RectTransform>();
  Vector3 w = target->position() + sceneOffset;
  // uiOffset is added after the conversion, so it stays constant on the canvas wherever the target
  // is.
  uiPos = UIGame::instance->WorldToCanvas(w) + uiOffset;
  if (rectTransform) rectTransform->SetAnchoredPosition(uiPos);
}

}  // namespace stomp
