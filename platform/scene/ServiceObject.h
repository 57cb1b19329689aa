// ServiceInstance: the accessor behind every service object's static Instance(). The
// service lives on a clone of a named resource, made on first use and kept across scene
// loads; when that object is destroyed the next access makes a new one.
//
//   HapticManager* HapticManager::Instance() {
//     return ServiceInstance(instance, "SYS Haptic Manager");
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
  if (instance) return instance.get();
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return nullptr;
  TemplateRef tmpl = engine->LoadResource(resourceName);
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
  engine->DontDestroyOnLoad(clone);
  return service;
}

}  // namespace stomp
