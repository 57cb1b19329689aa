// FXCharacter: data only; names a character's animation controller for level data.
#pragma once

#include "platform/data/ReflectFwd.h"
#include "platform/scene/Component.h"

namespace stomp {

class Animator;

class FXCharacter : public Component {
 public:
  Ref<Animator> animator;

  static void Reflect(TypeBuilder<FXCharacter>& r);
};

}  // namespace stomp
