/*
 * Builds a frame's draw data and recycles its storage. A pass comes from DrawList::AddPass; a
 * PassBuilder on it finds or makes batches, the caller fills their arrays, and Finish then keys
 * and sorts the mesh batches. Clear moves the emptied arrays and passes to the spare lists, from
 * which AddPass, NewBatch and Quads take them again. Passes and batches are handed out as
 * references into vectors, so adding another pass or batch can invalidate earlier ones.
 * SliceLongBoxes stands apart and only cuts up box instances.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace stomp {

// Once one box needs cutting, the others are copied to `out` as well, so the caller can draw `out`
// in place of `in`. The two must be different vectors, since `out` grows while `in` is read, and
// `length` must be above zero.
bool SliceLongBoxes(const std::vector<MeshInstance>& in, float above, float length, std::vector<MeshInstance>& out) {
  auto pieces = [&](const Matrix4x4& m, int axis) {
    // The matrix column for an axis is that unit box edge in world space, so its length is the
    // box's size there.
    const float* c = m.m[axis];
    // With above 50 and length 30, an edge of 100 gives ceil(3.33) = 4 slices of 25. At the cap of
    // 64, slices may be longer than `length`.
    const float len = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    // At most 64 a side: a box the size of a county still draws in bounded time.
    return len > above ? std::min(static_cast<int>(std::ceil(len / length)), 64) : 1;
  };
  bool any = false;
  for (const MeshInstance& b : in)
    for (int a = 0; a < 3 && !any; ++a) any = pieces(b.model, a) > 1;
  if (!any) return false;
  for (const MeshInstance& b : in) {
    const int n[3] = {pieces(b.model, 0), pieces(b.model, 1), pieces(b.model, 2)};
    // A slice is the box's matrix with each axis shortened to 1/n and moved to the slice's
    // centre in the box's own coordinates.
    Matrix4x4 slice = b.model;
    // Only the three axis columns are scaled; the translation is written for each slice below.
    for (int a = 0; a < 3; ++a)
      for (int r = 0; r < 3; ++r) slice.m[a][r] = b.model.m[a][r] / static_cast<float>(n[a]);
    for (int i = 0; i < n[0]; ++i)
      for (int j = 0; j < n[1]; ++j)
        for (int k = 0; k < n[2]; ++k) {
          // With n = 4 the centres along an axis are -0.375, -0.125, 0.125 and 0.375; with n = 1
          // the centre is 0, so the box is unchanged.
          const Vector3 centre{-0.5f + (i + 0.5f) / n[0], -0.5f + (j + 0.5f) / n[1], -0.5f + (k + 0.5f) / n[2]};
          const Vector3 p = b.model.MultiplyPoint3x4(centre);
          slice.m[3][0] = p.x, slice.m[3][1] = p.y, slice.m[3][2] = p.z;
          out.push_back({slice, b.color});
        }
  }
  return true;
}

// Compares with the neutral values. The vignette colour is left out, as it does not matter without
// a vignette.
bool PostEffect::active() const {
  return vignette > 0 || colorFilter != Color::White() || saturation != 0 || exposure != 0;
}

void DrawList::Clear() {
  for (CameraPass& p : passes) {
    for (MeshBatch& b : p.batches) {
      // clear() keeps the capacity, which is what makes the spare arrays worth keeping.
      b.instances.clear();
      spareInstances.push_back(std::move(b.instances));
    }
    for (QuadBatch& q : p.quads) {
      q.vertices.clear();
      spareVertices.push_back(std::move(q.vertices));
    }
    p.batches.clear();
    p.quads.clear();
    p.outlines.clear();
    // Moved only after its batches and quads have given up their arrays, which clearing those
    // lists would otherwise free.
    sparePasses.push_back(std::move(p));
  }
  passes.clear();
  lights.clear();
  post = {};
  overlay.clear();
  visibleRenderers = 0;
}

// A recycled pass has empty lists but still holds its earlier view, viewport, background and other
// plain fields, so the caller must set them all.
CameraPass& DrawList::AddPass() {
  if (sparePasses.empty()) return passes.emplace_back();
  CameraPass& p = passes.emplace_back(std::move(sparePasses.back()));
  sparePasses.pop_back();
  return p;
}

PassBuilder::PassBuilder(CameraPass& p, const Matrix4x4& camToWorld, bool ortho, DrawList* storage)
    : pass(p), orthographic(ortho), storage_(storage) {
  // MultiplyVector leaves out the translation, and normalising removes any scale in the camera's
  // transform.
  right = camToWorld.MultiplyVector({1, 0, 0}).Normalized();
  up = camToWorld.MultiplyVector({0, 1, 0}).Normalized();
  forward = camToWorld.MultiplyVector({0, 0, 1}).Normalized();
  position = camToWorld.MultiplyPoint3x4({0, 0, 0});
}

// Opaque batches are shared only when every property matches, rim included, because one draw uses
// a single value of each. Model batches are skipped: their `mesh` is just a placeholder.
MeshBatch& PassBuilder::Batch(MeshKind mesh, ShaderKind shader, const Texture* tex, bool transparent, bool shadows,
                              float rim) {
  // Few batches per pass: a look along them beats a map that allocates its nodes.
  if (!transparent)
    for (MeshBatch& b : pass.batches)
      if (!b.transparent && !b.meshAsset && b.mesh == mesh && b.shader == shader && b.texture == tex &&
          b.castShadows == shadows && b.rim == rim)
        return b;
  return NewBatch(mesh, shader, tex, transparent, shadows, rim);
}

MeshBatch& PassBuilder::NewBatch(MeshKind mesh, ShaderKind shader, const Texture* tex, bool transparent, bool shadows,
                                 float rim) {
  MeshBatch& b = pass.batches.emplace_back();
  b.mesh = mesh, b.shader = shader, b.texture = tex, b.transparent = transparent, b.castShadows = shadows;
  b.rim = rim;
  if (storage_ && !storage_->spareInstances.empty()) {
    b.instances = std::move(storage_->spareInstances.back());
    storage_->spareInstances.pop_back();
  }
  return b;
}

MeshBatch& PassBuilder::ModelBatch(const Mesh* model, uint32_t part, ShaderKind shader, const Texture* tex,
                                   bool transparent, bool shadows, uint32_t joints, float rim) {
  // A skinned part is never shared, since its instance array holds one instance followed by that
  // instance's joint matrices.
  if (!transparent && joints == 0)
    for (MeshBatch& b : pass.batches)
      if (!b.transparent && b.meshAsset == model && b.part == part && b.joints == 0 && b.shader == shader &&
          b.texture == tex && b.castShadows == shadows && b.rim == rim)
        return b;
  MeshBatch& b = NewBatch(MeshKind{}, shader, tex, transparent, shadows, rim);
  b.meshAsset = model, b.part = part, b.joints = joints;
  return b;
}

QuadBatch& PassBuilder::Quads(const Texture* tex, bool additive) {
  for (QuadBatch& q : pass.quads)
    if (q.texture == tex && q.additive == additive) return q;
  QuadBatch& q = pass.quads.emplace_back();
  q.texture = tex, q.additive = additive;
  if (storage_ && !storage_->spareVertices.empty()) {
    q.vertices = std::move(storage_->spareVertices.back());
    storage_->spareVertices.pop_back();
  }
  return q;
}

namespace {
// Distance along the view as an ordered 24-bit number (the top bits of a non-negative float
// order like the float).
uint64_t DepthBits(float d) {
  // Depths behind the camera, and NaN, which fails the comparison, count as 0. This also keeps the
  // sign bit clear, as the ordering needs.
  if (!(d > 0)) d = 0;
  uint32_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  // For example 1.0 gives 0x3f8000 and 2.0 gives 0x400000, so the nearer one stays smaller.
  return bits >> 8;
}
}  // namespace

// Call it after the instances are filled in, because the depths come from them. Sorting moves the
// batches, so references from Batch or ModelBatch no longer point to the same batch afterwards.
void PassBuilder::Finish() {
  auto& batches = pass.batches;
  for (size_t i = 0; i < batches.size(); ++i) {
    MeshBatch& b = batches[i];
    float nearest = 0, farthest = 0;
    bool first = true;
    for (const MeshInstance& in : b.instances) {
      Vector3 at = in.model.MultiplyPoint3x4({0, 0, 0});
      // Depth is measured along the view direction from the instance's origin, not as
      // straight-line distance.
      float d = Vector3::Dot(at - position, forward);
      if (first || d < nearest) nearest = d;
      if (first || d > farthest) farthest = d;
      first = false;
    }
    uint64_t seq = i & 0x7fff;  // keeps equal keys in the order the batches were made
    if (b.transparent) {
      // 1 | far-to-near depth (24) | 24 spare | order made (15)
      b.sortKey = (1ull << 63) | ((0xffffffull - DepthBits(farthest)) << 39) | seq;
    } else {
      // 0 | shader (4) | texture (16) | mesh (4) | nearest depth (24) | order made (15)
      uint64_t tex = b.texture ? static_cast<uint64_t>(b.texture->GetInstanceID()) & 0xffff : 0;
      uint64_t mesh = b.meshAsset ? 0xf : static_cast<uint64_t>(b.mesh) & 0xf;  // models after the built-in meshes
      b.sortKey =
          (static_cast<uint64_t>(b.shader) & 0xf) << 59 | tex << 43 | mesh << 39 | DepthBits(nearest) << 15 | seq;
    }
  }
  // std::sort is not stable, so equal depths rely on the sequence number in the low bits.
  std::sort(batches.begin(), batches.end(),
            [](const MeshBatch& x, const MeshBatch& y) { return x.sortKey < y.sortKey; });
}

void PassBuilder::AddQuad(QuadBatch& b, Vector3 c, Vector3 hr, Vector3 hu, Color col, Vector2 uv0, Vector2 uv1) {
  b.vertices.push_back({c - hr - hu, {uv0.x, uv0.y}, col});
  b.vertices.push_back({c + hr - hu, {uv1.x, uv0.y}, col});
  b.vertices.push_back({c + hr + hu, {uv1.x, uv1.y}, col});
  b.vertices.push_back({c - hr + hu, {uv0.x, uv1.y}, col});
}

// c0 colours the left edge and c1 the right, so the colour blends along u.
void PassBuilder::AddQuad(QuadBatch& b, const Vector3 k[4], Color c0, Color c1) {
  b.vertices.push_back({k[0], {0, 0}, c0});
  b.vertices.push_back({k[1], {1, 0}, c1});
  b.vertices.push_back({k[2], {1, 1}, c1});
  b.vertices.push_back({k[3], {0, 1}, c0});
}

}  // namespace stomp
