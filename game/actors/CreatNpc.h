// CreatNpc: a spawner feeding the street. People mode drops a group of 1-3 persons from
// `Npc` along the strip of its box collider every 4 s; car mode sends one car picked from
// `Car` every 2 s from local (0, 0, 1), facing backwards. Spawns become children of the
// spawner. The game-over event disables it for good.
#pragma once

#include <vector>

#include "platform/data/ReflectFwd.h"
#include "platform/scene/Component.h"
#include "platform/scene/Content.h"
#include "platform/scene/GameObject.h"

namespace stomp {

class CreatNpc : public Component {
 public:
  static constexpr float kPeopleInterval = 4.0f;  // game seconds, strictly above
  static constexpr float kCarInterval = 2.0f;
  static constexpr float kStripDepth = 0.25f;  // half depth of the people strip, local z

  bool isCreatCharacter = false;  // true: people; false: cars
  Prefab Npc;
  std::vector<Prefab> Car;

  void Start() override;
  void Update() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<CreatNpc>& r);

 private:
  void GameOverShow();
  void SpawnGroup();
  void SpawnPerson();
  void SpawnCar();

  float timer = 0;
  Ref<GameObject> currenNpc;
  float range = 0;  // half the strip width, local units
};

}  // namespace stomp
