// StopHint: the first levels' lesson. While the pointer is held and the giant's step
// forecast says one of the coming footfalls (the next one or the one after it, so that the
// warning comes a second or more ahead) comes down on a car or a person, "Let go to stop!"
// shows (the group's alpha goes to 1); otherwise it hides.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class CanvasGroup;
class StepForecast;

class StopHint : public Component {
 public:
  Ref<CanvasGroup> group;

  bool showing() const { return showing_; }
  void Start() override;
  void Update() override;
  static void Reflect(TypeBuilder<StopHint>& r);

 private:
  bool showing_ = false;
  Ref<StepForecast> forecast_;
};

}  // namespace stomp
