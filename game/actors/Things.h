// Things: base of the street actors a stomp can throw (cars, people). Holds the actor's
// rigid body and the flying flag, and gives the default reaction to a nearby footfall: a
// 1.5 m/s push away from the foot that landed, within 3 m. Subclasses override the start-up
// (calling the base first) and Fly, and add Fly to the step event themselves.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class Rigidbody;

class Things : public Component {
 public:
  static constexpr float kPushRange = 3.0f;  // metres, horizontal, strictly below
  static constexpr float kPushSpeed = 1.5f;  // metres per second, a velocity change

  // The actor is flying after a throw; read by the foot triggers and the enemy states.
  bool isFly = false;

  // Enrols the actor in the engine's StreetActors list.
  void Awake() override;
  // The start-up operation: fetches `rig`.
  void Start() override;

  static void Reflect(TypeBuilder<Things>& r);

 protected:
  // The step-event reaction; subclasses put it on the step event themselves.
  virtual void Fly();

  Ref<Rigidbody> rig;
};

}  // namespace stomp
