/*
 * Turns the data folder into engine objects. The constructor reads project.json, Attach copies its
 * settings into an engine, and a scene load reads the document, builds its objects as prototypes,
 * compiles them into a Blueprint and copies that into live objects. Templates and assets are kept
 * in maps by their data-relative path, so a file is parsed once and shared; compiled blueprints
 * are checked against the engine and rebuilt when it differs. Files are opened through Resolve,
 * which needs root_ set first. Loading functions throw DataError; LoadScene, LoadResource and
 * Instantiate turn it into a log entry and a false or null result.
 */
#include "platform/data/Content.h"
#include "platform/data/Codec.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/Include.h"
#include "platform/data/JsonRead.h"
#include "platform/scene/Blueprint.h"
#include "platform/scene/Reflect.h"

namespace stomp {

namespace fs = std::filesystem;

// [SECTION] paths and files

namespace {
// A check of the text alone, without touching the disk. Backslashes and colons are refused on
// every platform, which rules out Windows separators and drive letters.
bool SafeRelative(const std::string& rel) {
  if (rel.empty() || rel[0] == '/' || rel.find('\\') != std::string::npos || rel.find(':') != std::string::npos)
    return false;
  // The cast matters where char is signed: bytes of UTF-8 names above 0x7F would otherwise be
  // negative and count as control characters.
  for (char c : rel)
    if (static_cast<unsigned char>(c) < 0x20) return false;  // NUL would cut the path short
  std::stringstream ss(rel);
  std::string part;
  while (std::getline(ss, part, '/'))
    if (part.empty() || part == "." || part == "..") return false;
  // getline gives no last empty part for a trailing slash: "a/b/" splits into "a" and "b" and
  // passes the loop, while "a//b" is already caught there. Hence the separate test.
  return rel.back() != '/';
}

// Files written by a tool say so at their top: {"generated": "tools/levelgen", ...}. The
// entry documents where the file comes from and is not part of the data; it is checked
// to be a string and removed. Objects accept it anywhere (a template's text pasted into a
// scene keeps it).
void DropGeneratedMark(Json& j, const std::string& file) {
  // A document that is a bare array has no place for the mark and is left as it is.
  if (!j.is_object() || !j.contains("generated")) return;
  if (!j["generated"].is_string())
    throw DataError(file + ": /generated: expected the name of the tool that wrote the file, got " +
                    Describe(j["generated"]));
  j.erase("generated");
}

// The empty pointer means the whole document and is printed as "/", so At("a.json", "") gives
// "a.json: /".
std::string At(const std::string& file, const std::string& ptr) { return file + ": " + (ptr.empty() ? "/" : ptr); }

}  // namespace

// Checks a path twice: first as text (SafeRelative), then where it really leads on disk once links
// are followed. `file` and `ptr` only serve the error messages.
std::string Content::Resolve(const std::string& rel, const std::string& file, const std::string& ptr) const {
  // SafeRelative refuses these characters too; testing them first gives them a message of their
  // own.
  for (char c : rel)
    if (static_cast<unsigned char>(c) < 0x20)
      throw DataError(At(file, ptr) + ": path \"" + rel + "\" holds a control character (such as NUL)");
  if (!SafeRelative(rel))
    throw DataError(At(file, ptr) + ": path \"" + rel +
                    "\" must be relative to the data folder, without '..' or empty parts");
  fs::path full = fs::path(dataDir_) / rel;
  // Links are followed before the check: the file itself must lie inside the data folder.
  std::error_code ec;
  // A file that exists has its canonical path (what weakly_canonical would look up first);
  // only a path that leads nowhere needs the longer walk.
  fs::path real = fs::canonical(full, ec);
  // weakly_canonical accepts missing parts, so a path to a file that does not exist passes here
  // and fails later, when it is opened.
  if (ec) real = fs::weakly_canonical(full, ec);
  if (ec) throw DataError(At(file, ptr) + ": path \"" + rel + "\" cannot be resolved (" + ec.message() + ")");
  // With root_ "/d/data", a real path "/d/other/x.json" becomes "../other/x.json" and is refused
  // by its first part. The result is empty when no relative path exists, for example between two
  // drives.
  fs::path inside = real.lexically_relative(root_);
  if (inside.empty() || *inside.begin() == "..")
    throw DataError(At(file, ptr) + ": path \"" + rel + "\" leads outside the data folder through a link");
  // Callers get the path as joined, not the link-free form that was compared.
  return full.string();
}

// Two names take part in errors: a path that cannot be resolved or read is blamed on the place
// that wrote it (`file`, `ptr`), while a syntax error is blamed on `rel`, the file holding the bad
// text.
Json Content::ReadJsonFile(const std::string& rel, const std::string& file, const std::string& ptr,
                           size_t* textBytes) const {
  std::string path = Resolve(rel, file, ptr);
  std::string text, error;
  if (!ReadWholeFile(path, kMaxJsonFileBytes, text, error)) {
    if (error == "cannot open") throw DataError(At(file, ptr) + ": cannot open \"" + rel + "\"");
    throw DataError(At(file, ptr) + ": \"" + rel + "\" " + error);
  }
  // Set before parsing, so the size is known even when the parser throws.
  if (textBytes) *textBytes = text.size();
  return ParseJsonText(text, rel);
}

// [SECTION] project

Content::Content(std::string dataDir) : dataDir_(std::move(dataDir)) {
  std::error_code ec;
  // Must come before the first ReadJsonFile, since Resolve compares against root_. An empty folder
  // name stands for the current directory.
  root_ = fs::weakly_canonical(fs::path(dataDir_.empty() ? "." : dataDir_), ec);
  if (ec) root_ = fs::absolute(fs::path(dataDir_)).lexically_normal();
  const std::string file = "project.json";
  project_ = ReadJsonFile(file, "project.json", "");
  ReadContext ctx;
  ctx.file = file;
  // The checks here count on ctx.Expected not returning: the lines after it use the value as if it
  // had the right shape.
  if (!project_.is_object()) ctx.Expected("", "an object", project_);
  // A missing "scenes" becomes an empty array and so fails with the same message as an empty one.
  const Json& scenes = project_.value("scenes", Json::array());
  if (!scenes.is_array() || scenes.empty()) ctx.Expected("/scenes", "a non-empty array of scenes", scenes);
  for (size_t i = 0; i < scenes.size(); ++i) {
    const Json& s = scenes[i];
    std::string p = "/scenes/" + std::to_string(i);
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("path") ||
        !s["path"].is_string())
      ctx.Expected(p, "{\"name\": \"...\", \"path\": \"scenes/...json\"}", s);
    // Called only for its exception. A bad path is reported at startup, but the scene file is not
    // opened until it is loaded, so a missing one goes unnoticed here.
    Resolve(s["path"].get<std::string>(), file, p + "/path");
    scenes_.push_back({s["name"].get<std::string>(), s["path"].get<std::string>()});
  }
  if (project_.contains("tags")) Codec<std::vector<std::string>>::Read(tags_, project_["tags"], ctx, "/tags");
  if (project_.contains("resources")) {
    Codec<std::string>::Read(resourcesFolder_, project_["resources"], ctx, "/resources");
    Resolve(resourcesFolder_, file, "/resources");
  }
}

// Writes only what the project states, leaving the engine's defaults elsewhere; layer names are
// the exception, being replaced as a whole. The tags and the resources folder were already read by
// the constructor.
void Content::Attach(Engine& engine) {
  ReadContext ctx;
  ctx.file = "project.json";
  auto& st = engine.settings;
  if (!tags_.empty()) st.tags = tags_;
  if (project_.contains("layers")) {
    const Json& l = project_["layers"];
    if (!l.is_object()) ctx.Expected("/layers", "an object of layer names to numbers", l);
    // All 32 names are cleared first, so a project that lists layers must list layer 0 as well if
    // it is to have a name. If two names share a number, the one iterated last stays.
    st.layers.assign(32, "");
    for (auto it = l.begin(); it != l.end(); ++it) {
      // The integer test comes first so that get is not called on a value of another type.
      if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 31)
        ctx.Expected("/layers/" + PointerToken(it.key()), "a layer number 0..31", *it);
      st.layers[static_cast<size_t>(it->get<long long>())] = it.key();
    }
  } else {
    st.layers[0] = "Default";
  }
  const Json& ph = project_.value("physics", Json::object());
  if (ph.contains("gravity")) Codec<Vector3>::Read(st.gravity, ph["gravity"], ctx, "/physics/gravity");
  if (ph.contains("fixedDeltaTime"))
    Codec<float>::Read(st.fixedDeltaTime, ph["fixedDeltaTime"], ctx, "/physics/fixedDeltaTime");
  if (ph.contains("queriesHitTriggers"))
    Codec<bool>::Read(st.queriesHitTriggers, ph["queriesHitTriggers"], ctx, "/physics/queriesHitTriggers");
  // Handled after the layers are stored, because the pairs are given by layer name.
  if (ph.contains("ignoreLayerCollisions")) {
    std::vector<std::vector<std::string>> pairs;
    Codec<decltype(pairs)>::Read(pairs, ph["ignoreLayerCollisions"], ctx, "/physics/ignoreLayerCollisions");
    for (size_t i = 0; i < pairs.size(); ++i) {
      std::string p = "/physics/ignoreLayerCollisions/" + std::to_string(i);
      if (pairs[i].size() != 2) ctx.Fail(p, "expected a pair of layer names");
      int a = engine.LayerFromName(pairs[i][0]), b = engine.LayerFromName(pairs[i][1]);
      if (a < 0 || b < 0) ctx.Fail(p, "unknown layer name");
      st.ignoredLayerPairs.emplace_back(a, b);
    }
  }
  const Json& tm = project_.value("time", Json::object());
  if (tm.contains("maximumDeltaTime"))
    Codec<float>::Read(st.maximumDeltaTime, tm["maximumDeltaTime"], ctx, "/time/maximumDeltaTime");
  st.resourcesFolder = resourcesFolder_;
  // Taken from st, not from project_, so Time receives the engine's default when the project sets
  // no value.
  Time::setFixedDeltaTime(st.fixedDeltaTime);
  Time::setMaximumDeltaTime(st.maximumDeltaTime);
  engine.SetContent(this);
  // LoadResource has no engine parameter and compiles for this one.
  engine_ = &engine;
}

// Defined here, as is TemplateFile's, because the header only declares Blueprint and unique_ptr
// needs the full type to delete it.
Content::~Content() = default;

std::string Content::SceneName(int i) const {
  return i >= 0 && i < SceneCount() ? scenes_[static_cast<size_t>(i)].name : std::string();
}

// With duplicate names the lowest index is returned; -1 means there is none.
int Content::SceneIndex(const std::string& name) const {
  for (size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) return static_cast<int>(i);
  return -1;
}

// [SECTION] scenes and objects

bool Content::LoadScene(Engine& engine, int buildIndex) {
  // Only data errors become false; other exceptions pass through to the caller.
  try {
    LoadSceneOrThrow(engine, buildIndex);
    return true;
  } catch (const DataError& e) {
    Log::Error(e.what());
    return false;
  }
}

// Gets a blueprint valid for this engine, compiling one if needed, then builds live objects from
// it. A second load in the same engine goes straight to Build; a load in another engine compiles
// again, but from the document kept in lastScene_ if it is the same scene.
void Content::LoadSceneOrThrow(Engine& engine, int buildIndex) {
  if (buildIndex < 0 || buildIndex >= SceneCount())
    throw DataError("project.json: /scenes: no scene with build index " + std::to_string(buildIndex));
  const SceneEntry& s = scenes_[static_cast<size_t>(buildIndex)];
  // A scene compiles once per engine, as a template does; loading it again reads nothing.
  std::unique_ptr<Blueprint>& compiled = compiledScenes_[buildIndex];
  if (!compiled || !compiled->ValidFor(engine)) {
    // Dropped before reading, so a load that throws leaves an empty slot and the next one starts
    // afresh.
    compiled.reset();
    // A scene loaded in one engine after another (a batch's runs) is read from disk once.
    if (lastSceneIndex_ != buildIndex) {
      // Stays -1 until document and parts are both replaced, so the index cannot vouch for a scene
      // whose reading failed.
      lastSceneIndex_ = -1;
      Json doc = ReadJsonFile(s.path, "project.json", "/scenes/" + std::to_string(buildIndex) + "/path");
      // Needed before ReadScene, which refuses top-level keys other than "objects" and "name".
      DropGeneratedMark(doc, s.path);
      Includes parts;
      SpliceIncludes(doc, s.path, *this, parts);
      lastScene_ = std::move(doc);
      lastParts_ = std::move(parts);
      lastSceneIndex_ = buildIndex;
    }
    engine.SetActiveScene(s.name, buildIndex);
    PrepareResources(engine);
    std::vector<GameObject*> prototypes;
    {
      // The inner block ends the prototype scope before Build makes the live objects.
      Engine::PrototypeScope scope(engine);
      prototypes = ReadScene(engine, lastScene_, s.path, ReadPurpose::SceneLoad, &lastParts_);
    }
    compiled = std::make_unique<Blueprint>(engine, prototypes);
  } else {
    engine.SetActiveScene(s.name, buildIndex);
    PrepareResources(engine);
  }
  std::vector<GameObject*> roots;
  compiled->Build(engine, nullptr, nullptr, &roots);
  // Starts after Build has made every root, so code run while finishing one object can find the
  // rest of the scene.
  for (GameObject* r : roots) engine.FinishConstruction(r);
}

// Reads directly into objects, without a blueprint or a cache, so each call pays for a full read.
std::vector<GameObject*> Content::BuildScene(Engine& engine, const Json& doc, const std::string& file, bool start) {
  std::vector<GameObject*> roots = ReadScene(engine, doc, file, start ? ReadPurpose::SceneLoad : ReadPurpose::Check);
  if (!start) {
    for (GameObject* r : roots) engine.DiscardUnderConstruction(r);
    return {};
  }
  for (GameObject* r : roots) engine.FinishConstruction(r);
  return roots;
}

// Takes either a bare array of objects or an object with "objects". The roots returned are still
// under construction: the caller must finish, discard or compile them.
std::vector<GameObject*> Content::ReadScene(Engine& engine, const Json& doc, const std::string& file,
                                            ReadPurpose purpose, const Includes* parts) {
  ReadContext ctx = Reader(purpose, file, &engine);
  ctx.includes = parts;
  std::vector<GameObject*> roots;
  const Json* objects = &doc;
  std::string base;
  if (doc.is_object() && doc.contains("objects")) {
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "objects" && it.key() != "name") ctx.Fail("/" + it.key(), "unknown key '" + it.key() + "'");
    objects = &doc["objects"];
    // Keeps error pointers true to the document's form: the fourth object is "/objects/3" here but
    // "/3" in a bare array.
    base = "/objects";
  }
  if (!objects->is_array()) ctx.Expected(base.empty() ? "/" : base, "an array of objects", *objects);
  try {
    for (size_t i = 0; i < objects->size(); ++i)
      roots.push_back(objects_.Read(engine, (*objects)[i], ctx, base + "/" + std::to_string(i), nullptr));
    // Run once all objects are read, so that a reference may name an object further down the
    // array.
    ctx.RunFixups();
  } catch (...) {
    // Discards the roots finished so far; an object whose own reading threw was never added to the
    // list.
    for (GameObject* r : roots) engine.DiscardUnderConstruction(r);
    throw;
  }
  return roots;
}

GameObject* Content::BuildObject(Engine& engine, const Json& obj, const std::string& file, Transform* parent,
                                 bool start) {
  ReadContext ctx = Reader(start ? ReadPurpose::SceneLoad : ReadPurpose::Check, file, &engine);
  GameObject* g = nullptr;
  try {
    g = objects_.Read(engine, obj, ctx, "", parent);
    ctx.RunFixups();
  } catch (...) {
    // g is set only when the reading succeeded and a fixup threw.
    if (g) engine.DiscardUnderConstruction(g);
    throw;
  }
  if (!start) {
    engine.DiscardUnderConstruction(g);
    return nullptr;
  }
  engine.FinishConstruction(g);
  return g;
}

// [SECTION] templates, resources, assets

ReadContext Content::Reader(ReadPurpose purpose, const std::string& file, Engine* engine) {
  // With no engine given, as for asset files, ctx.engine is null. ReadScene adds the includes
  // itself.
  ReadContext ctx;
  ctx.file = file;
  ctx.engine = engine;
  ctx.content = this;
  ctx.purpose = purpose;
  return ctx;
}

// Reads and caches the JSON without compiling it. A file that fails is not cached, so the next
// request reads it again. `file` and `ptr` matter only on the first load.
std::shared_ptr<const TemplateFile> Content::LoadTemplate(const std::string& rel, const std::string& file,
                                                          const std::string& ptr) {
  auto it = templates_.find(rel);
  if (it != templates_.end()) return it->second;
  Json j = ReadJsonFile(rel, file.empty() ? rel : file, ptr);
  if (!j.is_object()) throw DataError(rel + ": /: expected an object, got " + Describe(j));
  // The name used when the template gives none.
  std::string name = "GameObject";
  if (j.contains("name")) {
    ReadContext ctx;
    ctx.file = rel;
    Codec<std::string>::Read(name, j["name"], ctx, "/name");
  }
  auto t = std::make_shared<TemplateFile>(rel, std::move(j));
  t->SetName(name);
  templates_[rel] = t;
  return t;
}

// Never throws a data error: a problem is logged and null returned. Names are single file names,
// so "Car" becomes "resources/Car.json" with the default folder.
std::shared_ptr<const Template> Content::LoadResource(const std::string& name) {
  if (name.empty() || name.find("..") != std::string::npos || name.find('/') != std::string::npos ||
      name.find('\\') != std::string::npos) {
    Log::Error("Resources: invalid resource name \"" + name + "\" (no '..', '/' or '\\')");
    return nullptr;
  }
  std::string rel = resourcesFolder_ + "/" + name + ".json";
  if (auto known = templates_.find(rel); known != templates_.end()) {
    // The template is returned even if compiling fails; its stored error then makes Instantiate
    // log it and return null.
    if (engine_) Compile(*known->second, *engine_);
    return known->second;
  }
  // Once the folder is listed (a scene has loaded) the answer needs no disk access.
  if (resourcesListed_) {
    // A listed file that failed to load is reported with its own error, which RuntimeErrors also
    // keeps; a name that matches no file is only logged.
    if (auto bad = resourceErrors_.find(rel); bad != resourceErrors_.end())
      ReportRuntimeError(bad->second);
    else
      Log::Error("Resources: no resource named \"" + name + "\"");
    return nullptr;
  }
  try {
    if (!fs::exists(Resolve(rel, "resources", ""))) {
      Log::Error("Resources: no resource named \"" + name + "\"");
      return nullptr;
    }
    auto t = LoadTemplate(rel);
    if (engine_) Compile(*t, *engine_);
    return t;
  } catch (const DataError& e) {
    ReportRuntimeError(e.what());
    return nullptr;
  }
}

// Lists and loads the folder once per Content, but compiles on every call, since a blueprint holds
// for one engine. Compile returns early for templates that are already valid.
void Content::PrepareResources(Engine& engine) {
  if (!resourcesListed_) {
    resourcesListed_ = true;
    std::error_code ec;
    std::vector<std::string> files;
    // The error_code forms do not throw: a missing resources folder simply yields no files.
    for (fs::directory_iterator it(fs::path(dataDir_) / resourcesFolder_, ec), end; !ec && it != end;
         it.increment(ec)) {
      std::error_code fec;
      // exists follows links, so a dangling link is skipped. fec is separate from ec so that
      // trouble with one entry does not end the listing.
      if (it->path().extension() == ".json" && fs::exists(it->path(), fec))
        files.push_back(resourcesFolder_ + "/" + it->path().filename().string());
    }
    // Directory order is unspecified; sorting makes the load order, and so the order of errors,
    // repeatable.
    std::sort(files.begin(), files.end());
    for (const std::string& rel : files) {
      try {
        // Checked under the name "resources", as LoadResource does, so a path error reads the same
        // whichever of them meets it.
        Resolve(rel, "resources", "");
        LoadTemplate(rel);
      } catch (const DataError& e) {
        resourceErrors_[rel] = e.what();  // reported when the resource is asked for, as it would be read then
      }
    }
  }
  // The slash keeps a sibling such as "resources2/a.json" from matching.
  const std::string prefix = resourcesFolder_ + "/";
  // Compiling can load further templates into this map during the loop. That is sound because
  // inserting into a std::map leaves iterators valid; a container that rehashes or moves its
  // elements would break it.
  for (const auto& [rel, t] : templates_)
    if (rel.compare(0, prefix.size(), prefix) == 0) Compile(*t, engine);
}

namespace {
// A static inside a function is built on first use, so loaders can be registered from static
// initialisers of other sources in whatever order they run.
std::vector<std::pair<std::string, FileAssetLoader>>& FileLoaders() {
  static std::vector<std::pair<std::string, FileAssetLoader>> loaders;
  return loaders;
}
}  // namespace

void RegisterFileAssetLoader(const std::string& extension, FileAssetLoader load) {
  FileLoaders().emplace_back(extension, load);
}

// Drops any "#part" and compares the ending, case-sensitively: "models/car.glb#Body" becomes
// "models/car.glb", whose last 4 characters match ".glb". A name that is nothing but the extension
// does not count. If an extension is registered twice, the first loader wins.
FileAssetLoader Content::FileLoaderOf(const std::string& rel) {
  const std::string file = rel.substr(0, rel.find('#'));
  for (const auto& [ext, load] : FileLoaders())
    if (file.size() > ext.size() && file.compare(file.size() - ext.size(), ext.size(), ext) == 0) return load;
  return nullptr;
}

std::shared_ptr<Asset> Content::LoadFileAsset(const std::string& rel, const std::string& file, const std::string& ptr) {
  if (auto it = assets_.find(rel); it != assets_.end()) return it->second;
  const FileAssetLoader load = FileLoaderOf(rel);
  const std::string where = At(file.empty() ? rel : file, ptr);
  if (!load) throw DataError(where + ": \"" + rel + "\" is not a file of a known kind");
  std::string disk = Resolve(rel, file.empty() ? rel : file, ptr), error;
  std::shared_ptr<Asset> a = load(disk, rel, error);
  if (!a) {
    // Errors about reaching the file name the place that wrote the path; errors about its contents
    // name the file itself. The loader's text decides which: exactly "cannot open", or any message
    // containing "folder", belongs to the first kind. Rewording loader messages can therefore
    // change the form of the error.
    if (error == "cannot open") throw DataError(where + ": cannot open \"" + rel + "\"");
    if (error.find("folder") != std::string::npos) throw DataError(where + ": \"" + rel + "\" " + error);
    throw DataError(rel + ": " + error);
  }
  a->assetPath = rel;
  assets_[rel] = a;
  return a;
}

// Serves both registered file kinds and JSON assets. `expected` supplies the type only when a JSON
// file has no "type" of its own.
std::shared_ptr<Asset> Content::LoadAsset(const std::string& rel, const TypeInfo* expected, const std::string& file,
                                          const std::string& ptr) {
  auto it = assets_.find(rel);
  if (it != assets_.end()) return it->second;
  if (FileLoaderOf(rel)) {
    // "models/car.glb" is the model, "models/car.glb#Body" the part of it named Body.
    const size_t hash = rel.find('#');
    auto whole = LoadFileAsset(rel.substr(0, hash), file, ptr);
    if (hash == std::string::npos) return whole;
    auto part = whole->FindPart(std::string_view(rel).substr(hash + 1));
    if (!part)
      throw DataError(At(file.empty() ? rel : file, ptr) + ": \"" + rel.substr(0, hash) + "\" has no part named \"" +
                      rel.substr(hash + 1) + "\"");
    // The part is cached under its full path with the "#", the whole file under the path before
    // it, so several parts share one load.
    assets_[rel] = part;
    return part;
  }
  Json j = ReadJsonFile(rel, file.empty() ? rel : file, ptr);
  ReadContext ctx = Reader(ReadPurpose::Asset, rel);
  if (!j.is_object()) ctx.Expected("", "an asset object {\"type\": ...}", j);
  // ReadAssetFields would refuse the mark as an unknown field.
  DropGeneratedMark(j, rel);
  const TypeInfo* t = expected;
  if (j.contains("type")) {
    if (!j["type"].is_string()) ctx.Expected("/type", "a type name", j["type"]);
    t = TypeRegistry::Get().Find(j["type"].get<std::string>());
    if (!t || !t->isAsset) ctx.Fail("/type", "unknown asset type '" + j["type"].get<std::string>() + "'");
  }
  // Also reached for a type that has no create function.
  if (!t || !t->create) ctx.Fail("/type", "the asset type is missing");
  auto a = t->create();
  a->assetPath = rel;
  assets_[rel] = a;  // before reading: assets may refer to each other
  try {
    ReadAssetFields(*a, *t, j, ctx, "");
    ctx.RunFixups();
  } catch (...) {
    // Takes back the early entry, so later calls read the file again instead of receiving a
    // half-filled asset.
    assets_.erase(rel);
    throw;
  }
  return a;
}

// Driven by the keys present in the JSON: fields not mentioned keep the value the asset was
// created with. "type" is skipped because it selects the type and is not a field.
void Content::ReadAssetFields(Asset& a, const TypeInfo& t, const Json& j, ReadContext& ctx, const std::string& ptr) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k == "type") continue;
    if (k == "name") {
      Codec<std::string>::Read(a.name, *it, ctx, ptr + "/name");
      continue;
    }
    const FieldInfo* f = t.FindField(k);
    if (!f) ctx.Fail(ptr + "/" + k, "unknown field '" + k + "' of " + t.name);
    if (!f->serialised)
      ctx.Fail(ptr + "/" + k, "field '" + k + "' of " + t.name + " is run-time state and cannot be set");
    ReadField(*f, a, *it, ctx, ptr + "/" + k);
  }
  // LoadAsset runs its fixups after this call, so values left to a fixup are not yet filled in
  // here.
  a.OnLoaded(ctx);
}

// [SECTION] compiling and cloning

TemplateFile::TemplateFile(std::string path, Json json) : path_(std::move(path)), json_(std::move(json)) {}
TemplateFile::~TemplateFile() = default;

// Returns the blueprint already held if it fits the engine, otherwise reads the template's JSON
// again into prototypes and compiles them. The JSON itself stays in memory, so changing engines
// needs no disk read of the template.
const Blueprint* Content::Compile(const TemplateFile& t, Engine& engine) {
  // A data error is final: once error_ is set, no engine gets another attempt, and null is
  // returned without a second report.
  if (t.compiling_ || !t.error_.empty()) return nullptr;
  if (t.blueprint_ && t.blueprint_->ValidFor(engine)) return t.blueprint_.get();
  t.blueprint_.reset();
  ReadContext ctx = Reader(ReadPurpose::TemplateCompile, t.path(), &engine);
  GameObject* root = nullptr;
  // Set before reading, because a template that names itself comes back to this function; it then
  // gets null instead of recursing without end.
  t.compiling_ = true;
  try {
    // Both scopes end when the try block is left, so the handlers below and the Blueprint
    // constructor run outside them.
    ObjectReader::ApartScope scope(objects_, t.path());
    Engine::PrototypeScope prototypes(engine);
    root = objects_.Read(engine, t.json(), ctx, "", nullptr);
    ctx.RunFixups();
  } catch (const DataError& e) {
    if (root) engine.DiscardUnderConstruction(root);
    root = nullptr;
    t.error_ = e.what();
  } catch (...) {
    // Other exceptions are not stored in error_, so the template can be tried again; the flag must
    // be cleared or it would count as compiling for good.
    t.compiling_ = false;
    if (root) engine.DiscardUnderConstruction(root);
    throw;
  }
  t.compiling_ = false;
  if (!root) {
    ReportRuntimeError(t.error_);
    return nullptr;
  }
  t.blueprint_ = std::make_unique<Blueprint>(engine, std::vector<GameObject*>{root});
  return t.blueprint_.get();
}

// Clones are made by game code, which does not handle exceptions: a data error is logged
// and the clone is not made.
GameObject* Content::Instantiate(Engine& engine, const Template& tmpl, Transform* parent) {
  const auto* jt = dynamic_cast<const TemplateFile*>(&tmpl);
  // Templates of another class are declined silently.
  if (!jt) return nullptr;
  if (!jt->error_.empty()) {
    // Logged on every attempt but not added to RuntimeErrors, where Compile recorded it the first
    // time.
    Log::Error(jt->error_);
    return nullptr;
  }
  const Blueprint* b = Compile(*jt, engine);
  return b ? b->Build(engine, parent) : nullptr;
}

void Content::ReportRuntimeError(const std::string& message) {
  Log::Error(message);
  // At most 100 messages are kept, so an error repeated every frame cannot grow the list without
  // limit; the log still gets each one.
  if (runtimeErrors_.size() < 100) runtimeErrors_.push_back(message);
}

// Gives "" for a missing section, a section that is not an object, a missing key or a value that
// is not a string: a setting written as 5 instead of "5" reads as unset.
std::string Content::Setting(const std::string& section, const std::string& key) const {
  auto it = project_.find(section);
  if (it == project_.end() || !it->is_object()) return "";
  auto v = it->find(key);
  return v != it->end() && v->is_string() ? v->get<std::string>() : "";
}

}  // namespace stomp
