// The runner's frame loop for headless runs, with the optional autoplay bot: it plays the
// level, prints the outcome line and stops a little after the level has ended.
#pragma once

#include "app/Options.h"

namespace stomp {
class Engine;
}

namespace stomp::app {

// Runs the frames of a headless run; returns kRan, or with --autoplay kRan on a win and
// kLost on a loss or an unfinished level.
int RunFrames(const Options& o, Engine& engine);

}  // namespace stomp::app
