// PositionCon: keeps its object at the offset it had from a followed transform when it
// started (position only; rotation is left alone). The target arrives through the message
// "GetTra" right after cloning; a destroyed target leaves the object where it is.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/scene/Transform.h"

namespace stomp {

class PositionCon : public Component {
 public:
  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<PositionCon>& r);

 private:
  void GetTra(Transform* tra);

  Ref<Transform> currenTra;
  Vector3 distanceCurrenTra;  // target position minus own position, world metres
};

}  // namespace stomp
