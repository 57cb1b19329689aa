// The runner: loads the project and plays it headless or in a window.
#pragma once

#include <cstdint>
#include <string>

#include "app/Options.h"

namespace stomp {
class Engine;
class Content;
}  // namespace stomp

namespace stomp::app {

enum ExitCode { kRan = 0, kLost = 1, kBadCommandLine = 2, kBadData = 3, kNoDevice = 4 };

int RunHeadless(const Options& o);
// What every headless run of the process shares (the log's echo, the sound back end's
// drivers, the folder of sounds made ahead): RunHeadless does it; a batch once, before its
// threads start.
void SetUpHeadless(const Options& o);
// One headless run after SetUpHeadless; its text goes through Console.
int RunHeadlessRun(const Options& o);
// The runs of a batch (Options::batch) on Options::jobs threads, one outcome line each,
// in run order whatever the number of threads; the worst exit code.
int RunBatch(const Options& o);
// While sharing, the runs on one thread read the data folder once (the first run's reading
// is kept for the thread's next ones); DropContent lets the thread's reading go.
void ShareContent(bool share);
void DropContent();
int RunWindow(const Options& o);

// Shared set-up of both modes: project, seed, input script, first scene.
// Returns kRan or an error code (with the message written to stderr).
int Prepare(const Options& o, Engine& engine, Content*& content);
// Scene index from a scene's index or name; -1 with a message naming `where` it came from
// ("--scene", or a recording's file and field) when unknown.
int ResolveScene(const std::string& scene, const std::string& where, const Content& content);
int WriteDump(const Options& o, Engine& engine);
// The seed the shared random generator was started with (the clock's, in a window run
// without --seed).
uint64_t SeedInUse();
// The saved progress the run started from (its record's text).
const std::string& ProgressAtStart();
// The calendar date the run started on (--date, a replay's, or today's), YYYY-MM-DD.
const std::string& DateAtStart();

// The program's own arguments as main() had them (null-terminated), for a program that
// hands its run over to another.
void RememberCommandLine(char** argv);
char** CommandLine();

// Window mode and off-screen screenshots plug in here (set by the render module's runner
// part); null until then.
using WindowRunner = int (*)(const Options& o);
void SetWindowRunner(WindowRunner fn);

}  // namespace stomp::app
