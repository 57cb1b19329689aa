#include "app/LiveReload.h"

#include <fstream>

#include "app/Inspector.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/Check.h"
#include "platform/data/Codec.h"
#include "platform/data/Content.h"
#include "platform/data/Dump.h"
#include "platform/data/JsonRead.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"

namespace stomp::app {

namespace fs = std::filesystem;

LiveReload::LiveReload(std::string dataDir, Engine& engine, Inspector& inspector)
    : dir_(std::move(dataDir)), engine_(engine), inspector_(inspector) {
  // The first scan is the baseline, so files already present do not count as changes.
  stamps_ = Scan();
  RegisterSection(true);
}

LiveReload::~LiveReload() { RegisterSection(false); }

namespace {
// {"reloads": N, "changed": [paths], "error": "", "assets": {path: fields of a changed asset},
//  "prototypes": objects the compiled scenes and templates keep}
Json ReloadSection(int reloads, const std::vector<std::string>& changed, const std::string& error, Content* content,
                   size_t prototypes) {
  Json s = Json::object();
  s["reloads"] = reloads;
  s["prototypes"] = prototypes;
  s["changed"] = changed;
  s["error"] = error;
  Json assets = Json::object();
  if (content && reloads > 0)
    for (const auto& rel : changed) {
      Json doc;
      try {
        doc = content->ReadJsonFile(rel, rel, "");
      } catch (const DataError&) {
        continue;
      }
      if (!doc.is_object() || !doc.contains("type") || doc.contains("components")) continue;
      try {
        auto a = content->LoadAsset(rel, nullptr);
        const TypeInfo* t = a ? TypeRegistry::Get().Of(*a) : nullptr;
        if (!t) continue;
        WriteContext w;
        Json fields = Json::object();
        fields["type"] = t->name;
        for (const FieldInfo* f : t->AllFields()) fields[f->name] = WriteField(*f, *a, w);
        assets[rel] = std::move(fields);
      } catch (const DataError&) {
      }
    }
  s["assets"] = std::move(assets);
  return s;
}
}  // namespace

void LiveReload::RegisterSection(bool live) {
  if (live) {
    RegisterDumpSection("liveReload", [this] {
      return ReloadSection(reloads_, changed_, error_, content_.get(), engine_.prototypeCount());
    });
    return;
  }
  // The dump's sections outlive this object: leave a copy of the last state behind.
  Json last = ReloadSection(reloads_, changed_, error_, content_.get(), engine_.prototypeCount());
  RegisterDumpSection("liveReload", [last] { return last; });
}

void LiveReload::ScheduleEdits(const std::string& text, const std::string& file) {
  Json script = ParseJsonText(text, file);
  if (!script.is_array()) throw DataError(file + ": /: expected an array of edits, got " + Describe(script));
  for (size_t i = 0; i < script.size(); ++i) {
    const Json& e = script[i];
    std::string p = file + ": /" + std::to_string(i);
    const bool link = e.is_object() && e.contains("link");
    const char* body = link ? "link" : "text";
    if (!e.is_object() || !e.contains("frame") || !e["frame"].is_number_integer() || !e.contains("path") ||
        !e["path"].is_string() || !e.contains(body) || !e[body].is_string() || (link && e.contains("text")))
      throw DataError(p + ": expected an edit {\"frame\": N, \"path\": \"data file\", \"text\": \"...\"} (or " +
                      "\"link\": \"target\" in place of \"text\"), got " + Describe(e));
    std::string path = e["path"].get<std::string>();
    // The same path rules as level data: the edit stays inside the data folder.
    Content probe(dir_);
    std::string where = std::to_string(i);
    where.insert(0, 1, '/');
    where += "/path";
    probe.Resolve(path, file, where);
    edits_.push_back({e["frame"].get<long long>(), path, e[body].get<std::string>(), link});
  }
}

std::map<std::string, LiveReload::Stamp> LiveReload::Scan() const {
  std::map<std::string, Stamp> out;
  WalkFolder(
      dir_,
      [&out](const std::string& rel, const fs::directory_entry& e) {
        std::error_code ec;
        out[rel] = {e.last_write_time(ec), e.file_size(ec)};
      },
      // An entry that cannot be read is a change too: the check says what is wrong with it.
      [&out](const std::string& rel, const std::string&) {
        out[rel] = {fs::file_time_type::min(), 0};
      });
  return out;
}

void LiveReload::BeforeFrame(long long frame) {
  bool edited = false;
  for (auto it = edits_.begin(); it != edits_.end();) {
    if (it->frame > frame) {
      ++it;
      continue;
    }
    const fs::path target = fs::path(dir_) / it->path;
    if (it->link) {
      std::error_code ec;
      fs::remove(target, ec);
      fs::create_symlink(it->text, target, ec);
      if (ec) Log::Warning("live reload: cannot make the link " + it->path + ": " + ec.message());
    } else {
      std::ofstream(target, std::ios::binary | std::ios::trunc) << it->text;
    }
    edited = true;
    it = edits_.erase(it);
  }
  // Looking at the files costs a directory walk: a few times a second is soon enough.
  if (!edited && frame % 8 != 0) return;
  auto now = Scan();
  if (now == stamps_) return;
  std::vector<std::string> changed;
  for (const auto& [rel, stamp] : now) {
    auto old = stamps_.find(rel);
    if (old == stamps_.end() || old->second != stamp) changed.push_back(rel);
  }
  for (const auto& [rel, stamp] : stamps_)
    if (!now.count(rel)) changed.push_back(rel);
  stamps_ = std::move(now);
  Reload(changed);
}

void LiveReload::Reload(const std::vector<std::string>& changed) {
  std::string what = changed.empty() ? std::string("a file") : changed.front();
  if (changed.size() > 1) what += " (+" + std::to_string(changed.size() - 1) + " more)";
  changed_ = changed;
  // The check builds each file in an engine of its own, which starts the clock afresh: the
  // running game keeps its clock and its random sequence.
  const Time::State clock = Time::Mutable();
  const std::mt19937_64 random = Random::Engine();
  CheckReport report = CheckDataFolder(dir_);
  Time::Mutable() = clock;
  Random::Engine() = random;
  if (!report.errors.empty()) {
    error_ = report.errors.front();
    std::string msg = report.errors.front();
    if (report.errors.size() > 1) msg += "  (+" + std::to_string(report.errors.size() - 1) + " more errors)";
    inspector_.SetBanner("Not reloaded: " + msg);
    Log::Warning("live reload: " + what + " changed but does not read: " + report.errors.front());
    return;
  }
  std::unique_ptr<Content> content;
  try {
    content = std::make_unique<Content>(dir_);
    content->Attach(engine_);
  } catch (const DataError& e) {
    error_ = e.what();
    inspector_.SetBanner("Not reloaded: " + error_);
    return;
  }
  inspector_.SetBanner("");
  error_.clear();
  ++reloads_;
  Log::Info("live reload: " + what + " changed; scene \"" + engine_.activeSceneName() + "\" restarts");
  engine_.LoadScene(engine_.activeSceneIndex());
  // What the project before made (compiled scenes and templates) goes once the scene has
  // restarted; objects that outlive the restart hold what they use themselves.
  content_ = std::move(content);
}

}  // namespace stomp::app
