// OutfitButton: the title's outfit button. Its caption names the outfit the giant on the
// title wears ("OUTFIT: SUNNY") and its hint the stars the next locked one needs; a tap
// dresses him in the next outfit the stars have unlocked and keeps the choice in the
// progress record.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class GiantOutfit;
class Text;

class OutfitButton : public Component {
 public:
  Ref<Text> caption;
  Ref<Text> hint;  // may be empty

  void Start() override;
  void Update() override;  // the texts follow a change of language or of outfit
  void Next();
  static void Reflect(TypeBuilder<OutfitButton>& r);

 private:
  void ShowCaption();
  Ref<GiantOutfit> giant_;
  unsigned language_ = 0;  // the language generation the texts were written in
  int shown_ = -1;         // the outfit they name (the giant may dress after this starts)
};

}  // namespace stomp
