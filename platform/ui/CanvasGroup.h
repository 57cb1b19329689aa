// CanvasGroup: alpha that multiplies every element below it (groups nest by multiplying),
// and switches for raycasts and interaction of that subtree.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool blocksRaycasts = true;
  bool interactable = true;
  bool ignoreParentGroups = false;

  static void Reflect(TypeBuilder<CanvasGroup>& r);
};

}  // namespace stomp
