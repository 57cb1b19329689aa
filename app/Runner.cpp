#include "app/Runner.h"

#include "app/Autoplay.h"
#include "app/Window.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "game/flow/Progress.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/Content.h"
#include "platform/data/Dump.h"
#include "platform/data/JsonRead.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/GlRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/services/Storage.h"

#ifndef STOMP_DEFAULT_DATA_DIR
#define STOMP_DEFAULT_DATA_DIR "data"
#endif

namespace stomp::app {

namespace {
std::unique_ptr<Content> g_content;
uint64_t usedSeed_ = 1;

// The folder a file would be written into exists (checked before the run, so a long run
// does not end in a write that cannot succeed).
bool CheckOutputPath(const char* option, const std::string& file) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path p(file);
  fs::path dir = p.parent_path();
  if (!dir.empty() && !fs::is_directory(dir, ec)) {
    std::cerr << "stomp: " << option << ": the folder \"" << ValidUtf8(dir.string()) << "\" does not exist\n";
    return false;
  }
  if (fs::is_directory(p, ec)) {
    std::cerr << "stomp: " << option << ": \"" << ValidUtf8(file) << "\" is a folder, not a file\n";
    return false;
  }
  return true;
}
}  // namespace

uint64_t SeedInUse() { return usedSeed_; }

WindowRunner g_windowRunner = nullptr;
void SetWindowRunner(WindowRunner fn) { g_windowRunner = fn; }

namespace {
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

int ResolveScene(const Options& o, const Content& content) {
  if (o.scene.empty()) return 0;
  bool digits = o.scene.find_first_not_of("0123456789") == std::string::npos;
  int idx = -1;
  if (digits && o.scene.size() < 9) {
    idx = std::stoi(o.scene);
  } else if (!digits) {
    // Names match without regard to case ("level 1" is "Level 1").
    for (int i = 0; i < content.SceneCount() && idx < 0; ++i)
      if (Lower(content.SceneName(i)) == Lower(o.scene)) idx = i;
  }
  if (idx < 0 || idx >= content.SceneCount()) {
    std::cerr << "stomp: --scene: no scene \"" << ValidUtf8(o.scene) << "\" in project.json; the scenes are:";
    for (int i = 0; i < content.SceneCount(); ++i)
      std::cerr << (i ? ", " : " ") << i << " \"" << content.SceneName(i) << "\"";
    std::cerr << "\n";
    return -1;
  }
  return idx;
}

void SetUpProgress(const Options& o) {
  // A window run keeps progress in the player's storage; a headless one only where asked.
  std::unique_ptr<Storage> storage;
  if (!o.profileDir.empty()) {
    storage = std::make_unique<FolderStorage>(o.profileDir);
  } else if (!o.headless) {
    std::string why;
    storage = Storage::ForUser("stomp", why);
    if (!storage) Log::Warning("Progress: " + why + "; progress will not be saved");
  }
  Storage::Install(std::move(storage));
  if (o.resetProgress)
    Progress::Reset();
  else
    Progress::Load();
}

int Prepare(const Options& given, Engine& engine, Content*& content) {
  Options o = given;
  // After the engine exists, so that what loading progress logs is part of the run.
  SetUpProgress(o);
  try {
    g_content = std::make_unique<Content>(o.dataDir.empty() ? STOMP_DEFAULT_DATA_DIR : o.dataDir);
    g_content->Attach(engine);
    content = g_content.get();
    auto& input = engine.GetModule<InputModule>();
    input.SetScreenSize(o.width, o.height);
    if (!o.inputFile.empty()) {
      std::error_code ec;
      if (!std::filesystem::exists(o.inputFile, ec)) {
        std::cerr << "stomp: --input: cannot open \"" << ValidUtf8(o.inputFile) << "\"\n";
        return kBadCommandLine;
      }
      InputScript script = ReadInputScript(o.inputFile);
      // A recorded run carries its seed and scene; the command line wins.
      if (script.seed && !o.seedGiven) o.seed = *script.seed, o.seedGiven = true;
      if (script.scene && given.scene.empty()) o.scene = *script.scene;
      for (const ScriptedEvent& e : script.events) input.Schedule(e.frame, e.event);
    }
    // The tests keep fixed seeds; a window game without one gets a new street every run.
    uint64_t seed = o.seed;
    if (!o.seedGiven && !o.headless)
      seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::InitState(seed);
    usedSeed_ = seed;
    int idx = ResolveScene(o, *g_content);
    if (idx < 0) return kBadCommandLine;
    engine.SetActiveScene(g_content->SceneName(idx), idx);
    g_content->LoadSceneOrThrow(engine, idx);
  } catch (const DataError& e) {
    std::cerr << "stomp: bad data: " << e.what() << "\n";
    return kBadData;
  }
  return kRan;
}

int WriteDump(const Options& o, Engine& engine) {
  if (o.dumpFile.empty()) return kRan;
  // Text that is not UTF-8 (a path from the command line in a log line) is replaced, so the
  // dump is always valid JSON.
  std::string text = DumpState(engine).dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
  std::ofstream out(o.dumpFile, std::ios::binary);
  if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (out) out.flush();
  if (out.is_open()) out.close();
  if (!out) {
    std::cerr << "stomp: --dump: cannot write \"" << ValidUtf8(o.dumpFile) << "\"\n";
    return kBadCommandLine;
  }
  return kRan;
}

int CheckOutputs(const Options& o) {
  if (!o.dumpFile.empty() && !CheckOutputPath("--dump", o.dumpFile)) return kBadCommandLine;
  if (!o.screenshotFile.empty() && !CheckOutputPath("--screenshot", o.screenshotFile)) return kBadCommandLine;
  return kRan;
}

int ReportRuntimeErrors(int rc) {
  if (!g_content || g_content->RuntimeErrors().empty()) return rc;
  for (const std::string& e : g_content->RuntimeErrors()) std::cerr << "stomp: bad data: " << e << "\n";
  return rc == kRan || rc == kLost ? kBadData : rc;
}

int RunHeadless(const Options& o) {
  // Warnings and errors reach the terminal as well as the dump.
  Log::SetEcho(true, LogLevel::Warning);
  if (int rc = CheckOutputs(o); rc != kRan) return rc;
  // A screenshot needs pixels: an off-screen GL context that outlives the engine.
  std::unique_ptr<GlWindow> gl;
  std::string error;
  if (!o.screenshotFile.empty()) {
    gl = std::make_unique<GlWindow>();
    if (!gl->Open(o.width, o.height, true, error)) {
      std::cerr << "stomp: --screenshot: " << error << "\n";
      return kNoDevice;
    }
  }
  int rc;
  {
    Engine engine;
    Content* content = nullptr;
    rc = Prepare(o, engine, content);
    if (rc != kRan) return rc;
    GlRenderer* renderer = gl ? AttachRenderer(engine, error) : nullptr;
    if (gl && !renderer) {
      std::cerr << "stomp: --screenshot: the OpenGL back end cannot start: " << error << "\n";
      return kNoDevice;
    }
    rc = RunFrames(o, engine);
    if (renderer && !WriteScreenshot(*renderer, o.screenshotFile) && rc == kRan) rc = kBadCommandLine;
    int dumpRc = WriteDump(o, engine);
    if (rc == kRan) rc = dumpRc;
    rc = ReportRuntimeErrors(rc);
  }
  g_content.reset();
  return rc;
}

int RunBatch(const Options& o) {
  int worst = kRan;
  auto rank = [](int rc) { return rc == kRan ? 0 : rc == kLost ? 1 : 2; };
  const int first = o.levelsFirst > 0 ? o.levelsFirst : -1;
  const int last = o.levelsFirst > 0 ? o.levelsLast : -1;
  for (int level = first; level <= last; ++level)
    for (uint64_t seed = o.seedsFirst;; ++seed) {
      Options run = o;
      run.levelsFirst = run.levelsLast = 0;
      run.seedsGiven = false;
      if (level > 0) run.scene = std::to_string(level);
      run.seed = seed, run.seedGiven = true;
      std::printf("level %s seed %llu: ", ValidUtf8(run.scene.empty() ? "0" : run.scene).c_str(),
                  static_cast<unsigned long long>(seed));
      std::fflush(stdout);
      const int rc = RunHeadless(run);
      if (rc != kRan && rc != kLost) std::printf("stopped with exit code %d\n", rc);
      std::fflush(stdout);
      if (rank(rc) > rank(worst)) worst = rc;
      // A bad command line or bad data fails every run alike: one report is enough.
      if (rc != kRan && rc != kLost) return rc;
      if (seed == o.seedsLast) break;
    }
  return worst;
}

int RunWindow(const Options& o) {
  if (int rc = CheckOutputs(o); rc != kRan) return rc;
  int rc = g_windowRunner ? g_windowRunner(o) : RunWindowMode(o);
  rc = ReportRuntimeErrors(rc);
  g_content.reset();
  return rc;
}

}  // namespace stomp::app
