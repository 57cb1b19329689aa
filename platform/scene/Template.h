// Templates and what the engine needs from level data, provided by the data module: scenes
// by build index, named resources, templates made into objects, the data folder and the
// project's settings.
//
// One name per idea: a Template is a stored object description (the data module's is a
// TemplateFile); it compiles into a Blueprint that building copies; a Prefab is what a field
// names to be cloned, a template or a live object of the scene.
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

class ContentProvider {
 public:
  virtual ~ContentProvider() = default;
  virtual int SceneCount() const = 0;
  virtual std::string SceneName(int buildIndex) const = 0;
  virtual int SceneIndex(const std::string& name) const = 0;  // -1 when unknown
  // Builds the scene's objects into the engine; false (and a logged error) on bad data.
  virtual bool LoadScene(Engine& engine, int buildIndex) = 0;
  // Named resource ("SYS Audio Manager"); empty when absent (logged).
  virtual std::shared_ptr<const Template> LoadResource(const std::string& name) = 0;
  // Builds a copy of the template (fields set, references resolved) but does not run its
  // lifecycle.
  virtual GameObject* Instantiate(Engine& engine, const Template& t, Transform* parent) = 0;
  // The folder the data comes from; "" when it comes from none.
  virtual std::string DataFolder() const { return ""; }
  // The string `key` of the project's settings section `section`; "" when there is none.
  virtual std::string Setting(const std::string& section, const std::string& key) const {
    (void)section, (void)key;
    return "";
  }
};

// What can be cloned: a template or a live object of the scene.
struct Prefab {
  std::shared_ptr<const Template> tmpl;
  Ref<GameObject> live;
  explicit operator bool() const;
};

}  // namespace stomp
