// UILifeCounter: the number of lives as text; the life icon replays its scale animation
// each time the count goes down.
#pragma once

#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class Text;
class TweenScale;

class UILifeCounter : public Component {
 public:
  Ref<Text> text;
  Ref<TweenScale> icon;

  int Count() const { return count; }
  void SetCount(int value);

  static void Reflect(TypeBuilder<UILifeCounter>& r);

 private:
  int count = 0;
};

}  // namespace stomp
