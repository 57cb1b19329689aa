// The runner's frame loop for headless runs, with the optional autoplay bot: it plays the
// level, prints the outcome line and stops a little after the level has ended.
#pragma once

#include "app/Options.h"

namespace stomp {
class Engine;
class AutoPilot;
}  // namespace stomp

namespace stomp::app {

// Runs the frames of a headless run; returns kRan, or with --autoplay kRan on a win and
// kLost on a loss or an unfinished level.
int RunFrames(const Options& o, Engine& engine);

// The bot of --autoplay on its own object of the current scene (window runs drive it too).
AutoPilot* StartAutoPilot(Engine& engine, const Options& o);
// True once the bot's level has ended and the result page has had its time to come in.
bool AutoPilotDone(const AutoPilot* pilot);
// The same once `framesAfterEnd` frames have followed the outcome.
bool AutoPilotDone(const AutoPilot* pilot, long long framesAfterEnd);
// Prints the outcome line; kRan on a win, kLost otherwise.
int ReportOutcome(const AutoPilot* pilot, const Engine& engine, const Options& o);

}  // namespace stomp::app
