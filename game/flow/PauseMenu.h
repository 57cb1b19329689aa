// PauseMenu: the pause of a level. The pause button, or Escape (the phone's back button),
// stops game time (time scale 0) and shows the pause page; Resume hides it and puts back
// the time scale the level had, so the walk goes on where it was. A level that ends (the
// win, or a crush and its losing pause) does not pause, and the pause button goes.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class PauseMenu : public Component {
 public:
  Ref<GameObject> page;      // the pause page
  Ref<GameObject> button;    // the pause button, hidden while paused
  Ref<GameObject> settings;  // the settings page, closed on resume

  bool paused() const { return paused_; }
  void Pause();
  void Resume();
  void Toggle();
  void OpenSettings();
  void Start() override;
  void Update() override;
  void OnDisable() override;
  static void Reflect(TypeBuilder<PauseMenu>& r);

 private:
  void LevelEnds();

  bool paused_ = false;
  bool ended_ = false;
  float scaleBefore_ = 1;
};

}  // namespace stomp
