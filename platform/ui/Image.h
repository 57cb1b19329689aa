// Image: a coloured, optionally textured rectangle; `Filled` images draw only fillAmount of
// their rectangle, from the left (Horizontal) or the bottom (Vertical).
#pragma once

#include "platform/scene/Asset.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/ui/Graphic.h"

namespace stomp {

class Texture;

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical };
  AssetRef<Texture> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;

  static void Reflect(TypeBuilder<Image>& r);
};

}  // namespace stomp
