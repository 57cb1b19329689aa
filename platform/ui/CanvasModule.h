// CanvasModule: keeps the enabled canvases, lays them out, and in the drawing slot turns
// their images and texts into overlay quads for the render module (back to front).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/scene/Module.h"

namespace stomp {

class Canvas;
class Texture;
class Graphic;
class Font;

class CanvasModule : public EngineModule {
 public:
  explicit CanvasModule(Engine& e);
  ~CanvasModule() override;
  int order() const override { return 50; }  // draws before the render module (100)
  void Draw() override;

  void Enrol(Canvas* c);
  // Enabled canvases in drawing order (sortingOrder, then enrolment).
  std::vector<Canvas*> Canvases();
  void LayoutAll();
  // Graphics of a canvas in drawing order (hierarchy order, parents first).
  static std::vector<Graphic*> GraphicsOf(Canvas* c);
  // Text rasterised with the built-in font; cached by text and size. Null without a font.
  const Texture* TextTexture(const std::string& text, int pixelSize);

 private:
  std::vector<Ref<Canvas>> canvases_;
  struct Cached {
    std::shared_ptr<Texture> tex;
    long long lastUsed = 0;
  };
  std::map<std::pair<std::string, int>, Cached> textCache_;
  std::unique_ptr<Font> font_;  // opened on the first text
  bool fontTried_ = false;
};

}  // namespace stomp
