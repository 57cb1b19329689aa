// Blueprint: a hierarchy ready to be built again and again with no parsing, no name lookups
// and no disk access. A template compiles once, when it loads, into prototype objects (built
// by the usual reader, so every data error is the reader's, and every asset and template it
// names is loaded then; they never wake and stay outside the scene) and a flat list of their
// nodes: each object with its parent's index, each component with its resolved type.
// Building copies the objects' placement and the components' fields through the type
// registry, and points references between the hierarchy's own objects at the new copies.
// A live object is cloned through the same flat list, made on the spot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/scene/Copy.h"

namespace stomp {

class Component;
class Engine;
class GameObject;
class Transform;
class TypeInfo;
struct FieldInfo;

class Blueprint {
 public:
  // Takes over `prototypeRoots` (made in `engine` under a PrototypeScope): one for a
  // template, each root object of a scene for a scene.
  Blueprint(Engine& engine, const std::vector<GameObject*>& prototypeRoots);
  // A flat view of a live hierarchy, for one clone; the hierarchy stays the caller's.
  explicit Blueprint(const GameObject& liveRoot);
  ~Blueprint();
  Blueprint(const Blueprint&) = delete;
  Blueprint& operator=(const Blueprint&) = delete;

  // Still usable in `engine` (its prototypes alive there).
  bool ValidFor(const Engine& engine) const;
  size_t objectCount() const { return nodes_.size(); }

  // Builds a copy under `parent`, under construction (the caller finishes it); the (first)
  // root is named `rootName` when given. `roots`, when given, receives every root made.
  GameObject* Build(Engine& engine, Transform* parent, const std::string* rootName = nullptr,
                    std::vector<GameObject*>* roots = nullptr) const;

 private:
  struct Node {
    const GameObject* source;
    int32_t parent;  // index into nodes_, -1 for the root
    uint32_t slot;   // the object's slot in the made list; its Transform's is slot + 1
    uint32_t firstPart, endPart;
  };
  struct Part {
    const Component* source;
    const TypeInfo* type;
    const std::vector<const FieldInfo*>* fields;  // the type's CopiedFields
    uint32_t slot;
  };
  void Flatten(const std::vector<const GameObject*>& roots);
  void AddNode(const GameObject& g, int32_t parent);

  std::vector<Node> nodes_;
  std::vector<Part> parts_;
  std::vector<CopyContext::IndexEntry> index_;  // source object -> slot (CopyContext::MakeIndex)
  uint32_t slots_ = 0;
  mutable std::vector<Object*> made_;  // kept between builds: no allocation once warm
  const Engine* engine_ = nullptr;
  std::vector<Ref<GameObject>> prototypes_;  // owned prototype roots (compiled data only)
  bool live_ = false;                        // a view of live objects
};

}  // namespace stomp
