// GameObject: a named node of the scene with a Transform and components. The engine owns
// it; hold it from outside with Ref<GameObject>.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Value.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace stomp {

class Component;
class Transform;
class Engine;

class GameObject : public Object {
 public:
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  ~GameObject() override;

  Transform* transform() const { return transform_; }
  Engine& engine() const { return *engine_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Runs OnEnable/OnDisable (and Awake on first activation) inside the call.
  void SetActive(bool active);
  bool CompareTag(const std::string& t) const { return tag == t; }
  bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }
  bool pendingDestroy() const { return pendingDestroy_; }

  // Adds a component; on an active object its Awake and OnEnable run inside the call.
  template <class T>
  T* AddComponent();
  Component* AddComponent(std::unique_ptr<Component> c, uint32_t hookMask);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the reflected operation `method` on every component that has it.
  // Returns whether any component had it.
  bool SendMessage(const std::string& method, const Value& arg = {});

 private:
  friend class Engine;
  friend class Transform;
  GameObject() = default;
  void CollectChildren(std::vector<const GameObject*>& out, bool includeInactive) const;

  Engine* engine_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool dontDestroyOnLoad_ = false;
  bool pendingDestroy_ = false;
  bool constructing_ = false;  // being built by the loader: lifecycle calls wait
  size_t index_ = 0;           // slot in the engine's object table
};

}  // namespace stomp

namespace stomp {

template <class T>
T* Component::GetComponent() const {
  return go_->GetComponent<T>();
}

template <class T>
T* GameObject::AddComponent() {
  return static_cast<T*>(AddComponent(std::make_unique<T>(), HookMaskOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<const GameObject*> objs;
  CollectChildren(objs, includeInactive);
  std::vector<T*> out;
  for (const GameObject* o : objs)
    for (const auto& c : o->components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<const GameObject*> objs;
  CollectChildren(objs, includeInactive);
  for (const GameObject* o : objs)
    for (const auto& c : o->components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace stomp
