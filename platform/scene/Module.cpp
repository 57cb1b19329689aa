/*
 * Keeps modules in a table by id for lookup and in a sorted list for the frame walks, which
 * additions join at once or after the outermost walk.
 */
#include "platform/scene/Module.h"

#include <algorithm>
#include <atomic>

namespace stomp {

namespace {
void SortByOrder(std::vector<EngineModule*>& order) {
  std::stable_sort(order.begin(), order.end(),
                   [](EngineModule* a, EngineModule* b) { return a->order() < b->order(); });
}
}  // namespace

size_t ModuleSet::NextId() {
  static std::atomic<size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

EngineModule& ModuleSet::Add(size_t id, std::unique_ptr<EngineModule> m) {
  EngineModule& ref = *m;
  // Ids are process-wide, so slots of kinds not made here stay null.
  if (id >= modules_.size()) modules_.resize(id + 1);
  modules_[id] = std::move(m);
  creation_.push_back(id);
  // Sorting order -1 into 0, 5 while ForEach is at index 0 would run 0 twice and skip 5.
  if (walks_ > 0) {
    toAdd_.push_back(&ref);  // joins the order once the walk is over
    return ref;
  }
  order_.push_back(&ref);
  SortByOrder(order_);
  return ref;
}

void ModuleSet::JoinAdded() {
  for (EngineModule* m : toAdd_) order_.push_back(m);
  toAdd_.clear();
  SortByOrder(order_);
}

void ModuleSet::Clear() {
  for (auto it = creation_.rbegin(); it != creation_.rend(); ++it) modules_[*it].reset();
  modules_.clear();
  order_.clear();
  toAdd_.clear();
  creation_.clear();
}

}  // namespace stomp
