#include "platform/scene/GameObject.h"

#include "platform/data/Reflect.h"
#include "platform/scene/Engine.h"

namespace stomp {

GameObject::~GameObject() {
  // Components first (the Transform last), so that their handles die before the object's.
  while (components_.size() > 1) components_.pop_back();
  components_.clear();
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (!t->gameObject()->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  bool was = activeInHierarchy();
  activeSelf_ = active;
  engine_->ActivationChanged(this, was);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c, uint32_t hookMask) {
  Component* raw = c.get();
  raw->go_ = this;
  raw->hooks_ = hookMask;
  components_.push_back(std::move(c));
  engine_->ComponentAdded(raw);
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
  // Snapshot: a handler may add components.
  std::vector<Ref<Component>> comps;
  for (const auto& c : components_) comps.emplace_back(c.get());
  for (const auto& r : comps)
    if (Component* c = r.get()) any = CallOperation(*c, method, arg) || any;
  return any;
}

}  // namespace stomp
