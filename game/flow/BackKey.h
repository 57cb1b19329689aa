// BackKey: the Escape key (a phone's back button). In a level it pauses the game (game
// time stands still) and resumes it on the next press; once the level is over it goes back
// to the title; on the title screen (a scene without a level controller) it closes the
// level picker when it is open, else asks the program to quit.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class BackKey : public Component {
 public:
  bool paused() const { return paused_; }
  void Pause();
  void Resume();

  void Update() override;
  void OnDestroy() override;
  static void Reflect(TypeBuilder<BackKey>& r);

 private:
  bool paused_ = false;
  float resumeScale_ = 1;  // the time scale the pause replaced
};

}  // namespace stomp
