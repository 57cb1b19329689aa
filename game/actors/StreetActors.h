// StreetActors: the engine's kept list of the street's actors (every car and person that has
// woken), so that whoever looks at all of them each frame (the runner's bot) need not walk
// every object of the scene. Entries of destroyed actors drop out when the list is read.
#pragma once

#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/Module.h"

namespace stomp {

class Things;

class StreetActors : public EngineModule {
 public:
  explicit StreetActors(Engine& e) : EngineModule(e) {}
  void Enrol(Things* t);
  // The live actors in the order they woke, active or not.
  const std::vector<Ref<Things>>& live();

 private:
  std::vector<Ref<Things>> actors_;
};

}  // namespace stomp
