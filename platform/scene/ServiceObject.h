// ServiceInstance: the accessor behind every service object's static Instance(). The
// service lives on a clone of a named resource, made on first use in each engine and kept
// across scene loads; when that object is destroyed the next access makes a new one. The
// engine keeps the record; the caller's `instance` is a cache of it for the current engine.
// The type names the resource in its Reflect (ServiceResource), so that the project
// checker asks it of the project.
//
//   HapticManager* HapticManager::Instance() {
//     return ServiceInstance(instance, kResource);  // "SYS Haptic Manager"
//   }
#pragma once

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace stomp {

// The name is a plain string so that the common path (the service exists) allocates
// nothing. Null (and a logged error) when there is no engine, the resource is missing, cannot be
// cloned, or lacks the component; the caller's call then does nothing.
template <class T>
T* ServiceInstance(Ref<T>& instance, const char* resourceName) {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return nullptr;
  if (T* cached = instance.get(); cached && &cached->gameObject()->engine() == engine) return cached;
  if (T* kept = dynamic_cast<T*>(engine->ServiceRecord(resourceName).get())) {
    instance = kept;
    return kept;
  }
  std::shared_ptr<const Template> tmpl = engine->LoadResource(resourceName);
  GameObject* clone = tmpl ? engine->Instantiate(*tmpl) : nullptr;
  if (!clone) {
    Log::Error("Service: cannot make \"" + std::string(resourceName) + "\" (missing or malformed resource)");
    return nullptr;
  }
  T* service = clone->GetComponent<T>();
  if (!service) {
    Log::Error("Service: resource \"" + std::string(resourceName) + "\" lacks its service component");
    engine->Destroy(clone);
    return nullptr;
  }
  instance = service;
  engine->ServiceRecord(resourceName) = Ref<Object>(service);  // looked up again: making it may add records
  engine->DontDestroyOnLoad(clone);
  return service;
}

}  // namespace stomp
