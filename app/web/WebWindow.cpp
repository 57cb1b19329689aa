// The runner's window functions in the browser. The page is the window: there is no blocking
// play loop here (the web entry runs frames from the browser's animation frame), and no
// screenshot files (the page's own capture serves the browser test).
#include <iostream>
#include <memory>

#include "app/Runner.h"
#include "app/Window.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/Engine.h"

namespace stomp::app {

GlRenderer* AttachRenderer(Engine& engine, std::string& error) {
  auto r = std::make_unique<GlRenderer>();
  if (!r->Init(error)) return nullptr;
  GlRenderer* raw = r.get();
  engine.GetModule<RenderModule>().SetBackend(std::move(r));
  return raw;
}

bool WriteScreenshot(const GlRenderer&, const std::string&) {
  std::cerr << "stomp: --screenshot: not available in the browser\n";
  return false;
}

int RunWindowMode(const Options&) {
  std::cerr << "stomp: the browser runs frames from the page, not from a window loop\n";
  return kNoDevice;
}

}  // namespace stomp::app
