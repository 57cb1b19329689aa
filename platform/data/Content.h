// Content: the project's level data on disk. Reads data/project.json, builds scenes and
// templates into an engine, loads named resources and assets. Every data error names the
// file, the JSON pointer and what was expected. Paths never leave the data folder.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/Context.h"
#include "platform/data/Include.h"
#include "platform/data/Json.h"
#include "platform/data/ObjectReader.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Template.h"

namespace stomp {

class Blueprint;
class TypeInfo;

// Reads a file that is not JSON (a model file) as an asset: null with `error` set
// ("cannot open", "/pointer: what") when it cannot. Registered by extension (".glb") by the
// module that owns the asset type; paths ending so are then read by it, as assets
// ({"asset": "models/car.glb"}, a part of one: "models/car.glb#Body") and as templates
// ({"template": "models/car.glb"}: Asset::BuildHierarchy).
using FileAssetLoader = std::shared_ptr<Asset> (*)(const std::string& diskPath, const std::string& relPath,
                                                   std::string& error);
void RegisterFileAssetLoader(const std::string& extension, FileAssetLoader load);

// A template file: its JSON as read, and the blueprint it compiles into (when it loads for
// an engine, or at its first instantiation there).
class TemplateFile : public Template {
 public:
  TemplateFile(std::string path, Json json);
  ~TemplateFile() override;
  const std::string& path() const override { return path_; }
  const std::string& rootName() const override { return name_; }
  const Json& json() const { return json_; }
  void SetName(std::string n) { name_ = std::move(n); }
  // Why compiling failed (the reader's message); empty when it has not.
  const std::string& compileError() const { return error_; }

 private:
  friend class Content;
  std::string path_;
  std::string name_;
  Json json_;
  mutable std::unique_ptr<Blueprint> blueprint_;
  mutable std::string error_;
  mutable bool compiling_ = false;
};

struct SceneEntry {
  std::string name;
  std::string path;  // data-relative
};

class Content : public ContentProvider {
 public:
  // `dataDir`: the folder holding project.json. Throws DataError when it is malformed.
  explicit Content(std::string dataDir);
  ~Content() override;
  // Writes the project settings (tags, layers, physics, time) into the engine and makes
  // this content its provider.
  void Attach(Engine& engine);
  const std::string& dataDir() const { return dataDir_; }
  const std::vector<SceneEntry>& scenes() const { return scenes_; }
  // The whole of project.json (modules read their own settings sections from it).
  const Json& project() const { return project_; }

  // ContentProvider
  int SceneCount() const override { return static_cast<int>(scenes_.size()); }
  std::string SceneName(int buildIndex) const override;
  int SceneIndex(const std::string& name) const override;
  bool LoadScene(Engine& engine, int buildIndex) override;
  std::shared_ptr<const Template> LoadResource(const std::string& name) override;
  GameObject* Instantiate(Engine& engine, const Template& t, Transform* parent) override;
  std::string DataFolder() const override { return dataDir_; }
  std::string Setting(const std::string& section, const std::string& key) const override;

  // Throwing forms (the runner and tests report the message).
  void LoadSceneOrThrow(Engine& engine, int buildIndex);
  // `file` and `ptr` name where the path was written, for errors about the path itself.
  std::shared_ptr<const TemplateFile> LoadTemplate(const std::string& relPath, const std::string& file = "",
                                                   const std::string& ptr = "");
  // The template compiled for `engine`: its objects read once (every template and asset they
  // name loaded then) into a blueprint that instantiation copies. A data error is reported
  // once (ReportRuntimeError) and the template is not made afterwards; null then, and while
  // the template is being compiled (a template that names itself).
  const Blueprint* Compile(const TemplateFile& t, Engine& engine);
  // A path to a file of a registered reader (with "#part" after it: a part of it) reads that.
  std::shared_ptr<Asset> LoadAsset(const std::string& relPath, const TypeInfo* expected, const std::string& file = "",
                                   const std::string& ptr = "");
  // A file of a registered reader, read once; a malformed file throws "path: /pointer: what".
  std::shared_ptr<Asset> LoadFileAsset(const std::string& relPath, const std::string& file = "",
                                       const std::string& ptr = "");
  static FileAssetLoader FileLoaderOf(const std::string& relPath);
  // Builds the objects of a scene document {"name", "objects": [...]} (or of one object)
  // and runs their lifecycle; its includes must have been spliced (SpliceIncludes). `file` is the name used in error
  // messages. With `start` false the objects are read in full (references, templates, assets) and then discarded
  // without any lifecycle call: a check of the data.
  std::vector<GameObject*> BuildScene(Engine& engine, const Json& doc, const std::string& file, bool start = true);
  GameObject* BuildObject(Engine& engine, const Json& obj, const std::string& file, Transform* parent,
                          bool start = true);

  // A data-relative path checked to stay inside the data folder; throws DataError naming
  // `file` and `ptr` otherwise. Returns the path on disk.
  std::string Resolve(const std::string& rel, const std::string& file, const std::string& ptr) const;
  // `textBytes` (when given) receives the length of the file's text.
  Json ReadJsonFile(const std::string& rel, const std::string& file, const std::string& ptr,
                    size_t* textBytes = nullptr) const;

  // Data errors met while the game runs (templates made into objects, resources loaded):
  // logged, the object not made, and kept here so the runner can report them.
  const std::vector<std::string>& RuntimeErrors() const { return runtimeErrors_; }
  void ReportRuntimeError(const std::string& message);

  // The reader of this data folder for `purpose`, naming `file` in its errors: scenes,
  // templates, assets and the checker all read through one made here.
  ReadContext Reader(ReadPurpose purpose, const std::string& file, Engine* engine = nullptr);

  // Reads an asset's fields from an object (used for inline assets too).
  void ReadAssetFields(Asset& asset, const TypeInfo& type, const Json& j, ReadContext& ctx, const std::string& ptr);

 private:
  // Loads and compiles every template of the resources folder (once its files are listed,
  // a resource is found without going to the disk).
  void PrepareResources(Engine& engine);
  // Reads a scene document's objects, under construction (or prototypes); `parts`: the files
  // spliced into it, named by its errors.
  std::vector<GameObject*> ReadScene(Engine& engine, const Json& doc, const std::string& file, ReadPurpose purpose,
                                     const Includes* parts = nullptr);

  std::string dataDir_;
  std::filesystem::path root_;  // the data folder with links resolved
  ObjectReader objects_{*this};
  std::vector<std::string> runtimeErrors_;
  Json project_;
  std::vector<SceneEntry> scenes_;
  std::vector<std::string> tags_;
  std::map<std::string, std::shared_ptr<const TemplateFile>> templates_;
  std::map<std::string, std::shared_ptr<Asset>> assets_;
  std::map<int, std::unique_ptr<Blueprint>> compiledScenes_;  // by build index
  Json lastScene_;                                            // the scene document read last
  Includes lastParts_;                                        // where its included parts came from
  int lastSceneIndex_ = -1;                                   // its build index
  std::string resourcesFolder_ = "resources";
  bool resourcesListed_ = false;
  std::map<std::string, std::string> resourceErrors_;  // load errors of listed resources, by path
  Engine* engine_ = nullptr;                           // the engine attached last
};

}  // namespace stomp
