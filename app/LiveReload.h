// Live reload of window mode: when a file of the data folder changes on disk (a scene,
// template, material, any asset), the project is checked and, when it reads, the running
// scene restarts from the changed data at the next frame boundary. When it does not read,
// the first error shows over the game and the game keeps its last good data.
//
// Edits can also be scripted (tests, reproducible reports): a JSON array of
//   {"frame": 120, "path": "materials/lamp.json", "text": "{\"type\": \"Material\", ...}"}
// writes `text` to the data file `path` when that frame begins ({"frame", "path", "link":
// "target"} makes `path` a symbolic link to `target` instead).
//
// The state dump gains a "liveReload" section: the reloads so far, the files that changed,
// the last error, and the fields of the changed assets as the running scene now uses them.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace stomp {
class Engine;
class Content;
}  // namespace stomp

namespace stomp::app {

class Inspector;

class LiveReload {
 public:
  LiveReload(std::string dataDir, Engine& engine, Inspector& inspector);
  ~LiveReload();
  // Reads a script of edits (its JSON text); throws DataError naming `file` and the pointer.
  void ScheduleEdits(const std::string& text, const std::string& file);
  // At a frame boundary, before the frame runs.
  void BeforeFrame(long long frame);

 private:
  using Stamp = std::pair<std::filesystem::file_time_type, std::uintmax_t>;
  std::map<std::string, Stamp> Scan() const;
  void Reload(const std::vector<std::string>& changed);
  // The dump's "liveReload" section now (frozen into the dump when this object goes).
  void RegisterSection(bool live);

  struct Edit {
    long long frame;
    std::string path, text;  // text: the link's target for a link
    bool link = false;
  };
  std::string dir_;
  Engine& engine_;
  Inspector& inspector_;
  std::map<std::string, Stamp> stamps_;
  std::vector<Edit> edits_;
  std::unique_ptr<Content> content_;  // the project in use since the last reload
  int reloads_ = 0;
  std::vector<std::string> changed_;
  std::string error_;
};

}  // namespace stomp::app
