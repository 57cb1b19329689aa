/*
 * Places a mesh in the world and queues one instance for each of its parts. LookOfPart settles a
 * part's material and colour, Submit puts the part in a matching batch with the object's world
 * matrix, and RaycastMesh tests the same placed triangles. localBounds stands apart from both: a
 * box set by hand changes neither the triangles submitted nor those a ray can hit.
 */
#include "platform/render/ModelRenderer.h"

#include <cmath>

#include "platform/render/DrawList.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/Transform.h"

namespace stomp {

STOMP_REGISTER(ModelRenderer);

void ModelRenderer::Reflect(TypeBuilder<ModelRenderer>& r) {
  r.Base<Renderer>();
  r.Field("mesh", &ModelRenderer::mesh);
  r.Field("boundsCenter", &ModelRenderer::boundsCenter);
  r.Field("boundsSize", &ModelRenderer::boundsSize);
}

Bounds ModelRenderer::localBounds() const {
  // The second member of Bounds is a half size, so a boundsSize of (2, 4, 2) becomes extents (1,
  // 2, 1).
  if (boundsSize != Vector3::Zero()) return {boundsCenter, boundsSize * 0.5f};
  return mesh ? mesh->bounds : Bounds{};
}

PartLook LookOfPart(const Renderer& r, const Mesh::Part& part) {
  if (r.sharedMaterial) return {r.sharedMaterial.get(), r.EffectiveColor()};
  // With no shared material the part must have one of its own, as it is dereferenced here.
  return {part.material.get(), part.material->color * r.EffectiveColor()};
}

float ModelRenderer::RaycastMesh(const Ray& ray) const {
  if (!mesh) return -1;
  const Matrix4x4& world = transform()->localToWorldMatrix();
  float best = -1;
  for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
    const Vector3 a = world.MultiplyPoint3x4(mesh->vertices[mesh->indices[t]].position);
    const Vector3 e1 = world.MultiplyPoint3x4(mesh->vertices[mesh->indices[t + 1]].position) - a;
    const Vector3 e2 = world.MultiplyPoint3x4(mesh->vertices[mesh->indices[t + 2]].position) - a;
    // Moller-Trumbore, both faces.
    const Vector3 p = Vector3::Cross(ray.direction, e2);
    const float det = Vector3::Dot(e1, p);
    // A determinant near zero means the ray runs parallel to the triangle or the triangle has no
    // area, and the divisions below would blow up.
    if (std::fabs(det) < 1e-12f) continue;
    const Vector3 s = ray.origin - a;
    const float u = Vector3::Dot(s, p) / det;
    if (u < 0 || u > 1) continue;
    const Vector3 q = Vector3::Cross(s, e1);
    const float v = Vector3::Dot(ray.direction, q) / det;
    if (v < 0 || u + v > 1) continue;
    const float d = Vector3::Dot(e2, q) / det;
    // Hits behind the origin have a negative d and are dropped. d counts in lengths of
    // ray.direction, so that must be a unit vector for a world distance.
    if (d >= 0 && (best < 0 || d < best)) best = d;
  }
  return best;
}

void ModelRenderer::Submit(PassBuilder& out) const {
  if (!mesh) return;
  const Matrix4x4& world = transform()->localToWorldMatrix();
  for (uint32_t i = 0; i < mesh->parts.size(); ++i) {
    const PartLook look = LookOfPart(*this, mesh->parts[i]);
    const Texture* tex = look.material->mainTexture.get();
    // A tint with alpha below 1 makes the part transparent even when its shader is not.
    const bool transparent = look.material->shader == ShaderKind::Transparent || look.color.a < 1.0f;
    MeshBatch& b =
        out.ModelBatch(mesh.get(), i, look.material->shader, tex, transparent, castShadows, 0, look.material->rim);
    b.instances.push_back({world, look.color});
  }
}

}  // namespace stomp
