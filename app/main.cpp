/*
 * Turns the command line into one choice of run, whose result becomes the process's exit code.
 */
#include <iostream>

#include "app/DataTools.h"
#include "app/Options.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
  using namespace stomp::app;
  // HandOver passes these to execv and gives up if none were remembered.
  RememberCommandLine(argv);
  std::string error;
  auto opts = ParseOptions(argc, argv, error);
  if (!opts) {
    std::cerr << "stomp: " << error << "\n";
    return kBadCommandLine;
  }
  if (opts->help) {
    std::cout << HelpText();
    return kRan;
  }
  // The first match wins, so schema beats check, and check beats a batch.
  if (opts->schema) return PrintSchema();
  if (opts->check) return CheckProject(*opts);
  if (opts->batch()) return RunBatch(*opts);
  return opts->headless ? RunHeadless(*opts) : RunWindow(*opts);
}
