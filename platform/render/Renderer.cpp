/*
 * Keeps a world box, material and property block for a drawn component, and enrols it with the
 * render module when first enabled. The box is recomputed only when the transform's world version
 * or the local box changes. The first material() call swaps the shared reference for a private
 * clone, so later edits through it leave other renderers alone.
 */
#include "platform/render/Renderer.h"

#include "platform/render/RenderModule.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(Renderer);

void Renderer::Reflect(TypeBuilder<Renderer>& r) {
  r.Field("sharedMaterial", &Renderer::sharedMaterial);
  r.Field("castShadows", &Renderer::castShadows);
  r.Field("receiveShadows", &Renderer::receiveShadows);
  r.Field("sortingOrder", &Renderer::sortingOrder);
  r.State("isVisible", &Renderer::visible_);
}

Bounds Renderer::bounds() const {
  const Bounds local = localBounds();
  const Transform* t = transform();
  const uint64_t version = t->worldVersion();
  if (boundsKept_ && version == boundsVersion_ && local.center == boundsLocal_.center &&
      local.extents == boundsLocal_.extents)
    return boundsWorld_;
  boundsWorld_ = Bounds::Transformed(local, t->localToWorldMatrix());
  boundsLocal_ = local, boundsVersion_ = version, boundsKept_ = true;
  return boundsWorld_;
}

Material* Renderer::material() {
  if (!ownsMaterial_) {
    sharedMaterial = sharedMaterial ? sharedMaterial->Clone() : Material::Create(ShaderKind::Lit, Color::White());
    ownsMaterial_ = true;
  }
  return sharedMaterial.get();
}

Color Renderer::EffectiveColor() const {
  static const PropertyId kColor = PropertyToID("_Color");
  if (const Color* c = block_.colors.Find(kColor)) return *c;
  return sharedMaterial ? sharedMaterial->color : Color::White();
}

void Renderer::OnEnable() {
  // OnEnable runs again after each disable, so the flag keeps this renderer from being enrolled
  // twice.
  if (enrolled_) return;
  enrolled_ = true;
  gameObject()->engine().GetModule<RenderModule>().Enrol(this);
}

}  // namespace stomp
