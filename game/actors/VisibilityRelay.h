// VisibilityRelay: put beside a renderer whose object is a visual child of an actor (a car's
// body): when the renderer comes into view or leaves it, the components of the parent hear
// it too, as if the renderer were the parent's own.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class VisibilityRelay : public Component {
 public:
  void OnBecameVisible() override;
  void OnBecameInvisible() override;
  static void Reflect(TypeBuilder<VisibilityRelay>& r);
};

}  // namespace stomp
