#include "platform/scene/GameObject.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"

namespace stomp {

GameObject::~GameObject() {
  // Components first (the Transform last), so that their handles die before the object's.
  while (components_.size() > 1) components_.pop_back();
  components_.clear();
}

void GameObject::RefreshActiveInHierarchy() {
  const Transform* parent = transform_ ? transform_->parent() : nullptr;
  const bool now = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
  if (now == activeInHierarchy_) return;  // the children's states follow from this one: unchanged
  activeInHierarchy_ = now;
  if (transform_)
    for (const Transform* c : transform_->children()) c->gameObject()->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  bool was = activeInHierarchy();
  activeSelf_ = active;
  RefreshActiveInHierarchy();
  engine_->ActivationChanged(this, was);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c, uint32_t hookMask) {
  // The concrete type's number, looked up by its type_info (once per add, not per lookup):
  // in the thread's own copy, filled from the process's list under its lock.
  static std::mutex lock;
  static std::unordered_map<std::type_index, uint32_t> ids;
  thread_local std::unordered_map<std::type_index, uint32_t> known;
  const Component& comp = *c;
  const std::type_index type(typeid(comp));
  auto it = known.find(type);
  if (it == known.end()) {
    std::lock_guard hold(lock);
    auto [at, added] = ids.try_emplace(type, 0);
    if (added) at->second = NextComponentTypeId();
    it = known.emplace(type, at->second).first;
  }
  return AddComponent(std::move(c), hookMask, it->second);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c, uint32_t hookMask, uint32_t typeId) {
  Component* raw = c.get();
  raw->go_ = this;
  raw->active_ = &activeInHierarchy_;
  raw->hooks_ = hookMask;
  raw->typeId_ = typeId;
  raw->serial_ = nextSerial_++;
  components_.push_back(std::move(c));
  if (!constructing_) engine_->ComponentAdded(raw);
  return raw;
}

void GameObject::CollectChildren(std::vector<const GameObject*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return;
  out.push_back(this);
  for (const Transform* c : transform_->children()) {
    const GameObject* g = c->gameObject();
    if (includeInactive || g->activeSelf_) g->CollectChildren(out, includeInactive);
  }
}

bool GameObject::SendMessage(const std::string& method, const Value& arg) {
  bool any = false;
  // A handler may add components (not called) or remove them (skipped).
  ForEachComponent([&](Component& c) { any = CallOperation(c, method, arg) || any; });
  return any;
}

}  // namespace stomp
