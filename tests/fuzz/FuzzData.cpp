// Fuzz target: the level data reader. An input is a bundle (see Bundle.h) of up to four
// files written over a copy of the shipped data; the project is read, its first scene
// built and three frames run. Data errors are the expected outcome; anything else
// (another exception, a sanitizer report, a hang) is a fault.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "fuzz/Bundle.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/Content.h"
#include "platform/data/Dump.h"
#include "platform/scene/Engine.h"
#include "platform/services/Analytics.h"

namespace fs = std::filesystem;

namespace {

fs::path g_data;

// A file or folder the input changed, and how to put it back.
struct Undo {
  fs::path path;
  std::optional<std::string> original;  // empty: the entry did not exist
};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The process's copy of the data goes when it exits. Copies of processes that died (a
// crash ends a run without exit handlers) go when the next run starts: their folder names
// the process.
fs::path g_copy;
const std::string kCopyPrefix = "stomp-fuzz-data-";

void RemoveCopy() {
  std::error_code ec;
  if (!g_copy.empty()) fs::remove_all(g_copy, ec);
}

void RemoveCopiesOfDeadProcesses(const fs::path& tmp) {
  std::error_code ec;
  for (fs::directory_iterator it(tmp, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, kCopyPrefix.size(), kCopyPrefix) != 0) continue;
    const long pid = std::strtol(name.c_str() + kCopyPrefix.size(), nullptr, 10);
    std::error_code rm;
    if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove_all(it->path(), rm);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::error_code ec;
  const fs::path tmp = fs::temp_directory_path(ec);
  if (ec) std::abort();
  RemoveCopiesOfDeadProcesses(tmp);
  std::string tmpl = (tmp / (kCopyPrefix + std::to_string(::getpid()) + "-XXXXXX")).string();
  const char* dir = mkdtemp(tmpl.data());
  if (!dir) std::abort();
  g_copy = dir;
  std::atexit(RemoveCopy);
  g_data = g_copy / "data";
  fs::copy(STOMP_DATA_DIR, g_data, fs::copy_options::recursive);
  stomp::Log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace stomp;
  auto entries = fuzz::ParseBundle(std::string_view(reinterpret_cast<const char*>(bytes), size));
  if (entries.empty() || entries.size() > 4) return -1;
  std::vector<Undo> undo;
  for (auto& e : entries) {
    if (!e.linkTarget.empty() || !fuzz::PlainPath(e.path)) return -1;
    // Each part that is new (folders too) is removed afterwards; files are restored.
    fs::path first = g_data / *fs::path(e.path).begin();
    std::error_code ec;
    if (!fs::exists(first, ec)) undo.push_back({first, std::nullopt});
    fs::path p = g_data / e.path;
    if (fs::is_regular_file(p, ec))
      undo.push_back({p, ReadAll(p)});
    else if (fs::exists(p, ec))
      return -1;  // never replace a shipped folder
    else
      undo.push_back({p, std::nullopt});
  }
  bool written = fuzz::WriteBundle(entries, g_data, false);
  if (written) {
    Analytics::Reset();
    std::unique_ptr<Content> content;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();  // a run of its own
    Random::InitState(1);
    try {
      content = std::make_unique<Content>(g_data.string());
      content->Attach(*engine);
      content->LoadSceneOrThrow(*engine, 0);
      for (int i = 0; i < 3; ++i) engine->Step(1.0f / 60.0f);
      (void)DumpState(*engine).dump(1, ' ', false, Json::error_handler_t::replace);
    } catch (const DataError&) {
    }
    engine.reset();
    content.reset();
  }
  for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
    std::error_code ec;
    if (it->original) {
      std::ofstream(it->path, std::ios::binary) << *it->original;
    } else {
      fs::remove_all(it->path, ec);
    }
  }
  return 0;
}
