// LevelSelect: the title's play button and level picker. It writes the next level to play
// on the play button ("PLAY LEVEL 4"), marks the level buttons (reached ones playable, the
// next one highlighted, the rest locked, each locked one with its lock shown), opens the
// picker (a page of its own, over the title's `home` group; each won level shows its best
// stars under its number) on the page of buttons holding the next level, and turns pages.
// Levels are the scenes after the title.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class Image;
class Text;

class LevelSelect : public Component {
 public:
  Ref<Text> play;
  std::vector<Ref<GameObject>> pages;  // each holds consecutive level buttons
  std::vector<Ref<Image>> buttons;     // level 1, 2, ...
  std::vector<Ref<GameObject>> locks;  // per level, shown while it is locked; may be empty
  std::vector<Ref<Text>> stars;        // per level, its best stars once won; may be empty
  Ref<GameObject> picker;              // the picker's page; may be empty (pages always shown)
  Ref<GameObject> home;                // hidden while the picker shows; may be empty

  int levelCount() const;
  int nextLevel() const;
  int page() const { return page_; }
  bool pickerOpen() const;

  void Start() override;
  void Update() override;  // the play button follows a change of language
  void PlayNext();
  void Pick(int level);
  void Turn(int by);
  void OpenPicker();
  void ClosePicker();
  static void Reflect(TypeBuilder<LevelSelect>& r);

 private:
  void ShowPage(int p);
  void ShowPlay();
  // The page whose buttons hold `level`'s button (pages need not be equally full).
  int PageOf(int level) const;
  int page_ = 0;
  unsigned language_ = 0;  // the language generation the play button was written in
};

}  // namespace stomp
