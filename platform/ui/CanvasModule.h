// CanvasModule: keeps the enabled canvases, lays them out, and in the drawing slot turns
// their images and texts into overlay quads for the render module (back to front).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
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
  // Enabled canvases in drawing order (sortingOrder, then enrolment), into `out` (cleared
  // first; a caller that keeps its vector allocates nothing once warm).
  void Canvases(std::vector<Canvas*>& out);
  void LayoutAll();
  // Graphics of a canvas in drawing order (hierarchy order, parents first), into `out`.
  static void GraphicsOf(Canvas* c, std::vector<Graphic*>& out);
  // Text rasterised with the built-in font; cached by text and size. Null without a font.
  const Texture* TextTexture(const std::string& text, int pixelSize);

 private:
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Canvas*> layoutCanvases_, drawCanvases_;  // kept across frames
  std::vector<Graphic*> drawGraphics_;
  // Text textures by text and size; looked up by a view of the text, without a copy.
  struct TextKeyLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return a.second != b.second ? a.second < b.second : std::string_view(a.first) < std::string_view(b.first);
    }
  };
  struct Cached {
    std::shared_ptr<Texture> tex;
    long long lastUsed = 0;
  };
  std::map<std::pair<std::string, int>, Cached, TextKeyLess> textCache_;
  std::unique_ptr<Font> font_;  // opened on the first text
  bool fontTried_ = false;
};

}  // namespace stomp
