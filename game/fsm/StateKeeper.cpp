#include "game/fsm/StateKeeper.h"

#include <algorithm>

#include "platform/scene/Engine.h"

namespace stomp {

void StateKeeper::Keep(std::shared_ptr<FSMState> state) {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine || !state) return;
  engine->GetModule<StateKeeper>().kept_.push_back(std::move(state));
}

void StateKeeper::Release(const FSMState* state) {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return;
  auto* keeper = engine->FindModule<StateKeeper>();
  if (!keeper) return;
  auto& kept = keeper->kept_;
  auto it = std::find_if(kept.begin(), kept.end(), [state](const auto& s) { return s.get() == state; });
  if (it == kept.end()) return;
  // Parked, not freed: the caller is usually the state itself, still running.
  keeper->released_.push_back(std::move(*it));
  kept.erase(it);
}

void StateKeeper::SceneUnloaded() {
  // Moved out first: a state's destructor may call Release while the vectors are cleared.
  auto kept = std::move(kept_);
  auto released = std::move(released_);
}

}  // namespace stomp
