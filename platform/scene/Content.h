// What the engine needs from level data, provided by the data module: scenes by build
// index, named resources, and cloning of templates and live objects.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace stomp {

class Engine;
class GameObject;
class Transform;

// A stored object description that can be cloned into the scene.
class Template : public Object {
 public:
  virtual const std::string& path() const = 0;
  virtual const std::string& rootName() const = 0;
};
using TemplateRef = std::shared_ptr<const Template>;

class ContentProvider {
 public:
  virtual ~ContentProvider() = default;
  virtual int SceneCount() const = 0;
  virtual std::string SceneName(int buildIndex) const = 0;
  virtual int SceneIndex(const std::string& name) const = 0;  // -1 when unknown
  // Builds the scene's objects into the engine; false (and a logged error) on bad data.
  virtual bool LoadScene(Engine& engine, int buildIndex) = 0;
  // Named resource ("SYS Audio Manager"); empty when absent (logged).
  virtual TemplateRef LoadResource(const std::string& name) = 0;
  // Builds a clone (fields set, references resolved) but does not run its lifecycle.
  virtual GameObject* Instantiate(Engine& engine, const Template& t, Transform* parent) = 0;
  virtual GameObject* Clone(Engine& engine, const GameObject& live, Transform* parent) = 0;
};

// What can be cloned: a template or a live object of the scene.
struct Prefab {
  TemplateRef tmpl;
  Ref<GameObject> live;
  explicit operator bool() const;
};

}  // namespace stomp
