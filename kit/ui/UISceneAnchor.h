// UISceneAnchor: keeps its interface element over a scene object, every frame after the
// scene has moved. The element must be anchored at the centre of a full-canvas parent.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class RectTransform;

class UISceneAnchor : public Component {
 public:
  Ref<Transform> target;  // may be empty or destroyed: the element then stays put
  Vector3 sceneOffset;    // world units, added to the target's position
  Vector2 uiOffset;       // canvas units, added to the converted point
  Vector2 uiPos;          // the last computed canvas position

  void LateUpdate() override;

  static void Reflect(TypeBuilder<UISceneAnchor>& r);

 private:
  Ref<RectTransform> rectTransform;  // taken on first use
};

}  // namespace stomp
