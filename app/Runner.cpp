#include "app/Runner.h"

#include "app/Autoplay.h"
#include "app/Window.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include "game/flow/Progress.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/Content.h"
#include "platform/data/Dump.h"
#include "platform/input/Input.h"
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

void ScheduleInput(const Json& script, InputModule& input, const std::string& file) {
  if (!script.is_array()) throw DataError(file + ": /: expected an array of input events, got " + Describe(script));
  for (size_t i = 0; i < script.size(); ++i) {
    const Json& e = script[i];
    std::string p = file + ": /" + std::to_string(i);
    if (!e.is_object() || !e.contains("frame") || !e["frame"].is_number_integer())
      throw DataError(p + ": expected an event with an integer \"frame\", got " + Describe(e));
    long long frame = e["frame"].get<long long>();
    InputEvent ev;
    if (e.contains("pointer")) {
      std::string s = e["pointer"].is_string() ? e["pointer"].get<std::string>() : "";
      if (s == "down")
        ev.kind = InputEvent::Kind::PointerDown;
      else if (s == "up")
        ev.kind = InputEvent::Kind::PointerUp;
      else if (s == "move")
        ev.kind = InputEvent::Kind::PointerMove;
      else
        throw DataError(p + "/pointer: expected \"down\", \"up\" or \"move\", got " + Describe(e["pointer"]));
      ev.position = {e.value("x", 0.5f), e.value("y", 0.5f)};
    } else if (e.contains("key")) {
      std::string k = e["key"].is_string() ? e["key"].get<std::string>() : "";
      ev.key = KeyFromName(k);
      if (ev.key == KeyCode::None) throw DataError(p + "/key: unknown key " + Describe(e["key"]));
      std::string st = e.value("state", std::string("down"));
      if (st != "down" && st != "up") throw DataError(p + "/state: expected \"down\" or \"up\", got \"" + st + "\"");
      ev.kind = st == "down" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    } else {
      throw DataError(p + ": expected a \"pointer\" or \"key\" event");
    }
    input.Schedule(frame, ev);
  }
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
    std::cerr << "stomp: --scene: no scene \"" << o.scene << "\" in project.json; the scenes are:";
    for (int i = 0; i < content.SceneCount(); ++i)
      std::cerr << (i ? ", " : " ") << i << " \"" << content.SceneName(i) << "\"";
    std::cerr << "\n";
    return -1;
  }
  return idx;
}

void SetUpProgress(const Options& o) {
  // A window run keeps progress in the user's data folder; a headless one only where asked.
  std::string dir = o.profileDir;
  if (dir.empty() && !o.headless) {
    dir = FolderStorage::UserDataFolder("stomp");
    if (dir.empty()) Log::Warning("Progress: neither XDG_DATA_HOME nor HOME is set; progress will not be saved");
  }
  Storage::Install(dir.empty() ? nullptr : std::make_unique<FolderStorage>(dir));
  if (o.resetProgress)
    Progress::Reset();
  else
    Progress::Load();
}

int Prepare(const Options& given, Engine& engine, Content*& content) {
  Options o = given;
  try {
    g_content = std::make_unique<Content>(o.dataDir.empty() ? STOMP_DEFAULT_DATA_DIR : o.dataDir);
    g_content->Attach(engine);
    content = g_content.get();
    auto& input = engine.GetModule<InputModule>();
    input.SetScreenSize(o.width, o.height);
    if (!o.inputFile.empty()) {
      std::ifstream in(o.inputFile);
      if (!in) {
        std::cerr << "stomp: --input: cannot open \"" << o.inputFile << "\"\n";
        return kBadCommandLine;
      }
      Json script;
      try {
        script = Json::parse(in);
      } catch (const Json::parse_error& e) {
        throw DataError(o.inputFile + ": invalid JSON: " + e.what());
      }
      // A recorded run: {"seed": N, "scene": "...", "events": [...]}; the command line wins.
      if (script.is_object()) {
        if (script.contains("seed") && !o.seedGiven) {
          if (!script["seed"].is_number_unsigned())
            throw DataError(o.inputFile + ": /seed: expected a non-negative integer, got " + Describe(script["seed"]));
          o.seed = script["seed"].get<uint64_t>(), o.seedGiven = true;
        }
        if (script.contains("scene") && given.scene.empty()) {
          if (!script["scene"].is_string())
            throw DataError(o.inputFile + ": /scene: expected a scene name, got " + Describe(script["scene"]));
          o.scene = script["scene"].get<std::string>();
        }
        if (!script.contains("events"))
          throw DataError(o.inputFile + ": /: expected an array of input events or an object with \"events\"");
        Json events = script["events"];
        script = std::move(events);
      }
      ScheduleInput(script, input, o.inputFile);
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
  std::ofstream out(o.dumpFile);
  if (!out) {
    std::cerr << "stomp: --dump: cannot write \"" << o.dumpFile << "\"\n";
    return kBadCommandLine;
  }
  out << DumpState(engine).dump(1) << "\n";
  return kRan;
}

int RunHeadless(const Options& o) {
  // Warnings and errors reach the terminal as well as the dump.
  Log::SetEcho(true, LogLevel::Warning);
  SetUpProgress(o);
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
  }
  g_content.reset();
  return rc;
}

int RunWindow(const Options& o) {
  SetUpProgress(o);
  int rc = g_windowRunner ? g_windowRunner(o) : RunWindowMode(o);
  g_content.reset();
  return rc;
}

}  // namespace stomp::app
