// FXCharacter: data only; names a character's animation controller for level data.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class Animator;

class FXCharacter : public Component {
 public:
  Ref<Animator> animator;

  static void Reflect(TypeBuilder<FXCharacter>& r);
};

}  // namespace stomp
