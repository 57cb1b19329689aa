// GiantMood: the giant's face follows the level. The face is one mesh per mood under `face`
// (its children are named after the moods); the mood decides which one draws, the others'
// renderers are switched off. In a level, from the most to the least pressing:
//   Happy    the level is won (to its end);
//   Sad      the level is lost, from the crush on (to its end);
//   Scared   one of the coming footfalls would come down on a car or a person (the step
//            forecast's warning, the same the stop hint gives);
//   Angry    for `angryTime` game seconds after a car has been thrown;
//   Neutral  otherwise, walking or standing.
// Without a level controller (the title) the face shows `restMood`.
#pragma once

#include <vector>

#include "platform/core/EnumNames.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/scene/Transform.h"

namespace stomp {

class Renderer;
class CarCon;
class GameManager;
class StepForecast;

enum class Mood { Neutral, Happy, Angry, Sad, Scared };
template <>
struct EnumNames<Mood> {
  static constexpr std::pair<const char*, Mood> values[] = {
      {"Neutral", Mood::Neutral}, {"Happy", Mood::Happy},   {"Angry", Mood::Angry},
      {"Sad", Mood::Sad},         {"Scared", Mood::Scared},
  };
};

class GiantMood : public Component {
 public:
  Ref<Transform> face;
  Mood restMood = Mood::Neutral;
  float angryTime = 1.2f;  // game seconds

  Mood mood() const { return mood_; }
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  static void Reflect(TypeBuilder<GiantMood>& r);

 private:
  void LevelOver();
  bool CarThrown();
  Mood Wanted();
  void Show(Mood m);

  Mood mood_ = Mood::Neutral;
  bool won_ = false, lost_ = false;
  float angryLeft_ = 0;
  bool inLevel_ = false;
  Ref<GameManager> level_;  // the level controller whose end it watches
  Ref<StepForecast> forecast_;
  std::vector<Ref<CarCon>> flying_, wasFlying_;  // the cars in the air this frame and the one before
  std::vector<Renderer*> renderers_;             // scratch of Show
};

}  // namespace stomp
