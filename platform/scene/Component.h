// Component: behaviour attached to a GameObject. The engine calls the hooks below at fixed
// moments of the frame (see Engine.h for the order). Override only what you need, and make
// the overrides public: the engine calls a per-frame hook only on types that override it.
//
//   Awake       once, when the object is created, loaded or first activated; fields are set.
//   OnEnable    each time the component becomes enabled and its object active.
//   Start       once, before the component's first frame update (the next frame's start).
//   FixedUpdate each physics step, before the step.
//   Update      each frame, after the physics steps of the frame.
//   LateUpdate  each frame, after the animation update.
//   OnDisable   on disable, deactivation and destruction.
//   OnDestroy   once, when the component or its object is removed (end of frame, or at
//               once through Engine::DestroyImmediate).
//   OnTrigger*/OnCollision*  contacts of each physics step, after the step.
//   OnBecameVisible/Invisible  visibility changes against the enabled cameras.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Value.h"
#include "platform/scene/Routine.h"

namespace stomp {

class GameObject;
class Transform;
class Collider;
struct Collision;

namespace Hook {
enum : uint32_t {
  Update = 1u << 0,
  LateUpdate = 1u << 1,
  FixedUpdate = 1u << 2,
  Contact = 1u << 3,  // any of the OnTrigger* / OnCollision* hooks
};
}

// A small number per concrete component type, given out on first use (0: not known).
uint32_t NextComponentTypeId();
template <class T>
uint32_t ComponentTypeId() {
  static const uint32_t id = NextComponentTypeId();
  return id;
}

class Component : public Object {
 public:
  ~Component() override;

  // Components of one size come from one pool, so that those of a type sit together in
  // memory and a frame's walk over them stays in cache (plain heap under the sanitizers).
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;

  GameObject* gameObject() const { return go_; }
  Transform* transform() const;
  const std::string& name() const;
  bool CompareTag(const std::string& tag) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // The Hook bits of the hooks this component's type overrides.
  uint32_t hookMask() const { return hooks_; }
  bool isActiveAndEnabled() const { return enabled_ && *active_; }

  template <class T>
  T* GetComponent() const;

  // Timed routines. Starting one runs it at once up to its first wait. They end when the
  // component is disabled or its object deactivated or destroyed.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

  // Delayed calls of a reflected operation of this component, in game time.
  void Invoke(const std::string& method, float delaySeconds);
  void CancelInvoke(const std::string& method);
  void CancelInvoke();
  bool IsInvoking(const std::string& method) const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider*) {}
  virtual void OnTriggerStay(Collider*) {}
  virtual void OnTriggerExit(Collider*) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}

 private:
  friend class GameObject;
  friend class Engine;
  template <class T>
  friend struct ComponentCast;
  GameObject* go_ = nullptr;
  // The object's active-in-hierarchy flag, read in place (a check without a call); a
  // component on no object is never active.
  const bool* active_ = &kNoObject;
  static constexpr bool kNoObject = false;
  uint32_t hooks_ = 0;
  uint32_t typeId_ = 0;  // ComponentTypeId of the concrete type; 0 when added untyped
  uint32_t serial_ = 0;  // order of adding on its object
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool startQueued_ = false;
  bool destroyed_ = false;  // OnDestroy ran
  bool pendingDestroy_ = false;
};

// Which per-frame hooks a type overrides (a hook not overridden is never called).
template <class T>
constexpr uint32_t HookMaskOf() {
  uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= Hook::Update;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= Hook::LateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= Hook::FixedUpdate;
  using Trigger = void (Component::*)(Collider*);
  using Contact = void (Component::*)(const Collision&);
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), Trigger> ||
                !std::is_same_v<decltype(&T::OnTriggerStay), Trigger> ||
                !std::is_same_v<decltype(&T::OnTriggerExit), Trigger> ||
                !std::is_same_v<decltype(&T::OnCollisionEnter), Contact> ||
                !std::is_same_v<decltype(&T::OnCollisionStay), Contact> ||
                !std::is_same_v<decltype(&T::OnCollisionExit), Contact>)
    m |= Hook::Contact;
  return m;
}

}  // namespace stomp
