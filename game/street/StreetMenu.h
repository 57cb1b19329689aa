// StreetMenu: the title's way to the streets that are not levels: the street of the day's
// button, the endless street's once the last level is won (each only where the project has
// that street: the playable ad has neither), and a line that gives today's best.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class Text;

class StreetMenu : public Component {
 public:
  Ref<GameObject> daily;    // the street of the day's button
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
