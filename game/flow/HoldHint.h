// HoldHint: the "Hold to walk" tip of a level. It shows until the player first holds (the
// pointer or the space bar), hides from then on, and comes back only after `idleSeconds`
// of real time without a hold while the level still runs.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class HoldHint : public Component {
 public:
  Ref<GameObject> hint;  // the tip's object, shown and hidden (designer-set)
  float idleSeconds = 6.0f;

  void Update() override;
  static void Reflect(TypeBuilder<HoldHint>& r);

 private:
  bool held_ = false;  // the player has held at least once
  float idle_ = 0;
};

}  // namespace stomp
