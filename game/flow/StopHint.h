// StopHint: the first levels' lesson. While the pointer is held and a car or a person is
// about to cross where the giant's next steps come down, "Let go to stop!" shows (the
// group's alpha goes to 1); otherwise it hides.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/scene/Transform.h"

namespace stomp {

class CanvasGroup;

class StopHint : public Component {
 public:
  static constexpr float kAhead = 6.0f;  // metres ahead of the giant that the hint watches
  static constexpr float kSide = 7.0f;   // metres either side of the avenue's middle

  Ref<CanvasGroup> group;

  bool showing() const { return showing_; }
  void Start() override;
  void Update() override;
  static void Reflect(TypeBuilder<StopHint>& r);

 private:
  bool Danger() const;
  bool showing_ = false;
  Ref<Transform> giant_;
  Ref<Transform> spawners_;  // the street's traffic: cars and people are its grandchildren
  int carLayer_ = -1, personLayer_ = -1;
};

}  // namespace stomp
