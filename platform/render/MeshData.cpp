/*
 * Generates the built-in meshes from formulas. Build picks a shape, and the helpers append
 * vertices and indices to the same MeshData, each offsetting its indices by the vertex count it
 * finds, so several pieces can share one mesh. The helpers need not care about triangle order: a
 * last pass turns round the triangles that wind the wrong way, judging by the vertex normals,
 * which must therefore point outwards.
 */
#include "platform/render/MeshData.h"

#include "platform/render/MeshRenderer.h"

namespace stomp {

namespace {

// Adds one rectangle with corners at centre ± u * hu ± v * hv, where hu and hv are half its sides.
// Faces share no vertices, so each keeps a flat normal and the full 0..1 texture square: a cube
// has 6 * 4 = 24 vertices and 36 indices.
void Face(MeshData& m, Vector3 n, Vector3 u, Vector3 v, Vector3 centre, float hu, float hv) {
  uint32_t base = static_cast<uint32_t>(m.vertices.size());
  Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  Vector3 corners[4] = {centre - u * hu - v * hv, centre + u * hu - v * hv, centre + u * hu + v * hv,
                        centre - u * hu + v * hv};
  for (int i = 0; i < 4; ++i) m.vertices.push_back({corners[i], n, uvs[i]});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A latitude-longitude sphere of radius r; the upper half lifted by `stretch`, the lower
// half lowered by it (a capsule when stretch > 0).
void Sphere(MeshData& m, float r, float stretch, int rings = 16, int segs = 24) {
  uint32_t base = static_cast<uint32_t>(m.vertices.size());
  for (int i = 0; i <= rings; ++i) {
    float th = Mathf::PI * static_cast<float>(i) / static_cast<float>(rings);
    // Column segs repeats the position of column 0 with u = 1, so the texture does not run
    // backwards across the seam. The defaults give 17 * 25 = 425 vertices.
    for (int j = 0; j <= segs; ++j) {
      float ph = 2 * Mathf::PI * static_cast<float>(j) / static_cast<float>(segs);
      Vector3 n{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
      // A capsule gets no extra ring: the band between the last lifted and the first lowered ring
      // stretches into its wall. With r and stretch both 0.5 the top lies at y = 1.
      Vector3 p = n * r + Vector3{0, n.y >= 0 ? stretch : -stretch, 0};
      m.vertices.push_back({p, n, {static_cast<float>(j) / segs, 1.0f - static_cast<float>(i) / rings}});
    }
  }
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segs; ++j) {
      uint32_t a = base + static_cast<uint32_t>(i * (segs + 1) + j), b = a + static_cast<uint32_t>(segs + 1);
      m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
}

void Cylinder(MeshData& m, float r, float halfH, int segs = 24) {
  uint32_t base = static_cast<uint32_t>(m.vertices.size());
  for (int j = 0; j <= segs; ++j) {
    float ph = 2 * Mathf::PI * static_cast<float>(j) / static_cast<float>(segs);
    Vector3 n{std::cos(ph), 0, std::sin(ph)};
    m.vertices.push_back({n * r + Vector3{0, -halfH, 0}, n, {static_cast<float>(j) / segs, 0}});
    m.vertices.push_back({n * r + Vector3{0, halfH, 0}, n, {static_cast<float>(j) / segs, 1}});
  }
  for (int j = 0; j < segs; ++j) {
    uint32_t a = base + static_cast<uint32_t>(2 * j);
    m.indices.insert(m.indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
  }
  // The caps need their own vertices because the wall's normals point sideways. Both caps list
  // triangles in the same order, so FixWinding has to turn the bottom one.
  for (float side : {-1.0f, 1.0f}) {
    uint32_t c = static_cast<uint32_t>(m.vertices.size());
    Vector3 n{0, side, 0};
    m.vertices.push_back({{0, side * halfH, 0}, n, {0.5f, 0.5f}});
    for (int j = 0; j <= segs; ++j) {
      float ph = 2 * Mathf::PI * static_cast<float>(j) / static_cast<float>(segs);
      m.vertices.push_back({{std::cos(ph) * r, side * halfH, std::sin(ph) * r},
                            n,
                            {0.5f + 0.5f * std::cos(ph), 0.5f + 0.5f * std::sin(ph)}});
    }
    for (int j = 0; j < segs; ++j)
      m.indices.insert(m.indices.end(), {c, c + 1 + static_cast<uint32_t>(j), c + 2 + static_cast<uint32_t>(j)});
  }
}

// Makes every triangle wind as the header promises, whatever order the builders used:
// with y up and z forward (left-handed), an outward face seen counter-clockwise on screen
// has cross(b - a, c - a) pointing into the mesh.
void FixWinding(MeshData& m) {
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const auto& a = m.vertices[m.indices[t]];
    const auto& b = m.vertices[m.indices[t + 1]];
    const auto& c = m.vertices[m.indices[t + 2]];
    // The summed normals stand for "outwards", which also works where the three differ, as on a
    // sphere.
    Vector3 n = a.normal + b.normal + c.normal;
    if (Vector3::Dot(Vector3::Cross(b.position - a.position, c.position - a.position), n) > 0)
      std::swap(m.indices[t + 1], m.indices[t + 2]);
  }
}

}  // namespace

// The sizes must agree with the half-sizes in MeshRenderer::MeshBounds. A kind outside the list
// gives an empty mesh.
MeshData MeshData::Build(MeshKind kind) {
  MeshData m;
  switch (kind) {
    case MeshKind::Cube:
      Face(m, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0.5f, 0, 0}, 0.5f, 0.5f);
      Face(m, {-1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {-0.5f, 0, 0}, 0.5f, 0.5f);
      Face(m, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0.5f, 0}, 0.5f, 0.5f);
      Face(m, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}, {0, -0.5f, 0}, 0.5f, 0.5f);
      Face(m, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 0.5f}, 0.5f, 0.5f);
      Face(m, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}, {0, 0, -0.5f}, 0.5f, 0.5f);
      break;
    case MeshKind::Sphere:
      Sphere(m, 0.5f, 0);
      break;
    case MeshKind::Capsule:
      Sphere(m, 0.5f, 0.5f);
      break;
    case MeshKind::Cylinder:
      Cylinder(m, 0.5f, 1.0f);
      break;
    case MeshKind::Plane:
      Face(m, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, 5, 5);
      break;
    case MeshKind::Quad:
      Face(m, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, 0.5f, 0.5f);
      break;
  }
  FixWinding(m);
  return m;
}

}  // namespace stomp
