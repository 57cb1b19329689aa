/*
 * Registers interface text and world text, and draws the latter; Text only describes its data
 * here. WorldText asks CanvasModule for a texture of its string and submits it as one quad,
 * centred on the object and spanned by the pass's right and up vectors. Its bounds are estimated
 * from the string alone, without a texture.
 */
#include "platform/ui/Text.h"

#include "platform/render/DrawList.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/ui/CanvasModule.h"

namespace stomp {

template <>
struct EnumNames<TextAnchor> {
  static constexpr std::pair<const char*, TextAnchor> values[] = {
      {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
      {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
      {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
      {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
      {"LowerRight", TextAnchor::LowerRight}};
};

STOMP_REGISTER(Text);
STOMP_REGISTER(WorldText);

void Text::Reflect(TypeBuilder<Text>& r) {
  r.Base<Graphic>();
  r.Field("text", &Text::text);
  r.Field("fontSize", &Text::fontSize);
  r.Field("alignment", &Text::alignment);
}

void WorldText::Reflect(TypeBuilder<WorldText>& r) {
  r.Base<Renderer>();
  r.Field("text", &WorldText::text);
  r.Field("color", &WorldText::color);
  r.Field("fontSize", &WorldText::fontSize);
}

static constexpr float kPixelsPerMetre = 100;

Bounds WorldText::bounds() const {
  // A generous box: glyphs are at most about 0.7 em wide.
  Vector3 s = transform()->lossyScale();
  float em = static_cast<float>(fontSize) / kPixelsPerMetre * std::max({s.x, s.y, s.z});
  // Ten characters of ASCII at fontSize 36 and unit scale give em = 0.36 and half = 0.5 *
  // max(0.36, 2.52) = 1.26. size() counts bytes, so multibyte characters only widen the estimate.
  float half = 0.5f * std::max(em, em * 0.7f * static_cast<float>(text.size()));
  return {transform()->position(), {half, half, half}};
}

void WorldText::Submit(PassBuilder& out) const {
  Engine& e = gameObject()->engine();
  // Returning here also avoids requesting a texture when there is no backend to draw it.
  if (text.empty() || !e.GetModule<RenderModule>().backend()) return;
  const Texture* tex = e.GetModule<CanvasModule>().TextTexture(text, fontSize);
  if (!tex) return;
  Vector3 s = transform()->lossyScale();
  // Half extents in metres: a texture 200 pixels wide at scale 1 gives 0.5 * 200 / 100 = 1, a quad
  // 2 metres across.
  float hw = 0.5f * static_cast<float>(tex->width()) / kPixelsPerMetre * s.x;
  float hh = 0.5f * static_cast<float>(tex->height()) / kPixelsPerMetre * s.y;
  PassBuilder::AddQuad(out.Quads(tex), transform()->position(), out.right * hw, out.up * hh, color * EffectiveColor());
}

}  // namespace stomp
