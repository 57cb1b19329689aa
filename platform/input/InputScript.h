// Input scripts: a JSON array of events by frame, fed to the input module as if they came
// from a device (tests, headless runs, replays).
//
//   [{"frame": 10, "pointer": "down", "x": 0.5, "y": 0.5}, {"frame": 90, "pointer": "up"},
//    {"frame": 5, "key": "Space", "state": "down"}]
#pragma once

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

// Parses a script's text; throws DataError "file: /pointer: what was expected".
std::vector<ScriptedEvent> ParseInputScript(std::string_view text, const std::string& file);
// Reads the file (a regular file within the JSON size limit) and parses it.
std::vector<ScriptedEvent> ReadInputScript(const std::string& path);

}  // namespace stomp
