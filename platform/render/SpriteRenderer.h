// SpriteRenderer: a textured rectangle of `size` metres, in the object's x-y plane or, with
// `billboard`, turned to face the camera.
#pragma once

#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class SpriteRenderer : public Renderer {
 public:
  Color color = Color::White();
  AssetRef<Texture> sprite;
  Vector2 size{1, 1};
  bool billboard = false;
  bool flipX = false;

  Bounds localBounds() const override;
  Bounds bounds() const override;
  void Submit(PassBuilder& out) const override;
  static void Reflect(TypeBuilder<SpriteRenderer>& r);
};

}  // namespace stomp
