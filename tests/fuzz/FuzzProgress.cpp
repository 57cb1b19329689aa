// Fuzz target: the saved progress record. A record is read as the game reads it at start
// and merged as a save merges with it; what comes out is always a record that reads, and a
// save never lowers the level reached below either side's.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/flow/Progress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using stomp::Progress;
  const std::string text(reinterpret_cast<const char*>(bytes), size);
  std::string error;
  Progress saved;
  const bool ours = Progress::Parse(text, saved, error);
  if (ours) {
    // What was read writes back to the same values.
    Progress again;
    if (!Progress::Parse(saved.Serialize(), again, error) || again.reached != saved.reached ||
        again.last != saved.last || !(again.settings == saved.settings))
      std::abort();
  }
  Progress mine;
  mine.reached = 3;
  mine.last = 2;
  mine.settings.music = false;
  Progress merged;
  if (!Progress::Parse(Progress::Merge(&text, mine), merged, error)) std::abort();
  if (merged.reached < mine.reached || (ours && merged.reached < saved.reached)) std::abort();
  if (merged.last != mine.last || !(merged.settings == mine.settings)) std::abort();
  return 0;
}
