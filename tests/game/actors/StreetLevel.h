// A small street level built in code for the actor tests: the level controller far down the
// street, a giant stand-in with two tagged feet placed by hand, and builders for cars,
// people and spawners. Frames step at a fixed 0.125 s (exact in binary, so time sums are
// exact too).
#pragma once

#include <string>

#include "game/actors/CarCon.h"
#include "game/actors/CreatNpc.h"
#include "game/actors/EnemyCon.h"
#include "game/flow/GameManager.h"
#include "platform/data/Json.h"
#include "support/Fixture.h"

namespace stomp::test {

class StreetLevel {
 public:
  static constexpr float kDt = 0.125f;

  StreetLevel();

  // A car whose forward vector points along `forward` (it travels the other way).
  CarCon* AddCar(Vector3 pos, Vector3 forward);
  EnemyCon* AddEnemy(Vector3 pos, Vector3 forward);
  GameObject* Build(const std::string& json) { return f.BuildOne(json); }

  // The foot lands: it becomes the controller's current foot and the step event is raised,
  // as the giant's walk does after the frame updates.
  void Footfall(Transform* foot);
  void Step(int frames = 1) { f.Step(frames, kDt); }
  Engine& engine() { return f.engine(); }

  Fixture f;
  GameManager* gm = nullptr;
  Transform* giant = nullptr;
  Transform* left = nullptr;
  Transform* right = nullptr;
};

// A reflected field or state of a component, as the dump writes it.
Json FieldOf(const Component& c, const std::string& name);
float FloatOf(const Component& c, const std::string& name);
// Live reaction bubbles in the scene.
int BubbleCount(Engine& engine);

}  // namespace stomp::test
