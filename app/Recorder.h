// The --record file: a window run's input as an input script, with the seed, the scene, the
// calendar date and the saved progress (levels reached, settings) it started from, so that a headless run
// with --input replays it frame for frame.
#pragma once

#include <cstdint>
#include <string>

namespace stomp {
class InputModule;
}

namespace stomp::app {

// Writes the recorded events of `input` and the progress record the run started with;
// false (with the reason on stderr) when the file cannot be written.
bool WriteRecording(const std::string& file, const InputModule& input, const std::string& scene, uint64_t seed,
                    const std::string& date, const std::string& progressRecord);

}  // namespace stomp::app
