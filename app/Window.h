// Window mode and screenshots: a GL 3.3 context on an SDL window (shown for play, hidden
// on the off-screen driver for headless screenshots), the play loop with vsync and a steady
// frame pace, and PNG capture of a frame.
#pragma once

#include <string>

#include "app/Options.h"
#include "platform/render/GlWindow.h"

namespace stomp {
class Engine;
class GlRenderer;
}  // namespace stomp

namespace stomp::app {

using stomp::GlWindow;  // the window and context live in platform/render

// Makes the GL back end and gives it to the engine's render module; null (with `error`)
// when the context cannot serve it.
GlRenderer* AttachRenderer(Engine& engine, std::string& error);
// Writes the renderer's last frame to a PNG; false with a message on stderr.
bool WriteScreenshot(const GlRenderer& renderer, const std::string& file);
// The play loop of window mode (scene, input, pace, pause, screenshot, dump).
int RunWindowMode(const Options& o);

}  // namespace stomp::app
