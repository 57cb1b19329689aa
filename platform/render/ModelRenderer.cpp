#include "platform/render/ModelRenderer.h"

#include "platform/render/DrawList.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/Transform.h"

namespace stomp {

STOMP_REGISTER(ModelRenderer);

void ModelRenderer::Reflect(TypeBuilder<ModelRenderer>& r) {
  r.Base<Renderer>();
  r.Field("mesh", &ModelRenderer::mesh);
}

Bounds ModelRenderer::localBounds() const { return mesh ? mesh->bounds : Bounds{}; }

PartLook LookOfPart(const Renderer& r, const Mesh::Part& part) {
  if (r.sharedMaterial) return {r.sharedMaterial.get(), r.EffectiveColor()};
  return {part.material.get(), part.material->color * r.EffectiveColor()};
}

void ModelRenderer::Submit(PassBuilder& out) const {
  if (!mesh) return;
  const Matrix4x4& world = transform()->localToWorldMatrix();
  for (uint32_t i = 0; i < mesh->parts.size(); ++i) {
    const PartLook look = LookOfPart(*this, mesh->parts[i]);
    const Texture* tex = look.material->mainTexture.get();
    const bool transparent = look.material->shader == ShaderKind::Transparent || look.color.a < 1.0f;
    MeshBatch& b = out.ModelBatch(mesh.get(), i, look.material->shader, tex, transparent, castShadows, 0);
    b.instances.push_back({world, look.color});
  }
}

}  // namespace stomp
