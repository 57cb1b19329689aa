// Progress: what the game keeps between runs: the furthest level reached, the level
// played last, whether the last level has been won, the bests of the streets built in the
// game (the day's and the endless one's) and the player's settings (sound, music,
// vibration, reduced motion). It lives in the installed storage as one small text record,
// written whenever it changes; without a storage (a headless run without --profile)
// nothing is read or written.
//
// The record: a first line "stomp progress 2", then one "name=number" a line; a level's
// best is "stars.N" (1 to 3) and "time.N" (milliseconds). A record of version 1 (without
// bests) is read as it is and written back as version 2. Names this version does not know
// are skipped when read and kept when saved over. A save merges with the record saved
// meanwhile (another run of the same profile): counters of progress keep the larger value
// (a day's best: the later day's, or the larger of one day's), a level's best the better of
// both (more stars, the shorter time), the player's choices (last level, settings, the
// giant's outfit) take this run's.
#pragma once

#include <map>
#include <string>

namespace stomp {

// The languages the game speaks, by the settings' language number.
inline constexpr const char* kLanguages[] = {"en", "de"};
inline constexpr int kLanguageCount = 2;

struct PlayerSettings {
  bool sound = true;
  bool music = true;
  bool vibration = true;
  int language = -1;           // into kLanguages; -1: the system's language
  bool reducedMotion = false;  // no camera shake, no slow motion, no fast flashes
  bool operator==(const PlayerSettings&) const = default;
};

// A level's best: the most stars earned in one win and the shortest winning time.
struct LevelBest {
  int stars = 0;
  int timeMs = 0;  // 0: not won yet
  bool operator==(const LevelBest&) const = default;
};

class Progress {
 public:
  static constexpr const char* kRecord = "progress.txt";
  static constexpr const char* kHeader = "stomp progress 2";    // the record's first line
  static constexpr const char* kHeaderV1 = "stomp progress 1";  // read, and upgraded on save

  int reached = 1;  // highest level (scene build index) the player may pick
  int last = 0;     // level played last; 0 before the first
  PlayerSettings settings;
  std::map<int, LevelBest> best;  // by level
  int outfit = 0;                 // the giant's outfit chosen on the title; 0: his own clothes
  bool finished = false;          // the last level has been won: the endless street is open
  int dailyDate = 0;              // the date (YYYYMMDD) of the street of the day last walked; 0: none
  int dailyBest = 0;              // metres: the best walk down that date's street
  int endlessBest = 0;            // metres: the longest walk down the endless street

  int TotalStars() const;

  static Progress& Get();
  // Reads the record: missing means a fresh start; unreadable or malformed means a fresh
  // start with a warning. Never fails.
  static void Load();
  // A fresh start, and the saved record removed.
  static void Reset();
  // Writes the record (merged with the one saved); when it cannot be written the game
  // plays on and says so once.
  static void Save();

  static void LevelStarted(int level);
  // Unlocks the level after `level` (up to `levelCount`, the number of levels).
  static void LevelWon(int level, int levelCount);
  // Keeps a win's stars and time (seconds) where they beat the level's best, and saves.
  static void LevelResult(int level, int stars, float seconds);
  // The level the title offers first: the furthest one reached, within 1..levelCount.
  static int NextLevel(int levelCount);
  // The street of the day of `date` (YYYYMMDD) walked `metres` far; a best of an older day
  // is dropped. True when it is that day's new best.
  static bool DailyWalked(int date, int metres);
  // The best walk of the street of `date`; 0 when there is none.
  static int DailyBest(int date);
  // The endless street walked `metres` far; true when it is the new best.
  static bool EndlessWalked(int metres);
  // Pushes the settings to the audio manager (mixer volumes) and the haptics switch.
  static void ApplySettings();

  std::string Serialize() const;
  // False (with the reason) for a record that is not one of ours; `out` is then untouched.
  static bool Parse(const std::string& text, Progress& out, std::string& error);
  // The record to save over `saved` (null: none, or one that is not ours) for `mine`.
  static std::string Merge(const std::string* saved, const Progress& mine);
};

}  // namespace stomp
