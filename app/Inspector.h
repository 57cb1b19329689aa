// The inspector of window mode: F1 opens it over the running game and closes it again.
// It shows the scene's hierarchy (click a row's marker to fold or unfold it, its name to
// select it), the selected object's components and fields as the state dump writes them,
// the log's last lines, the frame time and the draw calls. A click in the scene selects the
// object under the pointer by a ray cast through the physics world.
//
// It only looks: it draws into the overlay of the frame (with the canvas's text), takes the
// F1 key and, while open, the clicks meant for it, and never touches an object. It also
// shows a banner over the game (live reload's errors), open or not.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Module.h"

namespace stomp {
struct InputEvent;
struct OverlayQuad;
class GameObject;
class Texture;
}  // namespace stomp

namespace stomp::app {

class Inspector : public EngineModule {
 public:
  explicit Inspector(Engine& e);
  // Draws after the canvas (50) filled the overlay and before the render module (100) sends it.
  int order() const override { return 75; }
  void Draw() override;

  // Routes the input module's events through the inspector (call once).
  void Install();
  // True when the inspector takes the event (the game does not see it).
  bool Filter(const InputEvent& e);

  bool open() const { return open_; }
  GameObject* selected() const;
  void SetStats(double frameMs, long long drawCalls);
  // A message over the game (empty: none).
  void SetBanner(std::string text) { banner_ = std::move(text); }
  const std::string& banner() const { return banner_; }

 private:
  struct Row {
    Rect box;       // pixels
    float markerX;  // right edge of the fold marker
    int64_t id;
  };
  void Click(Vector2 px);
  void Pick(Vector2 px);
  void KeepGlyphs();
  void Text(std::vector<OverlayQuad>& out, const std::string& s, float x, float topY, Color c, float maxWidth = 0);
  void Box(std::vector<OverlayQuad>& out, Rect r, Color c);
  void DrawHierarchy(std::vector<OverlayQuad>& out, Rect area);
  void DrawFields(std::vector<OverlayQuad>& out, Rect area);
  void DrawLog(std::vector<OverlayQuad>& out, Rect area);
  void DrawBanner(std::vector<OverlayQuad>& out, int w, int h);

  bool open_ = false;
  int64_t selected_ = 0;
  std::set<int64_t> expanded_;
  std::vector<Row> rows_;  // as last drawn
  double frameMs_ = 0;
  long long drawCalls_ = 0;
  std::string banner_;
  float font_ = 13, line_ = 17;
  bool fontSet_ = false;
  const Texture* glyphs_[95] = {};  // '!' .. '~', owned by the canvas's text cache
  int screenW_ = 1, screenH_ = 1;
};

}  // namespace stomp::app
