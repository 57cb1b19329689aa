// Input scripts: a JSON array of events by frame, fed to the input module as if they came
// from a device (tests, headless runs, replays).
//
//   [{"frame": 10, "pointer": "down", "x": 0.5, "y": 0.5}, {"frame": 90, "pointer": "up"},
//    {"frame": 5, "key": "Space", "state": "down"}]
// A pointer event with "finger": 1 is a second finger, which taps the interface only.
//
// A recorded run wraps the same array with the seed and scene it was played from, and the
// saved progress it started with (the record's names and whole numbers):
//   {"seed": 7, "scene": "Level 1", "date": "2027-01-31", "progress": {"reached": 4}, "events": [...]}
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/input/Input.h"

namespace stomp {

struct ScriptedEvent {
  long long frame = 0;
  InputEvent event;
};

struct InputScript {
  std::vector<ScriptedEvent> events;
  std::optional<uint64_t> seed;      // a recorded run's seed
  std::optional<std::string> scene;  // a recorded run's scene name
  std::optional<std::string> date;   // a recorded run's calendar date, YYYY-MM-DD
  // A recorded run's saved progress at its start, name by name, in the file's order.
  std::optional<std::vector<std::pair<std::string, long long>>> progress;
};

// Parses a script's text; throws DataError "file: /pointer: what was expected".
InputScript ParseInputScript(std::string_view text, const std::string& file);
// Reads the file (a regular file within the JSON size limit) and parses it.
InputScript ReadInputScript(const std::string& path);

}  // namespace stomp
