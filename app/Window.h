// Window mode and screenshots: a GL 3.3 context on an SDL window (shown for play, hidden
// on the off-screen driver for headless screenshots), the play loop with vsync and a steady
// frame pace, and PNG capture of a frame.
//
// The headless program (app/headless) links none of the window's libraries: there, opening
// a window or an off-screen context hands the whole run over to the window program beside
// it, which is this program with them.
#pragma once

#include <memory>
#include <string>

#include "app/Options.h"

namespace stomp {
class Engine;
class GlRenderer;
}  // namespace stomp

namespace stomp::app {

// A headless run's picture of its last frame (--screenshot): an off-screen GL context that
// outlives the engine, and the renderer on it.
class Offscreen {
 public:
  virtual ~Offscreen() = default;
  // Gives the engine's render module the GL back end; false with `error` when it cannot.
  virtual bool Attach(Engine& engine, std::string& error) = 0;
  // The last frame as a PNG; false with a message on stderr.
  virtual bool Write(const std::string& file) = 0;
};
// Null with `error` when there is no context of that size to be had.
std::unique_ptr<Offscreen> OpenOffscreen(int w, int h, std::string& error);

// Makes the GL back end and gives it to the engine's render module; null (with `error`)
// when the context cannot serve it.
GlRenderer* AttachRenderer(Engine& engine, std::string& error);
// Writes the renderer's last frame to a PNG; false with a message on stderr.
bool WriteScreenshot(const GlRenderer& renderer, const std::string& file);
// The play loop of window mode (scene, input, pace, pause, screenshot, dump).
int RunWindowMode(const Options& o);

}  // namespace stomp::app
