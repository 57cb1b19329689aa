// CreatNpc: a spawner feeding the street. People mode drops a group of 1-3 persons from
// `Npc` along the strip of its box collider every 4 s; car mode sends one car picked from
// `Car` every 2 s from local (0, 0, 1), facing backwards. Spawns become children of the
// spawner. The game-over event disables it for good.
// A level may shape its traffic: `interval` replaces the mode's period, `jitter` adds a
// random share of up to that many seconds to every wait after the first (drawn from the
// shared generator, so a seed gives one street), and `firstDelay` sets the wait before the
// first spawn (which is never jittered, so a level can time its first car). With
// `waitForRoom`, a car waits while the previous one is still within `room` metres of the
// spawn point (a lane stopped up to the spawner queues instead of stacking cars).
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/scene/Template.h"

namespace stomp {

class CreatNpc : public Component {
 public:
  static constexpr float kPeopleInterval = 4.0f;  // game seconds, strictly above
  static constexpr float kCarInterval = 2.0f;
  static constexpr float kStripDepth = 0.25f;  // half depth of the people strip, local z

  bool isCreatCharacter = false;  // true: people; false: cars
  Prefab Npc;
  std::vector<Prefab> Car;
  float interval = 0;     // seconds between spawns; 0: the mode's period
  float jitter = 0;       // seconds, up to, added at random to each later wait
  float firstDelay = -1;  // seconds before the first spawn; negative: one period
  bool waitForRoom = false;
  float room = 5.0f;  // metres

  void Start() override;
  void Update() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<CreatNpc>& r);

 private:
  void GameOverShow();
  void SpawnGroup();
  void SpawnPerson();
  void SpawnCar();

  float Period() const;
  float timer = 0;
  float due = 0;  // the current wait, strictly exceeded by `timer` to spawn
  Ref<GameObject> currenNpc;
  float range = 0;  // half the strip width, local units
};

}  // namespace stomp
