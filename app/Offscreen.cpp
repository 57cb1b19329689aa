// Headless screenshots in the programs that have the window's libraries (the desktop's window
// program and the page): a hidden GL context and the GL back end on it.
#include <memory>
#include <string>

#include "app/Window.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/GlWindow.h"

namespace stomp::app {

namespace {
class GlOffscreen : public Offscreen {
 public:
  bool Attach(Engine& engine, std::string& error) override {
    renderer_ = AttachRenderer(engine, error);
    return renderer_ != nullptr;
  }
  bool Write(const std::string& file) override { return renderer_ && WriteScreenshot(*renderer_, file); }
  GlWindow window;

 private:
  GlRenderer* renderer_ = nullptr;  // the engine's render module owns it
};
}  // namespace

std::unique_ptr<Offscreen> OpenOffscreen(int w, int h, std::string& error) {
  auto shot = std::make_unique<GlOffscreen>();
  if (!shot->window.Open(w, h, true, error)) return nullptr;
  return shot;
}

}  // namespace stomp::app
