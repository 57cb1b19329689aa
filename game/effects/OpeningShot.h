// OpeningShot: the level's first view, a virtual camera on the same object that outranks the
// follow camera while the giant stands at the start. On his first step the object goes off
// and the camera brain blends to the follow camera; a level that ends before it (or a
// giant that never moves) keeps the shot until the result camera takes over.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/scene/Transform.h"

namespace stomp {

class OpeningShot : public Component {
 public:
  static constexpr float kMoved = 0.001f;  // metres along the street that count as a first step

  void Start() override;
  void Update() override;
  static void Reflect(TypeBuilder<OpeningShot>& r);

 private:
  Ref<Transform> giant_;
  float startZ_ = 0;
};

}  // namespace stomp
