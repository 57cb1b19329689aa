// EnemyCon: a person on the street. Builds and runs its own state machine (patrol, then
// shake once scared), reacts to a footfall within 3 m with the base push and a "JingKong"
// bubble, and removes itself beyond x 10 / -30.
#pragma once

#include <memory>

#include "game/actors/Things.h"
#include "game/fsm/FSMSystem.h"
#include "platform/core/Math.h"
#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"

namespace stomp {

class EnemyCon : public Things {
 public:
  static constexpr float kStreetMaxX = 10.0f;
  static constexpr float kStreetMinX = -30.0f;

  void Start() override;
  void Update() override;
  void OnDisable() override;

  // The machine, for the owner's inspection; null before start-up.
  const FSMSystem* machine() const { return fsm.get(); }

  static void Reflect(TypeBuilder<EnemyCon>& r);

 protected:
  void Fly() override;

 private:
  void SetFSMSystem();

  Vector3 startVec;
  std::unique_ptr<FSMSystem> fsm;
  Prefab emoji;  // the "JingKong" bubble template
  bool ifEnterScene = false;
  float timer = 0;
  Ref<Transform> leftPoint;
  Ref<Transform> rightPoint;
};

}  // namespace stomp
