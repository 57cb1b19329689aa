#include "app/Runner.h"

#include "app/Autoplay.h"
#include "app/Window.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "game/flow/Progress.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/SoundCache.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Console.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/Content.h"
#include "platform/data/Dump.h"
#include "platform/data/JsonRead.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/Engine.h"
#include "platform/services/Clock.h"
#include "platform/services/Storage.h"

#ifndef STOMP_DEFAULT_DATA_DIR
#define STOMP_DEFAULT_DATA_DIR "data"
#endif
#ifndef STOMP_SOUND_DIR
#define STOMP_SOUND_DIR ""  // no sounds made ahead: they are synthesised on first use
#endif

namespace stomp::app {

namespace {
// What one run holds is the thread's own: a batch plays its runs on several threads.
thread_local std::unique_ptr<Content> g_content;
// A batch's runs on one thread share one reading of the data folder: what its files hold
// (templates, models, sounds, assets) is read once; each run's engine builds its scene from
// it anew. Set before the batch's threads start.
bool g_shareContent = false;
thread_local uint64_t usedSeed_ = 1;
thread_local std::string g_startProgress;
thread_local std::string g_startDate;

// A line (or part of one) for stderr, written whole when the statement ends; into the
// run's own text when its thread collects it (Console).
class ConsoleLine {
 public:
  ConsoleLine() = default;
  ConsoleLine(const ConsoleLine&) = delete;
  ConsoleLine& operator=(const ConsoleLine&) = delete;
  ~ConsoleLine() { Console::Err(text_.str()); }
  template <class T>
  ConsoleLine& operator<<(const T& v) {
    text_ << v;
    return *this;
  }

 private:
  std::ostringstream text_;
};

// The folder a file would be written into exists (checked before the run, so a long run
// does not end in a write that cannot succeed).
bool CheckOutputPath(const char* option, const std::string& file) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path p(file);
  fs::path dir = p.parent_path();
  if (!dir.empty() && !fs::is_directory(dir, ec)) {
    ConsoleLine() << "stomp: " << option << ": the folder \"" << ValidUtf8(dir.string()) << "\" does not exist\n";
    return false;
  }
  if (fs::is_directory(p, ec)) {
    ConsoleLine() << "stomp: " << option << ": \"" << ValidUtf8(file) << "\" is a folder, not a file\n";
    return false;
  }
  return true;
}
}  // namespace

uint64_t SeedInUse() { return usedSeed_; }

namespace {
char** g_argv = nullptr;
}  // namespace
void RememberCommandLine(char** argv) { g_argv = argv; }
char** CommandLine() { return g_argv; }

WindowRunner g_windowRunner = nullptr;
void SetWindowRunner(WindowRunner fn) { g_windowRunner = fn; }

namespace {
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

int ResolveScene(const std::string& scene, const std::string& where, const Content& content) {
  if (scene.empty()) return 0;
  bool digits = scene.find_first_not_of("0123456789") == std::string::npos;
  int idx = -1;
  if (digits && scene.size() < 9) {
    idx = std::stoi(scene);
  } else if (!digits) {
    // Names match without regard to case ("level 1" is "Level 1").
    for (int i = 0; i < content.SceneCount() && idx < 0; ++i)
      if (Lower(content.SceneName(i)) == Lower(scene)) idx = i;
  }
  if (idx < 0 || idx >= content.SceneCount()) {
    ConsoleLine line;
    line << "stomp: " << ValidUtf8(where) << ": no scene \"" << ValidUtf8(scene)
         << "\" in project.json; the scenes are:";
    for (int i = 0; i < content.SceneCount(); ++i)
      line << (i ? ", " : " ") << i << " \"" << content.SceneName(i) << "\"";
    line << "\n";
    return -1;
  }
  return idx;
}

const std::string& ProgressAtStart() { return g_startProgress; }
const std::string& DateAtStart() { return g_startDate; }

namespace {
// Installs the progress storage the run asks for and reads the saved progress. A replayed
// recording starts from the progress it carries, kept in memory: the player's own saved
// progress is neither read nor written.
void SetUpProgress(const Options& o, const InputScript* script) {
  std::unique_ptr<Storage> storage;
  if (script && script->progress) {
    std::string record = std::string(Progress::kHeader) + "\n", error;
    for (const auto& [name, value] : *script->progress) record += name + "=" + std::to_string(value) + "\n";
    Progress check;
    if (!Progress::Parse(record, check, error)) throw DataError(o.inputFile + ": /progress: " + error);
    storage = std::make_unique<MemoryStorage>();
    storage->Write(Progress::kRecord, record, error);
  } else if (!o.profileDir.empty()) {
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
  g_startProgress = Progress::Get().Serialize();
}
}  // namespace

int Prepare(const Options& given, Engine& engine, Content*& content) {
  Options o = given;
  // (A batch has set it before its threads start: then this only reads it.)
  if (SoundCache::folder() != STOMP_SOUND_DIR) SoundCache::SetFolder(STOMP_SOUND_DIR);
  try {
    std::optional<InputScript> script;
    if (!o.inputFile.empty()) {
      std::error_code ec;
      if (!std::filesystem::exists(o.inputFile, ec)) {
        ConsoleLine() << "stomp: --input: cannot open \"" << ValidUtf8(o.inputFile) << "\"\n";
        return kBadCommandLine;
      }
      script = ReadInputScript(o.inputFile);
    }
    // After the engine exists, so that what loading progress logs is part of the run.
    SetUpProgress(o, script ? &*script : nullptr);
    if (!g_shareContent || !g_content)
      g_content = std::make_unique<Content>(o.dataDir.empty() ? STOMP_DEFAULT_DATA_DIR : o.dataDir);
    g_content->Attach(engine);
    content = g_content.get();
    auto& input = engine.GetModule<InputModule>();
    input.SetScreenSize(o.width, o.height);
    // A recorded run carries its seed and scene; the command line wins.
    std::string sceneFrom = "--scene";
    if (script) {
      if (script->seed && !o.seedGiven) o.seed = *script->seed, o.seedGiven = true;
      if (script->scene && given.scene.empty())
        o.scene = *script->scene, sceneFrom = "bad data: " + o.inputFile + ": /scene";
      for (const ScriptedEvent& e : script->events) input.Schedule(e.frame, e.event);
      if (script->date && o.date.empty()) o.date = *script->date;
    }
    // The date the street of the day is built from: the one given or recorded, else today's.
    if (o.date.empty())
      Clock::ClearDate();
    else
      Clock::SetDate(o.date);
    g_startDate = Clock::Today();
    // The tests keep fixed seeds; a window game without one gets a new street every run.
    uint64_t seed = o.seed;
    if (!o.seedGiven && !o.headless)
      seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::InitState(seed);
    usedSeed_ = seed;
    int idx = ResolveScene(o.scene, sceneFrom, *g_content);
    if (idx < 0) return sceneFrom == "--scene" ? kBadCommandLine : kBadData;
    engine.SetActiveScene(g_content->SceneName(idx), idx);
    g_content->LoadSceneOrThrow(engine, idx);
  } catch (const DataError& e) {
    ConsoleLine() << "stomp: bad data: " << e.what() << "\n";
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
    ConsoleLine() << "stomp: --dump: cannot write \"" << ValidUtf8(o.dumpFile) << "\"\n";
    return kBadCommandLine;
  }
  return kRan;
}

int CheckOutputs(const Options& o) {
  if (!o.dumpFile.empty() && !CheckOutputPath("--dump", o.dumpFile)) return kBadCommandLine;
  if (!o.screenshotFile.empty() && !CheckOutputPath("--screenshot", o.screenshotFile)) return kBadCommandLine;
  if (!o.audioOutFile.empty() && !CheckOutputPath("--audio-out", o.audioOutFile)) return kBadCommandLine;
  return kRan;
}

// --audio-out: the loopback device's output streams into the file from the first frame.
int StartAudioOut(const Options& o, Engine& engine, WavWriter& wav) {
  if (o.audioOutFile.empty()) return kRan;
  AudioModule& audio = engine.GetModule<AudioModule>();
  if (audio.backend() != AudioModule::Backend::Loopback) {
    ConsoleLine() << "stomp: --audio-out: OpenAL's loopback rendering is unavailable, so there is no sound to write\n";
    return kNoDevice;
  }
  std::string error;
  if (!wav.Open(o.audioOutFile, AudioModule::kOutputChannels, audio.outputRate(), error)) {
    ConsoleLine() << "stomp: --audio-out: " << ValidUtf8(error) << "\n";
    return kBadCommandLine;
  }
  audio.StreamOutput([&wav](const int16_t* samples, size_t count) { wav.Write(samples, count); });
  return kRan;
}

int FinishAudioOut(const Options& o, Engine& engine, WavWriter& wav) {
  if (!wav.isOpen()) return kRan;
  engine.GetModule<AudioModule>().StreamOutput(nullptr);
  std::string error;
  if (!wav.Close(error)) {
    ConsoleLine() << "stomp: --audio-out: cannot write \"" << ValidUtf8(o.audioOutFile) << "\": " << error << "\n";
    return kBadCommandLine;
  }
  if (wav.truncated())
    ConsoleLine() << "stomp: --audio-out: the run's sound passed the 4 GiB a WAV file holds; the rest was left out\n";
  return kRan;
}

int ReportRuntimeErrors(int rc) {
  if (!g_content || g_content->RuntimeErrors().empty()) return rc;
  for (const std::string& e : g_content->RuntimeErrors()) ConsoleLine() << "stomp: bad data: " << e << "\n";
  return rc == kRan || rc == kLost ? kBadData : rc;
}

void SetUpHeadless(const Options& o) {
  // Warnings and errors reach the terminal as well as the dump.
  Log::SetEcho(true, LogLevel::Warning);
  // Sound is mixed only for a run that writes it (--audio-out), on OpenAL's loopback device,
  // which needs no driver: unless the user chose drivers, OpenAL does not probe (and load the
  // libraries of) the system's sound servers. Other runs go without an OpenAL context.
  AudioModule::SetDefaultBackend(o.audioOutFile.empty() ? AudioModule::Backend::None : AudioModule::Backend::Loopback);
  SoundCache::SetReadAtLoad(!o.audioOutFile.empty());
  setenv("ALSOFT_DRIVERS", "null", 0);
  SoundCache::SetFolder(STOMP_SOUND_DIR);
}

int RunHeadless(const Options& o) {
  SetUpHeadless(o);
  return RunHeadlessRun(o);
}

int RunHeadlessRun(const Options& o) {
  if (int rc = CheckOutputs(o); rc != kRan) return rc;
  // A screenshot needs pixels: an off-screen GL context that outlives the engine.
  std::unique_ptr<Offscreen> shot;
  std::string error;
  if (!o.screenshotFile.empty()) {
    shot = OpenOffscreen(o.width, o.height, error);
    if (!shot) {
      ConsoleLine() << "stomp: --screenshot: " << error << "\n";
      return kNoDevice;
    }
  }
  int rc;
  {
    Engine engine;
    Content* content = nullptr;
    rc = Prepare(o, engine, content);
    if (rc != kRan) return rc;
    if (o.endAtOutcome) engine.GetModule<RenderModule>().SetUnwatched(true);
    if (shot && !shot->Attach(engine, error)) {
      ConsoleLine() << "stomp: --screenshot: the OpenGL back end cannot start: " << error << "\n";
      return kNoDevice;
    }
    WavWriter wav;
    if (int audioRc = StartAudioOut(o, engine, wav); audioRc != kRan) return audioRc;
    rc = RunFrames(o, engine);
    if (int audioRc = FinishAudioOut(o, engine, wav); audioRc != kRan && (rc == kRan || rc == kLost)) rc = audioRc;
    if (shot && !shot->Write(o.screenshotFile) && rc == kRan) rc = kBadCommandLine;
    int dumpRc = WriteDump(o, engine);
    if (rc == kRan) rc = dumpRc;
    rc = ReportRuntimeErrors(rc);
  }
  if (!g_shareContent) g_content.reset();
  return rc;
}

void ShareContent(bool share) { g_shareContent = share; }
void DropContent() { g_content.reset(); }

int RunWindow(const Options& o) {
  if (int rc = CheckOutputs(o); rc != kRan) return rc;
  int rc = g_windowRunner ? g_windowRunner(o) : RunWindowMode(o);
  rc = ReportRuntimeErrors(rc);
  g_content.reset();
  return rc;
}

}  // namespace stomp::app
