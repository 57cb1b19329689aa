/*
 * Holds the current run's progress in a per-thread object and moves it to and from storage. Load
 * fills it; the functions that report play change it and call Save only when a value has changed.
 * Save writes a merge with the stored record and then adopts the merged result, so what another
 * run saved also reaches memory.
 */
#include "game/flow/Progress.h"

#include <algorithm>
#include <cmath>

#include "game/flow/HapticManager.h"
#include "kit/audio/AudioManager.h"
#include "platform/core/Log.h"
#include "platform/services/Localization.h"
#include "platform/services/Storage.h"

namespace stomp {

namespace {
// The run's (a batch's runs on several threads each have their own).
thread_local Progress g_progress;
thread_local bool g_saveWarned = false;
}  // namespace

Progress& Progress::Get() { return g_progress; }

void Progress::Load() {
  // Reset first, so that the early returns below and a failed Parse leave a fresh start.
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
  std::string error, merged;
  const bool saved = s->Update(
      kRecord, [&merged](const std::string* old) { return merged = Merge(old, g_progress); }, error);
  // What another run saved meanwhile (a level it reached) counts in this one from now on.
  if (saved) {
    Progress now;
    if (Parse(merged, now, error)) g_progress = now;
    return;
  }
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
  // Winning level 8 of 8 gives next = 8, which is already reached; without this flag the check
  // below would return before finished is set and saved.
  const bool last = levelCount > 0 && level >= levelCount && !g_progress.finished;
  int next = std::min(level + 1, std::max(levelCount, 1));
  if (next <= g_progress.reached && !last) return;
  g_progress.reached = std::max(next, g_progress.reached);
  g_progress.finished = g_progress.finished || last;
  Save();
}

void Progress::LevelResult(int level, int stars, float seconds) {
  if (level < 1 || stars < 1) return;
  LevelBest& b = g_progress.best[level];
  const LevelBest was = b;
  b.stars = std::max(b.stars, std::min(stars, 3));
  // Rounded to milliseconds and at least 1, because 0 stands for not won: 12.3456 s becomes 12346.
  const int ms = std::max(static_cast<int>(std::lround(seconds * 1000.0f)), 1);
  if (b.timeMs == 0 || ms < b.timeMs) b.timeMs = ms;
  // Compared with the copy taken above, so a win that beats neither best writes nothing.
  if (!(b == was)) Save();
}

bool Progress::DailyWalked(int date, int metres) {
  if (date < g_progress.dailyDate) return false;  // a run of a day already gone by
  // A new day starts at 0, so a walk of 1 metre is already its best; a walk of 0 changes the date
  // in memory without a save.
  if (date > g_progress.dailyDate) g_progress.dailyDate = date, g_progress.dailyBest = 0;
  if (metres <= g_progress.dailyBest) return false;
  g_progress.dailyBest = metres;
  Save();
  return true;
}

int Progress::DailyBest(int date) { return date == g_progress.dailyDate ? g_progress.dailyBest : 0; }

bool Progress::EndlessWalked(int metres) {
  if (metres <= g_progress.endlessBest) return false;
  g_progress.endlessBest = metres;
  Save();
  return true;
}

// The upper bound is at least 1 because the clamp needs an ordered range; with no levels the
// answer is 1.
int Progress::NextLevel(int levelCount) { return std::clamp(g_progress.reached, 1, std::max(levelCount, 1)); }

void Progress::ApplySettings() {
  const PlayerSettings& s = g_progress.settings;
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->SfxVolume(s.sound ? 1.0f : 0.0f);
    audio->EnvVolume(s.sound ? 1.0f : 0.0f);
    audio->MusicVolume(s.music ? 1.0f : 0.0f);
  }
  if (HapticManager* haptics = HapticManager::Instance()) haptics->SetEnabled(s.vibration);
  // A language of -1 skips this and leaves the current one in place.
  if (s.language >= 0 && Localization::CurrentLanguage() != kLanguages[s.language])
    Localization::SetLanguage(kLanguages[s.language]);
}

}  // namespace stomp
