// Command line of the stomp runner.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace stomp::app {

// Largest values the command line takes.
inline constexpr uint64_t kMaxFrames = 1000000000;   // --frames
inline constexpr uint64_t kMaxSceneIndex = 1000000;  // --scene as an index
inline constexpr uint64_t kMaxJobs = 64;             // --jobs

struct Options {
  bool headless = false;
  bool help = false;
  std::string dataDir;
  std::string scene;      // index or name; empty: scene 0
  long long frames = -1;  // -1: run until closed (window) / 600 (headless)
  float dt = 1.0f / 60.0f;
  uint64_t seed = 1;
  std::string date;        // YYYY-MM-DD: the calendar date of the run; empty: today's
  bool seedGiven = false;  // without --seed a window run seeds from the clock
  std::string inputFile;
  std::string editsFile;  // window mode: scripted edits of data files (live reload)
  std::string dumpFile;
  std::string screenshotFile;
  std::string audioOutFile;  // headless: the mixed sound of the run as a WAV file
  bool autoplay = false;
  bool schema = false;     // print the level-data schema and exit
  bool check = false;      // read the whole project, report every error and exit
  float reaction = 0;      // the bot's reaction time, seconds
  bool rhythm = false;     // a player holding and letting go at random (implies outcome)
  bool outcome = false;    // print how the level ended and stop soon after (implied by autoplay)
  std::string recordFile;  // window run: write its input as an input script
  std::string profileDir;  // where progress and settings live; headless: none unless given
  bool resetProgress = false;
  int width = 540, height = 960;
  // Batch (--levels, --seeds): every level of the range on every seed of the range, a
  // headless run each in this process (on `jobs` threads), one outcome line each, in run
  // order. Zero: not given.
  int levelsFirst = 0, levelsLast = 0;
  uint64_t seedsFirst = 0, seedsLast = 0;
  bool seedsGiven = false;
  int jobs = 0;  // threads running the batch's runs; 0: one per hardware thread
  // Set by the batch for its runs (not an option): a run ends once its outcome is decided,
  // since nothing shows the result page that would come in after it (no dump, screenshot or
  // window), and its line is all decided then.
  bool endAtOutcome = false;
  bool batch() const { return levelsFirst > 0 || seedsGiven; }
};

// Parses argv; on a bad command line returns nullopt and writes the reason to `error`.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* HelpText();

}  // namespace stomp::app
