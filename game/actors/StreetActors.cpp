/*
 * Appends actors as they wake and sweeps out dead references only when the list is read.
 */
#include "game/actors/StreetActors.h"

#include "game/actors/Things.h"

namespace stomp {

void StreetActors::Enrol(Things* t) { actors_.emplace_back(t); }

const std::vector<Ref<Things>>& StreetActors::live() {
  std::erase_if(actors_, [](const Ref<Things>& r) { return !r; });
  return actors_;
}

}  // namespace stomp
