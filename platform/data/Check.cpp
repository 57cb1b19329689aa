#include "platform/data/Check.h"
#include "platform/data/Codec.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/data/Content.h"
#include "platform/data/Include.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"

namespace stomp {

namespace fs = std::filesystem;

namespace {

// The text the check of one file may read again after its errors (see CheckFile).
constexpr uintmax_t kCheckReadBudget = 256u << 20;

struct ParsedError {
  std::string file, pointer, message;
  bool located = false;  // had the "file: /pointer: message" shape
};

ParsedError Parse(const std::string& what) {
  ParsedError p;
  p.message = what;
  auto a = what.find(": /");
  if (a == std::string::npos) return p;
  auto b = what.find(": ", a + 2);
  if (b == std::string::npos) return p;
  p.file = what.substr(0, a);
  p.pointer = what.substr(a + 2, b - a - 2);
  if (p.pointer == "/") p.pointer.clear();
  p.message = what.substr(b + 2);
  p.located = true;
  return p;
}

std::vector<std::string> Tokens(const std::string& ptr) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < ptr.size()) {
    size_t j = ptr.find('/', i + 1);
    if (j == std::string::npos) j = ptr.size();
    out.push_back(ptr.substr(i + 1, j - i - 1));
    i = j;
  }
  return out;
}

std::string Join(const std::vector<std::string>& t, size_t n) {
  std::string s;
  for (size_t i = 0; i < n && i < t.size(); ++i) s += "/" + t[i];
  return s;
}

bool IsIndex(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// `a` lies inside `b` or `b` inside `a` (same branch of the document).
bool SameBranch(const std::string& a, const std::string& b) {
  auto under = [](const std::string& x, const std::string& y) {
    return x.size() >= y.size() && x.compare(0, y.size(), y) == 0 && (x.size() == y.size() || x[y.size()] == '/');
  };
  return under(a, b) || under(b, a);
}

// A copy of one file that loses its faulty values one by one; pointers into the copy are
// mapped back to the file as written.
class Workpiece {
 public:
  explicit Workpiece(Json doc) : doc_(std::move(doc)) {}
  Json& doc() { return doc_; }

  // Removes the value at `ptr`; false when nothing can be removed there.
  bool Remove(const std::string& ptr) {
    auto t = Tokens(ptr);
    if (t.empty()) return false;
    Json* parent = &doc_;
    for (size_t i = 0; i + 1 < t.size(); ++i) {
      if (parent->is_object() && parent->contains(t[i]))
        parent = &(*parent)[t[i]];
      else if (parent->is_array() && IsIndex(t[i]) && std::stoul(t[i]) < parent->size())
        parent = &(*parent)[std::stoul(t[i])];
      else
        return false;
    }
    const std::string& last = t.back();
    if (parent->is_object() && parent->contains(last)) {
      parent->erase(last);
      return true;
    }
    if (parent->is_array() && IsIndex(last) && std::stoul(last) < parent->size()) {
      size_t idx = std::stoul(last);
      parent->erase(idx);
      removals_.push_back({Join(t, t.size() - 1), idx});
      return true;
    }
    return false;
  }

  // A pointer into the current copy as a pointer into the file as written.
  std::string Original(const std::string& ptr) const {
    auto t = Tokens(ptr);
    for (auto it = removals_.rbegin(); it != removals_.rend(); ++it) {
      auto at = Tokens(it->array);
      if (t.size() <= at.size() || !std::equal(at.begin(), at.end(), t.begin()) || !IsIndex(t[at.size()])) continue;
      size_t n = std::stoul(t[at.size()]);
      if (n >= it->index) t[at.size()] = std::to_string(n + 1);
    }
    return Join(t, t.size());
  }

  // Removes every reference to `file` ({"template": file} and {"asset": file} values);
  // false when there is none.
  bool RemoveReferencesTo(const std::string& file) {
    std::vector<std::string> found;
    std::function<void(const Json&, const std::string&)> walk = [&](const Json& j, const std::string& p) {
      if (j.is_object()) {
        for (const char* k : {"template", "asset"})
          if (j.contains(k) && j[k].is_string() && j[k].get<std::string>() == file)
            found.push_back(j.contains("components") || j.contains("children") || j.contains("name") ? p + "/" + k : p);
        for (auto it = j.begin(); it != j.end(); ++it) walk(*it, p + "/" + it.key());
      } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) walk(j[i], p + "/" + std::to_string(i));
      }
    };
    walk(doc_, "");
    // Deepest and last first, so that earlier pointers stay valid.
    std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) { return a > b; });
    bool any = false;
    for (const auto& p : found) any = Remove(p) || any;
    return any;
  }

 private:
  struct Removal {
    std::string array;
    size_t index;
  };
  Json doc_;
  std::vector<Removal> removals_;
};

enum class FileKind { Scene, Object, Asset };

FileKind KindOfDoc(const Json& j) {
  if (j.is_array() || (j.is_object() && j.contains("objects"))) return FileKind::Scene;
  if (j.is_object() && j.contains("type") && !j.contains("components")) return FileKind::Asset;
  return FileKind::Object;
}

class Checker {
 public:
  explicit Checker(std::string dir) : dir_(std::move(dir)) {}

  CheckReport Run() {
    try {
      content_ = std::make_unique<Content>(dir_);
    } catch (const DataError& e) {
      report_.errors.push_back(e.what());
      return report_;
    }
    MarkUsed("project.json");
    {
      Engine probe;
      Attach(probe, true);
    }
    // What cannot be followed or read is an error, and the check goes on.
    WalkFolder(
        dir_, [this](const std::string& rel, const fs::directory_entry&) { files_.push_back(rel); },
        [this](const std::string& rel, const std::string& why) { report_.errors.push_back(rel + ": /: " + why); });
    std::vector<std::string> queue;
    for (const auto& s : content_->scenes()) queue.push_back(s.path);
    const std::string res = ResourcesFolder() + "/";
    for (const std::string& rel : files_)
      if (rel.compare(0, res.size(), res) == 0) queue.push_back(rel);
    std::set<std::string> done;
    while (!queue.empty()) {
      std::string rel = queue.front();
      queue.erase(queue.begin());
      if (!done.insert(rel).second) continue;
      MarkUsed(rel);
      if (Content::FileLoaderOf(rel)) {
        // A file of a reader of its own (a model): read whole, its first fault reported.
        ++report_.filesRead;
        try {
          content_->LoadFileAsset(rel, rel, "");
        } catch (const DataError& e) {
          Report(rel, e.what());
        }
        continue;
      }
      if (fs::path(rel).extension() != ".json") continue;
      Json doc;
      try {
        doc = content_->ReadJsonFile(rel, rel, "");
      } catch (const DataError& e) {
        Report(rel, e.what());
        continue;
      }
      ++report_.filesRead;
      // A scene is checked with its parts spliced in, as the game reads it; a part's errors
      // name the part's file (once, however many scenes include it).
      Includes parts;
      if (KindOfDoc(doc) == FileKind::Scene) {
        try {
          SpliceIncludes(doc, rel, *content_, parts);
        } catch (const DataError& e) {
          ParsedError p = Parse(e.what());
          Report(p.located ? p.file : rel, e.what());
          continue;
        }
        for (const std::string& f : parts.Files()) {
          if (used_.insert(f).second) ++report_.filesRead;
        }
      }
      for (const auto& r : ReferencedFiles(doc)) queue.push_back(r);
      NoteTypes(doc, rel);
      CheckFile(rel, std::move(doc), parts);
    }
    CheckLookups();
    Unreferenced();
    return report_;
  }

 private:
  void Attach(Engine& engine, bool report) {
    try {
      content_->Attach(engine);
    } catch (const DataError& e) {
      if (report) report_.errors.push_back(e.what());
      engine.SetContent(content_.get());
    }
  }

  // Paths named by string values that are files of the data folder.
  std::vector<std::string> ReferencedFiles(const Json& j) {
    std::vector<std::string> out;
    std::function<void(const Json&)> walk = [&](const Json& v) {
      if (v.is_string()) {
        // A part of a file ("models/car.glb#Body") names the file.
        const std::string s = v.get_ref<const std::string&>().substr(0, v.get_ref<const std::string&>().find('#'));
        std::error_code ec;
        if (s.find('/') != std::string::npos && s.find("..") == std::string::npos && !s.empty() && s[0] != '/' &&
            fs::is_regular_file(fs::path(dir_) / s, ec))
          out.push_back(s);
      } else if (v.is_array() || v.is_object()) {
        for (const auto& e : v) walk(e);
      }
    };
    walk(j);
    return out;
  }

  // Whether file `from` names `to`, directly or through the files it names.
  bool Leads(const std::string& from, const std::string& to, int depth) {
    if (from == to) return true;
    if (depth > 8 || fs::path(from).extension() != ".json") return false;
    Json j;
    try {
      j = content_->ReadJsonFile(from, from, "");
    } catch (const DataError&) {
      return false;
    }
    for (const auto& r : ReferencedFiles(j))
      if (Leads(r, to, depth + 1)) return true;
    return false;
  }

  void MarkUsed(const std::string& rel) { used_.insert(rel); }

  std::string ResourcesFolder() const {
    const Json& p = content_->project();
    return p.contains("resources") && p["resources"].is_string() ? p["resources"].get<std::string>() : "resources";
  }

  // The component types a file uses, with the first file that uses each.
  void NoteTypes(const Json& j, const std::string& rel) {
    if (j.is_object()) {
      if (auto t = j.find("type"); t != j.end() && t->is_string()) typesUsed_.emplace(t->get<std::string>(), rel);
      for (const auto& v : j) NoteTypes(v, rel);
    } else if (j.is_array()) {
      for (const auto& v : j) NoteTypes(v, rel);
    }
  }

  // What the code asks for by name: the resources of the types the project uses, and, in a
  // project that names its resources folder, the services' resources with their component.
  void CheckLookups() {
    const std::string res = ResourcesFolder();
    std::error_code ec;
    const bool named = content_->project().contains("resources");
    if (named && !fs::is_directory(fs::path(dir_) / res, ec))
      report_.errors.push_back("project.json: /resources: no folder \"" + res + "\" in the data folder");
    for (const TypeInfo* t : TypeRegistry::Get().All()) {
      if (auto used = typesUsed_.find(t->name); used != typesUsed_.end())
        for (const std::string& name : t->resourcesLookedUp)
          RequireResource(name, t->name + " (used in " + used->second + ") asks for the resource \"" + name + "\"",
                          nullptr);
      if (!t->serviceResource.empty() && named)
        RequireResource(t->serviceResource,
                        "the " + t->name + " service is made from the resource \"" + t->serviceResource + "\"", t);
    }
  }

  void RequireResource(const std::string& name, const std::string& why, const TypeInfo* component) {
    const std::string rel = ResourcesFolder() + "/" + name + ".json";
    if (std::find(files_.begin(), files_.end(), rel) == files_.end()) {
      report_.errors.push_back(rel + ": /: missing: " + why);
      return;
    }
    if (component && !Carries(rel, *component, 0))
      report_.errors.push_back(rel + ": /components: no " + component->name + " component: " + why);
  }

  // Whether the object of file `rel` (or the template it derives from) carries a component
  // of type `type`; true when the file does not read (its errors are reported already).
  bool Carries(const std::string& rel, const TypeInfo& type, int depth) {
    Json j;
    try {
      j = content_->ReadJsonFile(rel, rel, "");
    } catch (const DataError&) {
      return true;
    }
    if (!j.is_object()) return true;
    if (auto c = j.find("components"); c != j.end() && c->is_array())
      for (const Json& comp : *c)
        if (comp.is_object() && comp.contains("type") && comp["type"].is_string())
          if (const TypeInfo* t = TypeRegistry::Get().Find(comp["type"].get<std::string>()); t && t->IsA(&type))
            return true;
    if (auto base = j.find("template"); base != j.end() && base->is_string() && depth < 8)
      return Carries(base->get<std::string>(), type, depth + 1);
    return false;
  }

  // Records an error of `file` unless it follows from one already reported there.
  void Report(const std::string& file, const std::string& what) {
    auto& seen = reported_[file];
    ParsedError p = Parse(what);
    for (const auto& s : seen)
      if (SameBranch(s, p.pointer)) return;
    seen.push_back(p.pointer);
    report_.errors.push_back(what);
  }

  // Reads the file as the game would; after each error, drops the faulty value and reads again.
  void CheckFile(const std::string& rel, Json doc, const Includes& parts) {
    Workpiece w(std::move(doc));
    // Each round reads the whole file again: the rounds of a large file are bounded by the
    // text read in all, so that checking stays linear in the file's size.
    std::error_code ec;
    const uintmax_t bytes = std::max<uintmax_t>(fs::file_size(fs::path(dir_) / rel, ec), 1);
    const int rounds = static_cast<int>(std::clamp<uintmax_t>(kCheckReadBudget / bytes, 2, 500));
    for (int round = 0; round < rounds; ++round) {
      std::string what;
      try {
        ReadOnce(rel, w.doc());
        return;
      } catch (const DataError& e) {
        what = e.what();
      }
      ParsedError p = Parse(what);
      if (!p.located) {
        if (p.message.rfind(rel + ":", 0) == 0) Report(rel, what);
        return;
      }
      if (p.file != rel) {
        // A fault of another file: reported when that file is checked; read on without the
        // reference to it (or to the template that leads to it).
        bool removed = w.RemoveReferencesTo(p.file);
        for (const auto& via : ReferencedFiles(w.doc()))
          if (!removed && Leads(via, p.file, 0)) removed = w.RemoveReferencesTo(via);
        if (!removed) return;
        continue;
      }
      Written at = parts.Origin(rel, w.Original(p.pointer));
      Report(at.file, at.file + ": " + (at.pointer.empty() ? "/" : at.pointer) + ": " + p.message);
      if (!w.Remove(p.pointer)) return;
    }
    report_.warnings.push_back(rel + ": warning: the check of this file stopped after reading it " +
                               std::to_string(rounds) + " times; fix the errors shown and check again for the rest");
  }

  // Reads the workpiece in place: a copy per round would make a file with many faults cost
  // rounds times its size.
  void ReadOnce(const std::string& rel, Json& doc) {
    if (doc.is_object() && doc.contains("generated")) {
      if (!doc["generated"].is_string())
        throw DataError(rel + ": /generated: expected the name of the tool that wrote the file, got " +
                        Describe(doc["generated"]));
      if (KindOfDoc(doc) != FileKind::Object) doc.erase("generated");
    }
    Engine engine;
    Attach(engine, false);
    switch (KindOfDoc(doc)) {
      case FileKind::Scene:
        content_->BuildScene(engine, doc, rel, false);
        break;
      case FileKind::Object:
        content_->BuildObject(engine, doc, rel, nullptr, false);
        break;
      case FileKind::Asset: {
        ReadContext ctx = content_->Reader(ReadPurpose::Check, rel);
        if (!doc["type"].is_string()) ctx.Expected("/type", "a type name", doc["type"]);
        const TypeInfo* t = TypeRegistry::Get().Find(doc["type"].get<std::string>());
        if (!t || !t->isAsset || !t->create)
          ctx.Fail("/type", "unknown asset type '" + doc["type"].get<std::string>() + "'");
        auto a = t->create();
        a->assetPath = rel;
        content_->ReadAssetFields(*a, *t, doc, ctx, "");
        ctx.RunFixups();
        break;
      }
    }
  }

  void Unreferenced() {
    for (const std::string& rel : files_) {
      // Catalogues are found by language code, not by a path in the data.
      if (rel.rfind("localization/", 0) == 0) continue;
      if (!used_.count(rel)) report_.warnings.push_back(rel + ": warning: nothing in the project refers to this file");
    }
    std::sort(report_.warnings.begin(), report_.warnings.end());
  }

  std::string dir_;
  std::unique_ptr<Content> content_;
  CheckReport report_;
  std::set<std::string> used_;
  std::vector<std::string> files_;  // every regular file of the data folder
  std::map<std::string, std::string> typesUsed_;
  std::map<std::string, std::vector<std::string>> reported_;
};

}  // namespace

CheckReport CheckDataFolder(const std::string& dataDir) { return Checker(dataDir).Run(); }

}  // namespace stomp
