// StreetMenu: the title's way to the streets that are not levels: the endless street's
// button shows once the last level is won, and a line under the street of the day's button
// gives today's best.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class Text;

class StreetMenu : public Component {
 public:
  Ref<GameObject> endless;  // the endless street's button
  Ref<Text> dailyBest;      // today's best, empty before the first walk of the day

  void Start() override;
  void Update() override;  // the line follows a change of language
  static void Reflect(TypeBuilder<StreetMenu>& r);

 private:
  void Show();
  unsigned language_ = 0;
};

}  // namespace stomp
