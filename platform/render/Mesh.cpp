/*
 * Handles a mesh's vertices on the CPU: SkinPoint poses one vertex from a joint palette, and
 * RecomputeBounds fits the box to the stored positions, so it has to run again after they change.
 */
#include "platform/render/Mesh.h"

#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(Mesh);

void Mesh::Reflect(TypeBuilder<Mesh>&) {}

Vector3 Mesh::SkinPoint(const Vertex& v, const Matrix4x4* palette) {
  Matrix4x4 blend;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) blend.m[r][c] = 0;
  for (int i = 0; i < 4; ++i) {
    const float w = v.weights[i];
    // A slot without weight skips the palette lookup, so its joint number is not used.
    if (w == 0) continue;
    const Matrix4x4& j = palette[v.joints[i]];
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) blend.m[r][c] += j.m[r][c] * w;
  }
  return blend.MultiplyPoint3x4(v.position);
}

void Mesh::RecomputeBounds() {
  if (vertices.empty()) {
    bounds = {};
    return;
  }
  // Starting from a vertex, not from zero, keeps the origin out of the box.
  Vector3 lo = vertices[0].position, hi = lo;
  for (const Vertex& v : vertices) {
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
  }
  bounds = Bounds::FromMinMax(lo, hi);
}

}  // namespace stomp
