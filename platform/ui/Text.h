// Text: interface text drawn with a real font (DejaVu Sans) in its rectangle, aligned by
// `alignment`. WorldText: the same text as a 3D object facing the camera, `fontSize`
// pixels tall at one metre per 100 pixels.
#pragma once

#include <string>

#include "platform/render/Renderer.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/ui/Graphic.h"

namespace stomp {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 36;
  TextAnchor alignment = TextAnchor::MiddleCenter;

  static void Reflect(TypeBuilder<Text>& r);
};

class WorldText : public Renderer {
 public:
  std::string text;
  Color color = Color::White();
  int fontSize = 36;

  Bounds bounds() const override;
  void Submit(PassBuilder& out) const override;
  static void Reflect(TypeBuilder<WorldText>& r);
};

}  // namespace stomp
