#include "game/flow/Progress.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "game/flow/HapticManager.h"
#include "kit/audio/AudioManager.h"
#include "platform/core/Log.h"
#include "platform/services/Localization.h"
#include "platform/services/Storage.h"

namespace stomp {

namespace {
constexpr const char* kHeader = "stomp progress 1";
Progress g_progress;
bool g_saveWarned = false;

bool ParseInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

Progress& Progress::Get() { return g_progress; }

std::string Progress::Serialize() const {
  std::ostringstream o;
  o << kHeader << "\n"
    << "reached=" << reached << "\n"
    << "last=" << last << "\n"
    << "sound=" << settings.sound << "\n"
    << "music=" << settings.music << "\n"
    << "vibration=" << settings.vibration << "\n";
  if (settings.language >= 0) o << "language=" << settings.language << "\n";
  return o.str();
}

bool Progress::Parse(const std::string& text, Progress& out, std::string& error) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kHeader) {
    error = "not a progress record (first line is not \"" + std::string(kHeader) + "\")";
    return false;
  }
  Progress p;
  int n = 1;
  while (std::getline(in, line)) {
    ++n;
    if (line.empty()) continue;
    auto eq = line.find('=');
    int v = 0;
    if (eq == std::string::npos || !ParseInt(line.substr(eq + 1), v)) {
      error = "line " + std::to_string(n) + ": expected name=number, got \"" + line + "\"";
      return false;
    }
    std::string key = line.substr(0, eq);
    bool flag = v != 0;
    if (key == "reached")
      p.reached = v;
    else if (key == "last")
      p.last = v;
    else if (key == "sound")
      p.settings.sound = flag;
    else if (key == "music")
      p.settings.music = flag;
    else if (key == "vibration")
      p.settings.vibration = flag;
    else if (key == "language")
      p.settings.language = v >= 0 && v < kLanguageCount ? v : -1;
    // Names from a later version are skipped, so an older game still reads the record.
  }
  if (p.reached < 1 || p.last < 0) {
    error = "reached or last level out of range";
    return false;
  }
  out = p;
  return true;
}

void Progress::Load() {
  g_progress = Progress{};
  g_saveWarned = false;
  Storage* s = Storage::Current();
  if (!s) return;
  std::string text, error;
  switch (s->Read(kRecord, text, error)) {
    case Storage::Result::Missing:
      return;
    case Storage::Result::Failed:
      Log::Warning("Progress: cannot read the saved progress (" + error + "); starting fresh");
      return;
    case Storage::Result::Ok:
      break;
  }
  if (!Parse(text, g_progress, error))
    Log::Warning("Progress: the saved progress in " + s->Where() + " is damaged (" + error + "); starting fresh");
}

void Progress::Reset() {
  g_progress = Progress{};
  Storage* s = Storage::Current();
  std::string error;
  if (s && !s->Remove(kRecord, error)) Log::Warning("Progress: cannot clear the saved progress (" + error + ")");
}

void Progress::Save() {
  Storage* s = Storage::Current();
  if (!s) return;
  std::string error;
  if (s->Write(kRecord, g_progress.Serialize(), error)) return;
  if (!g_saveWarned)
    Log::Warning("Progress: cannot save progress (" + error + "); the game plays on without saving it");
  g_saveWarned = true;
}

void Progress::LevelStarted(int level) {
  if (g_progress.last == level) return;
  g_progress.last = level;
  Save();
}

void Progress::LevelWon(int level, int levelCount) {
  int next = std::min(level + 1, std::max(levelCount, 1));
  if (next <= g_progress.reached) return;
  g_progress.reached = next;
  Save();
}

int Progress::NextLevel(int levelCount) { return std::clamp(g_progress.reached, 1, std::max(levelCount, 1)); }

void Progress::ApplySettings() {
  const PlayerSettings& s = g_progress.settings;
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->SfxVolume(s.sound ? 1.0f : 0.0f);
    audio->EnvVolume(s.sound ? 1.0f : 0.0f);
    audio->MusicVolume(s.music ? 1.0f : 0.0f);
  }
  if (HapticManager* haptics = HapticManager::Instance()) haptics->SetEnabled(s.vibration);
  if (s.language >= 0 && Localization::CurrentLanguage() != kLanguages[s.language])
    Localization::SetLanguage(kLanguages[s.language]);
}

}  // namespace stomp
