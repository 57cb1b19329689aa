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

#include "platform/data/Include.h"
#include "platform/data/Json.h"
#include "platform/scene/Asset.h"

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

// What a read of level data is for. Every reader of a data folder is made by
// Content::Reader from one of these, so the game and the checker read alike.
enum class ReadPurpose {
  SceneLoad,        // a scene's objects, to be kept: templates they name compile as they load
  TemplateCompile,  // a template's objects, made once as prototypes: the same
  Check,            // objects read in full and thrown away (stomp --check)
  Asset,            // an asset file's fields
};

class ReadContext : public AssetLoad {
 public:
  ReadContext() = default;
  ReadContext(const ReadContext&) = default;
  ReadContext& operator=(const ReadContext&) = default;
  virtual ~ReadContext() = default;

  std::string file;
  Engine* engine = nullptr;
  Content* content = nullptr;  // null: a plain document (project settings, input scripts)
  ReadPurpose purpose = ReadPurpose::Check;
  std::map<std::string, GameObject*> ids;     // the file's object ids
  std::vector<std::function<void()>> fixups;  // run after every object exists
  // The parts spliced into the scene read (null: none), so that errors name the file written.
  const Includes* includes = nullptr;

  // Templates named by the objects read are compiled for `engine` as they load (objects
  // made to be kept; a check of the data only reads them).
  bool CompilesTemplates() const {
    return engine && (purpose == ReadPurpose::SceneLoad || purpose == ReadPurpose::TemplateCompile);
  }
  [[noreturn]] void Fail(const std::string& pointer, const std::string& what) const;
  // Where the value at `pointer` of the document read was written (a part's file inside a scene).
  Written Where(const std::string& pointer) const;
  bool HasDataFolder() const override { return content != nullptr; }
  std::string ResolvePath(const std::string& rel, const std::string& pointer) const override;
  // "expected X, got Y"
  [[noreturn]] void Expected(const std::string& pointer, const std::string& expected, const Json& got) const;
  void Defer(std::function<void()> fn) { fixups.push_back(std::move(fn)); }
  void RunFixups();

 protected:
  void Raise(const std::string& pointer, const std::string& what) const override { Fail(pointer, what); }
};

// The writer writes the dump's form: references as the object's id and path, assets by
// path or in full, code-made callbacks marked as such.
class WriteContext {};

}  // namespace stomp
