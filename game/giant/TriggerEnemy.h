// TriggerEnemy: the stomp detector on each of the giant's feet (beside a trigger collider).
// A foot is armed while it is the swinging foot (GameManager::otherPoint) once it has been
// seen above 1.2 m. An armed foot crushes a car ("Car" layer) that enters it, and a person
// ("Enemy" layer) it stands on in the physics steps between a step event and this
// component's next frame update. A crush freezes the street (GameOverAction) and loses the
// level one second of game time later.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Template.h"

namespace stomp {

class Collider;

class TriggerEnemy : public Component {
 public:
  // Height a swinging foot must pass (strictly) before it is armed, metres.
  static constexpr float kArmHeight = 1.2f;

  Prefab fx_carBloom;    // cloned at a crushed car
  Prefab fx_carFire;     // cloned three times around a crushed car; carries a PositionCon
  Prefab fx_enemyBloom;  // cloned under a crushed person

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerStay(Collider* other) override;

  static void Reflect(TypeBuilder<TriggerEnemy>& r);

 private:
  void ZhenDong();
  void CrushCar(GameObject& car);
  void CrushPerson(GameObject& person);
  void BeginLosingPause();
  void EndLosingPause();
  Routine GameOverWaitCha();
  Routine GameOverWaitCar();

  bool isMoveDown = false;   // armed
  bool ifHaveEnemy = false;  // a step event came since the last frame update
  bool needCheck = false;    // this foot has crushed its one person
};

}  // namespace stomp
