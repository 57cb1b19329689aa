// TravelSpeed: plays an Animator at the pace its object travels, as wheels turn with the
// ground they cover. Each late update the animator's speed becomes the distance the object
// moved along its own `axis` since the frame before, per game second, over `distancePerLoop`
// (the ground one loop of the clip covers at speed 1). Standing, moving across the axis or
// backwards (an animator does not play backwards), the animation stands still.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class Animator;

class TravelSpeed : public Component {
 public:
  Ref<Animator> animator;
  Vector3 axis{0, 0, 1};      // the object's own direction of travel
  float distancePerLoop = 1;  // metres

  void OnEnable() override;
  void LateUpdate() override;
  static void Reflect(TypeBuilder<TravelSpeed>& r);

 private:
  Vector3 last_;
  bool measured_ = false;  // `last_` holds a position
};

}  // namespace stomp
