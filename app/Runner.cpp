#include "app/Runner.h"

#include "app/Autoplay.h"
#include "app/Window.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/Content.h"
#include "platform/data/Dump.h"
#include "platform/data/JsonRead.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/GlRenderer.h"
#include "platform/scene/Engine.h"

#ifndef STOMP_DEFAULT_DATA_DIR
#define STOMP_DEFAULT_DATA_DIR "data"
#endif

namespace stomp::app {

namespace {
std::unique_ptr<Content> g_content;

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

WindowRunner g_windowRunner = nullptr;
void SetWindowRunner(WindowRunner fn) { g_windowRunner = fn; }

int ResolveScene(const Options& o, const Content& content) {
  if (o.scene.empty()) return 0;
  bool digits = o.scene.find_first_not_of("0123456789") == std::string::npos;
  int idx = -1;
  if (!digits)
    idx = content.SceneIndex(o.scene);
  else if (o.scene.size() <= 9)
    idx = std::stoi(o.scene);
  if (idx < 0 || idx >= content.SceneCount()) {
    std::cerr << "stomp: --scene: no scene \"" << ValidUtf8(o.scene) << "\" in project.json\n";
    return -1;
  }
  return idx;
}

int Prepare(const Options& o, Engine& engine, Content*& content) {
  try {
    g_content = std::make_unique<Content>(o.dataDir.empty() ? STOMP_DEFAULT_DATA_DIR : o.dataDir);
    g_content->Attach(engine);
    content = g_content.get();
    Random::InitState(o.seed);
    auto& input = engine.GetModule<InputModule>();
    input.SetScreenSize(o.width, o.height);
    if (!o.inputFile.empty()) {
      std::error_code ec;
      if (!std::filesystem::exists(o.inputFile, ec)) {
        std::cerr << "stomp: --input: cannot open \"" << ValidUtf8(o.inputFile) << "\"\n";
        return kBadCommandLine;
      }
      for (const ScriptedEvent& e : ReadInputScript(o.inputFile)) input.Schedule(e.frame, e.event);
    }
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
  Log::SetEcho(false);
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

int RunWindow(const Options& o) {
  if (int rc = CheckOutputs(o); rc != kRan) return rc;
  int rc = g_windowRunner ? g_windowRunner(o) : RunWindowMode(o);
  rc = ReportRuntimeErrors(rc);
  g_content.reset();
  return rc;
}

}  // namespace stomp::app
