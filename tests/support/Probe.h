// A component that records its lifecycle calls, for the engine's own tests.
#pragma once

#include <string>
#include <vector>

#include "platform/core/CallbackList.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/scene/Template.h"

namespace stomp::test {

class Probe : public Component {
 public:
  // Shared journal of every probe: "name:Hook".
  static std::vector<std::string>& Journal();

  std::string label = "p";
  int count = 0;
  float speed = 1.5f;
  Vector3 offset;
  Ref<GameObject> other;
  Ref<Probe> peer;
  Prefab spawn;
  CallbackList onPoke;
  int pokes = 0;      // run-time state
  float lastArg = 0;  // run-time state

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  void Poke() { ++pokes; }
  void PokeWith(float v) { lastArg = v, ++pokes; }
  void Note(const std::string& hook) { Journal().push_back(label + ":" + hook); }

  static void Reflect(TypeBuilder<Probe>& r);
};

// A component with no per-frame hooks.
class Quiet : public Component {
 public:
  int value = 0;
  static void Reflect(TypeBuilder<Quiet>& r);
};

}  // namespace stomp::test
