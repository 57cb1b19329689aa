/*
 * Gives a built-in mesh its bounds and enters it in a pass's draw batches. Submit picks the batch
 * by what its instances must share (mesh, shader, texture, transparency, shadow casting, rim) and
 * appends what differs, the world matrix and the colour. Without a material it draws Lit,
 * untextured and with rim 0.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/DrawList.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/Transform.h"

namespace stomp {

template <>
struct EnumNames<MeshKind> {
  static constexpr std::pair<const char*, MeshKind> values[] = {
      {"Cube", MeshKind::Cube},         {"Sphere", MeshKind::Sphere}, {"Capsule", MeshKind::Capsule},
      {"Cylinder", MeshKind::Cylinder}, {"Plane", MeshKind::Plane},   {"Quad", MeshKind::Quad}};
};

STOMP_REGISTER(MeshRenderer);

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& r) {
  r.Base<Renderer>();
  r.Field("mesh", &MeshRenderer::mesh);
}

Bounds MeshRenderer::MeshBounds(MeshKind k) {
  switch (k) {
    case MeshKind::Cube:
      // The second triple is half the size: a cube of side 1 reaches 0.5 each way from its centre.
      return {{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
    case MeshKind::Sphere:
      return {{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
    case MeshKind::Capsule:
    case MeshKind::Cylinder:
      return {{0, 0, 0}, {0.5f, 1.0f, 0.5f}};
    case MeshKind::Plane:
      return {{0, 0, 0}, {5.0f, 0.0f, 5.0f}};
    case MeshKind::Quad:
      return {{0, 0, 0}, {0.5f, 0.5f, 0.0f}};
  }
  return {};
}

Bounds MeshRenderer::localBounds() const { return MeshBounds(mesh); }

void MeshRenderer::Submit(PassBuilder& out) const {
  const Material* m = sharedMaterial.get();
  ShaderKind shader = m ? m->shader : ShaderKind::Lit;
  const Texture* tex = m && m->mainTexture ? m->mainTexture.get() : nullptr;
  Color c = EffectiveColor();
  // An effective alpha of 0.5 moves even a Lit mesh to a transparent batch.
  bool transparent = shader == ShaderKind::Transparent || c.a < 1.0f;
  MeshBatch& b = out.Batch(mesh, shader, tex, transparent, castShadows, m ? m->rim : 0.0f);
  b.instances.push_back({transform()->localToWorldMatrix(), c});
}

}  // namespace stomp
