// Application: what game code may ask of the program around it. Quit() asks the runner to
// end the run after the current frame (the title's back key, say); the runner reads
// quitRequested() between frames.
#pragma once

namespace stomp {

class Application {
 public:
  static void Quit();
  static bool quitRequested();
  static void ResetQuit();  // a new run starts without the request
};

}  // namespace stomp
