// The level makers' tools of the runner: the schema of level data and the project checker.
#pragma once

#include "app/Options.h"

namespace stomp::app {

// Writes the JSON Schema of level data to stdout; returns the exit code.
int PrintSchema();
// Reads the whole project without running a frame and prints every error as
// "file: /pointer: message" (stderr) and every unreferenced file as a warning; exit code 3
// when there was an error, else 0.
int CheckProject(const Options& o);

}  // namespace stomp::app
