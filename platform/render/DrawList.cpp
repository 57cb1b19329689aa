#include "platform/render/DrawList.h"

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace stomp {

bool PostEffect::active() const {
  return vignette > 0 || colorFilter != Color::White() || saturation != 0 || exposure != 0;
}

void DrawList::Clear() {
  passes.clear();
  lights.clear();
  post = {};
  overlay.clear();
  visibleRenderers = 0;
}

PassBuilder::PassBuilder(CameraPass& p, const Matrix4x4& camToWorld, bool ortho) : pass(p), orthographic(ortho) {
  right = camToWorld.MultiplyVector({1, 0, 0}).Normalized();
  up = camToWorld.MultiplyVector({0, 1, 0}).Normalized();
  forward = camToWorld.MultiplyVector({0, 0, 1}).Normalized();
  position = camToWorld.MultiplyPoint3x4({0, 0, 0});
}

MeshBatch& PassBuilder::Batch(MeshKind mesh, ShaderKind shader, const Texture* tex, bool transparent, bool shadows) {
  auto key = std::make_tuple(static_cast<int>(mesh), static_cast<int>(shader), tex, transparent, shadows);
  auto it = batchIndex_.find(key);
  if (it != batchIndex_.end()) return pass.batches[it->second];
  batchIndex_[key] = pass.batches.size();
  MeshBatch b{mesh, shader, tex, transparent, shadows, {}};
  return pass.batches.emplace_back(std::move(b));
}

QuadBatch& PassBuilder::Quads(const Texture* tex, bool additive) {
  auto key = std::make_pair(tex, additive);
  auto it = quadIndex_.find(key);
  if (it != quadIndex_.end()) return pass.quads[it->second];
  quadIndex_[key] = pass.quads.size();
  QuadBatch b;
  b.texture = tex, b.additive = additive;
  return pass.quads.emplace_back(std::move(b));
}

void PassBuilder::AddQuad(QuadBatch& b, Vector3 c, Vector3 hr, Vector3 hu, Color col, Vector2 uv0, Vector2 uv1) {
  b.vertices.push_back({c - hr - hu, {uv0.x, uv0.y}, col});
  b.vertices.push_back({c + hr - hu, {uv1.x, uv0.y}, col});
  b.vertices.push_back({c + hr + hu, {uv1.x, uv1.y}, col});
  b.vertices.push_back({c - hr + hu, {uv0.x, uv1.y}, col});
}

void PassBuilder::AddQuad(QuadBatch& b, const Vector3 k[4], Color c0, Color c1) {
  b.vertices.push_back({k[0], {0, 0}, c0});
  b.vertices.push_back({k[1], {1, 0}, c1});
  b.vertices.push_back({k[2], {1, 1}, c1});
  b.vertices.push_back({k[3], {0, 1}, c0});
}

}  // namespace stomp
