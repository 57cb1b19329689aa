// The level makers' tools of window mode, as the play loop uses them: the inspector (F1)
// and live reload, with the loop's frame time and draw calls.
#pragma once

#include <memory>
#include <string>

#include "app/Options.h"

namespace stomp {
class Engine;
}

namespace stomp::app {

class Inspector;
class LiveReload;

class WindowTools {
 public:
  WindowTools();
  ~WindowTools();
  // After the first scene loaded; returns kRan or an exit code (message on stderr).
  int Start(const Options& o, Engine& engine);
  // Before each frame: scripted edits, changed files, reload.
  void BeforeFrame(long long frame);
  // After each frame: its duration in seconds (wall clock) and the renderer's draw calls.
  void AfterFrame(double seconds, long long drawCalls);

 private:
  Inspector* inspector_ = nullptr;  // an engine module
  std::unique_ptr<LiveReload> reload_;
  double sum_ = 0;
  int count_ = 0;
};

}  // namespace stomp::app
