// Reading and writing contexts of level data: where a value came from (file and JSON
// pointer, for precise errors), the ids of the file's objects, and references resolved
// once every object of the file exists.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/data/Json.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Template.h"

namespace stomp {

class Engine;
class GameObject;
class Content;

// A data error: "file: /json/pointer: what was expected".
// The message is always valid UTF-8 (bytes that are not become U+FFFD).
class DataError : public std::runtime_error {
 public:
  explicit DataError(const std::string& what);
};

std::string JsonKindName(const Json& j);  // "a number", "a string", ...
std::string Describe(const Json& j);      // short rendering of a value for messages

class ReadContext : public AssetLoad {
 public:
  ReadContext() = default;
  ReadContext(const ReadContext&) = default;
  ReadContext& operator=(const ReadContext&) = default;
  virtual ~ReadContext() = default;

  std::string file;
  Engine* engine = nullptr;
  Content* content = nullptr;
  std::map<std::string, GameObject*> ids;     // the file's object ids
  std::vector<std::function<void()>> fixups;  // run after every object exists
  // Clones of live objects share the very assets and templates of the original.
  std::map<long long, std::shared_ptr<Asset>>* liveAssets = nullptr;
  std::map<long long, std::shared_ptr<const Template>>* liveTemplates = nullptr;
  // Templates named by the objects read are compiled for `engine` as they load (objects
  // made to be kept; a check of the data only reads them).
  bool compile = false;

  [[noreturn]] void Fail(const std::string& pointer, const std::string& what) const;
  bool HasDataFolder() const override { return content != nullptr; }
  std::string ResolvePath(const std::string& rel, const std::string& pointer) const override;
  // "expected X, got Y"
  [[noreturn]] void Expected(const std::string& pointer, const std::string& expected, const Json& got) const;
  void Defer(std::function<void()> fn) { fixups.push_back(std::move(fn)); }
  void RunFixups();

 protected:
  void Raise(const std::string& pointer, const std::string& what) const override { Fail(pointer, what); }
};

enum class WriteMode { Dump, Clone };

class WriteContext {
 public:
  WriteMode mode = WriteMode::Dump;
  // Clone mode: objects inside the copied hierarchy, by their local ids.
  std::map<const GameObject*, std::string> inside;
  std::map<long long, std::shared_ptr<Asset>>* liveAssets = nullptr;
  std::map<long long, std::shared_ptr<const Template>>* liveTemplates = nullptr;
};

}  // namespace stomp
