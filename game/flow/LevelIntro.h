// LevelIntro: at the start of a level, shows the "LEVEL N STARTS" pop-up tip and writes the
// level's name into the HUD, both in the player's language. A level that brings something
// new adds its tip while it is new to the player (not won yet).
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class UIPopTip;
class Text;

class LevelIntro : public Component {
 public:
  int level = 1;
  Ref<UIPopTip> popTip;
  Ref<Text> levelName;
  std::string tip;  // a term of the string table; empty: none

  void Start() override;
  void Update() override;  // the name follows a change of language (from the pause page)
  static void Reflect(TypeBuilder<LevelIntro>& r);

 private:
  void ShowName();
  unsigned language_ = 0;
};

}  // namespace stomp
