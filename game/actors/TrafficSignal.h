// TrafficSignal: the traffic lights of one cross street. Its state runs a fixed cycle from
// the level's start (green, amber, red, `offset` seconds into it at the start) and shows on
// the lamps below it (objects named "Green", "Amber", "Red": the one of the state is shown,
// the others are dark). While it is not green, the cars of its street (within `halfWidth`
// metres of it along z) stop with their fronts at the stop line, `stopX` metres either side
// of the avenue's middle, and each car behind one that stands stops `gap` metres behind
// it; on green they drive on. A car past the line drives on.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/scene/Transform.h"

namespace stomp {

class CarCon;

class TrafficSignal : public Component {
 public:
  enum class Light { Green, Amber, Red };

  float green = 6.0f;  // seconds of each state
  float amber = 1.5f;
  float red = 5.0f;
  float offset = 0;  // seconds into the cycle at the level's start
  float halfWidth = 3.0f;
  float stopX = 7.2f;
  float gap = 1.0f;

  void Start() override;
  void Update() override;
  Light light() const { return light_; }
  // The state at `seconds` after the level's start.
  Light LightAt(float seconds) const;
  static void Reflect(TypeBuilder<TrafficSignal>& r);

 private:
  void Show();
  void HoldCars();

  struct Waiting {
    CarCon* car;
    float toLine;  // metres from its front to the line, along its way
    float length;
    float dir;  // +1 eastbound (+x), -1 westbound
  };
  // The cars of one lane (by its doubled z and direction), kept across frames so that
  // holding them allocates only when a lane is first seen.
  struct Lane {
    std::pair<int, int> key;
    std::vector<Waiting> cars;
  };

  float time_ = 0;
  Light light_ = Light::Green;
  std::vector<Ref<GameObject>> lamps_[3];
  std::vector<Lane> lanes_;  // by key
};

}  // namespace stomp
