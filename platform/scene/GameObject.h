// GameObject: a named node of the scene with a Transform and components. The engine owns
// it; hold it from outside with Ref<GameObject>.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Value.h"
#include "platform/scene/Component.h"
#include "platform/scene/Pool.h"
#include "platform/scene/Transform.h"

namespace stomp {

class Component;
class Transform;
class Engine;

class GameObject : public Object {
 public:
  // Kept in a pool with their lists of components: making and destroying objects in play
  // takes nothing from the general heap once warm.
  using ComponentList = std::vector<std::unique_ptr<Component>, ScenePoolAllocator<std::unique_ptr<Component>>>;
  static void* operator new(std::size_t size) { return g_scenePool.Allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { g_scenePool.Free(p, size); }

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  ~GameObject() override;

  Transform* transform() const { return transform_; }
  Engine& engine() const { return *engine_; }

  bool activeSelf() const { return activeSelf_; }
  // Kept up to date by SetActive and reparenting, so reading it does not walk the parents.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Runs OnEnable/OnDisable (and Awake on first activation) inside the call.
  void SetActive(bool active);
  bool CompareTag(const std::string& t) const { return tag == t; }
  bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }
  bool pendingDestroy() const { return pendingDestroy_; }

  // Adds a component; on an active object its Awake and OnEnable run inside the call.
  template <class T>
  T* AddComponent();
  Component* AddComponent(std::unique_ptr<Component> c, uint32_t hookMask);
  // The same with the concrete type's ComponentTypeId (makes lookups of it faster).
  Component* AddComponent(std::unique_ptr<Component> c, uint32_t hookMask, uint32_t typeId);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // The same, added to the end of `out`: a caller that keeps its vector allocates nothing.
  template <class T>
  void AppendComponents(std::vector<T*>& out) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // The same, added to the end of `out` (object by object, this one first, then down the
  // children in order): a caller that keeps its vector allocates nothing.
  template <class T>
  void AppendComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const ComponentList& components() const { return components_; }
  // Calls fn(Component&) on each component as the list stood when the walk began, without
  // copying it: components added meanwhile are not visited, removed ones are skipped.
  template <class F>
  void ForEachComponent(F&& fn);

  // Calls the reflected operation `method` on every component that has it.
  // Returns whether any component had it.
  bool SendMessage(const std::string& method, const Value& arg = {});

 private:
  friend class Engine;
  friend class Transform;
  GameObject() = default;
  void CollectChildren(std::vector<const GameObject*>& out, bool includeInactive) const;
  // Works the kept state out again from the parent's (after a change to this object's own
  // state or to its parent), and on down the subtree as far as it changes.
  void RefreshActiveInHierarchy();

  Engine* engine_ = nullptr;
  Transform* transform_ = nullptr;
  ComponentList components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;  // activeSelf_ here and on every parent
  bool dontDestroyOnLoad_ = false;
  bool pendingDestroy_ = false;
  bool constructing_ = false;  // being built by the loader: lifecycle calls wait
  bool prototype_ = false;     // a compiled template's: in the engine's prototype table
  size_t index_ = 0;           // slot in the engine's object table
  uint32_t nextSerial_ = 0;    // serial of the next component added
};

// T* from a component, without a dynamic_cast once its concrete type has been seen: the
// offset of the T part (or "not a T") is kept per concrete type.
template <class T>
struct ComponentCast {
  static constexpr int32_t kUnknown = INT32_MIN, kNotA = INT32_MIN + 1;
  static T* From(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
      return c;
    } else {
      uint32_t id = c->typeId_;
      if (id == 0) return dynamic_cast<T*>(c);
      if constexpr (std::is_base_of_v<Component, T>)
        if (id == ComponentTypeId<T>()) return static_cast<T*>(c);
      int32_t off = id < kTableSize ? Decode(Table()[id].load(std::memory_order_relaxed)) : kUnknown;
      if (off == kUnknown) off = Learn(c, id);
      if (off == kNotA) return nullptr;
      return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + off);
    }
  }

 private:
  friend class GameObject;
  // By concrete type number: 0 not learnt yet, else the offset (or kNotA) as Encode makes
  // it. Every thread reads and learns the same answers, so relaxed order is enough.
  static constexpr uint32_t kTableSize = 512;  // types past it are cast each time
  static constexpr int64_t Encode(int32_t off) { return (static_cast<int64_t>(off) << 1) | 1; }
  static constexpr int32_t Decode(int64_t v) { return v ? static_cast<int32_t>(v >> 1) : kUnknown; }
  static std::atomic<int64_t>* Table() {
    static std::atomic<int64_t> t[kTableSize] = {};
    return t;
  }
  static int32_t Learn(Component* c, uint32_t id) {
    T* t = dynamic_cast<T*>(c);
    int32_t off = t ? static_cast<int32_t>(reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c)) : kNotA;
    if (id < kTableSize) Table()[id].store(Encode(off), std::memory_order_relaxed);
    return off;
  }
};

}  // namespace stomp

namespace stomp {

template <class T>
T* Component::GetComponent() const {
  return go_->GetComponent<T>();
}

template <class T>
T* GameObject::AddComponent() {
  return static_cast<T*>(AddComponent(std::make_unique<T>(), HookMaskOf<T>(), ComponentTypeId<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = ComponentCast<T>::From(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  AppendComponents(out);
  return out;
}

template <class T>
void GameObject::AppendComponents(std::vector<T*>& out) const {
  for (const auto& c : components_)
    if (auto* t = ComponentCast<T>::From(c.get())) out.push_back(t);
}

template <class F>
void GameObject::ForEachComponent(F&& fn) {
  const uint32_t limit = nextSerial_;
  size_t i = 0;
  while (i < components_.size()) {
    Component* c = components_[i].get();
    const uint32_t serial = c->serial_;
    if (serial >= limit) break;
    fn(*c);
    if (i < components_.size() && components_[i].get() == c) {
      ++i;
      continue;
    }
    // The list changed under the call: go on after the one just visited (serials rise
    // along the list).
    i = 0;
    while (i < components_.size() && components_[i]->serial_ <= serial) ++i;
  }
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  AppendComponentsInChildren(out, includeInactive);
  return out;
}

// Both walks visit the objects CollectChildren lists, in its order, without listing them.
template <class T>
void GameObject::AppendComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return;
  AppendComponents(out);
  for (const Transform* c : transform_->children()) {
    const GameObject* g = c->gameObject();
    if (includeInactive || g->activeSelf_) g->AppendComponentsInChildren(out, includeInactive);
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const Transform* c : transform_->children()) {
    const GameObject* g = c->gameObject();
    if (includeInactive || g->activeSelf_)
      if (T* t = g->template GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace stomp
