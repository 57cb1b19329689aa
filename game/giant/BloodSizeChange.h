// BloodSizeChange: makes a crush mark grow from 0.1 at 0.6 scale units per second of game
// time until its local scale x passes 2.5. Each frame the three axes take three successive
// increments, so y and z run one and two increments ahead of x (stored data relies on it).
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class BloodSizeChange : public Component {
 public:
  static constexpr float kMaxScale = 2.5f;

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<BloodSizeChange>& r);

 private:
  float size = 0.1f;
};

}  // namespace stomp
