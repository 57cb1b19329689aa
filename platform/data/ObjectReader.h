// ObjectReader: builds scene objects from level data, under construction (no lifecycle
// yet): an object's name, id, tag, layer, activity and placement, its components and their
// fields, its children, and the template instances placed in it (keys beside "template"
// override the template's). Errors name the file and JSON pointer; a template that includes
// itself, directly or through others, and nesting deeper than kMaxObjectDepth are refused.
#pragma once

#include <string>
#include <vector>

#include "platform/data/Context.h"
#include "platform/data/Json.h"

namespace stomp {

class Content;
class Engine;
class GameObject;
class Transform;

// Objects nested inside objects (children, template instances) at most this deep.
inline constexpr int kMaxObjectDepth = 256;

class ObjectReader {
 public:
  explicit ObjectReader(Content& content) : content_(content) {}
  ObjectReader(const ObjectReader&) = delete;
  ObjectReader& operator=(const ObjectReader&) = delete;

  // Reads the object `j` (at `ptr` of ctx.file) and its subtree under `parent`. On a data
  // error, throws DataError with nothing left in the engine.
  GameObject* Read(Engine& engine, const Json& j, ReadContext& ctx, const std::string& ptr, Transform* parent);

  // A template compiles apart from whatever is being read when it is named: its own chain
  // of included templates and its own nesting depth, for the scope's life.
  class ApartScope {
   public:
    ApartScope(ObjectReader& reader, const std::string& path);
    ~ApartScope();
    ApartScope(const ApartScope&) = delete;
    ApartScope& operator=(const ApartScope&) = delete;

   private:
    ObjectReader& reader_;
    std::vector<std::string> saved_;
    int savedDepth_;
  };

 private:
  void ReadComponent(GameObject& g, const Json& j, ReadContext& ctx, const std::string& ptr);

  Content& content_;
  std::vector<std::string> building_;  // templates being built, outermost first
  int depth_ = 0;
};

}  // namespace stomp
