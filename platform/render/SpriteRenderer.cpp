/*
 * Draws a textured rectangle as one quad, centred on the transform and spanned by half-size right
 * and up vectors. These come from the transform or, for a billboard, from the pass. The bounds
 * follow the same choice.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/render/DrawList.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/Transform.h"

namespace stomp {

STOMP_REGISTER(SpriteRenderer);

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& r) {
  r.Base<Renderer>();
  r.Field("color", &SpriteRenderer::color);
  r.Field("sprite", &SpriteRenderer::sprite);
  r.Field("size", &SpriteRenderer::size);
  r.Field("billboard", &SpriteRenderer::billboard);
  r.Field("flipX", &SpriteRenderer::flipX);
}

Bounds SpriteRenderer::localBounds() const { return {{0, 0, 0}, {size.x * 0.5f, size.y * 0.5f, 0.0f}}; }

Bounds SpriteRenderer::bounds() const {
  if (!billboard) return Renderer::bounds();
  // Facing any camera, the quad stays inside the sphere around its centre.
  Vector3 s = transform()->lossyScale();
  // Half the scaled diagonal: a 3 by 4 sprite at scale 1 gives 0.5 * sqrt(9 + 16) = 2.5.
  float r = 0.5f * std::sqrt(size.x * s.x * size.x * s.x + size.y * s.y * size.y * s.y);
  return {transform()->position(), {r, r, r}};
}

void SpriteRenderer::Submit(PassBuilder& out) const {
  Color c = color * EffectiveColor();
  Vector3 s = transform()->lossyScale();
  Vector3 right = billboard ? out.right : transform()->right();
  Vector3 up = billboard ? out.up : transform()->up();
  // Flipping swaps only the u ends, so the picture mirrors while the quad's corners stay put.
  Vector2 uv0{flipX ? 1.0f : 0.0f, 0}, uv1{flipX ? 0.0f : 1.0f, 1};
  QuadBatch& b = out.Quads(sprite.get());
  PassBuilder::AddQuad(b, transform()->position(), right * (size.x * s.x * 0.5f), up * (size.y * s.y * 0.5f), c, uv0,
                       uv1);
}

}  // namespace stomp
