// DrawList: one frame of drawing as plain data, made by the render module and consumed by
// a back end. Everything is in world space except the overlay (pixels, origin bottom-left).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace stomp {

enum class MeshKind;
enum class ShaderKind;
class Mesh;

struct MeshInstance {
  Matrix4x4 model;
  Color color;
};

// Cuts each unit box (the cube mesh, -0.5..0.5) longer than `above` on an axis into equal
// slices no longer than `length` along that axis (at most 64), appending them to `out`; the slices fill
// the box exactly. Returns false, leaving `out` untouched, when no box is that long. A long
// ground box is drawn as slices because a triangle that reaches from the near plane far
// into the distance gets its depth interpolated too coarsely on some rasterisers (the
// browser's SwiftShader), and nearly coplanar faces far off (a lawn under a road, road
// markings) then show through each other; a slice that crosses the near plane ends nearby.
bool SliceLongBoxes(const std::vector<MeshInstance>& in, float above, float length, std::vector<MeshInstance>& out);

// Instances sharing one mesh, shader and texture: one instanced draw. A transparent mesh is
// a batch of its own, so that it can be drawn in its place from back to front.
struct MeshBatch {
  MeshKind mesh;
  ShaderKind shader;
  const Texture* texture = nullptr;
  bool transparent = false;
  bool castShadows = true;
  float rim = 0;  // the material's silhouette light
  // A part of a model's mesh instead of a built-in one. A skinned part has `joints` > 0:
  // its first instance is the one drawn, the `joints` entries after it carry the joint
  // matrices (joint world times inverse bind) in their `model`.
  const Mesh* meshAsset = nullptr;
  uint32_t part = 0;
  uint32_t joints = 0;
  std::vector<MeshInstance> instances;
  // Draw order within the pass, ascending: opaque batches first, grouped by material and
  // then front to back; transparent ones after them, back to front.
  uint64_t sortKey = 0;
};

struct OutlineDraw {
  MeshKind mesh;
  Matrix4x4 model;
  Color color;
  float width = 2;  // pixels
};

// A camera-facing or free quad: sprites, particles, line segments, world text.
struct QuadVertex {
  Vector3 position;
  Vector2 uv;
  Color color;
};
struct QuadBatch {
  const Texture* texture = nullptr;  // null: plain colour
  bool additive = false;
  std::vector<QuadVertex> vertices;  // 4 per quad: bottom-left, bottom-right, top-right, top-left
};

struct OverlayQuad {
  Vector2 corners[4];  // pixels: bottom-left, bottom-right, top-right, top-left
  Vector2 uv0{0, 0}, uv1{1, 1};
  Color color;
  const Texture* texture = nullptr;
  int sortKey = 0;  // canvas sorting order; stable order within a key
};

struct LightInfo {
  bool directional = true;
  Vector3 direction{0, -1, 0};  // directional: where the light travels
  Vector3 position;
  Color color = Color::White();
  float intensity = 1, range = 10;
  bool shadows = false;
  float ambient = 1;  // directional: the share of sky light in shade
};

struct PostEffect {
  float vignette = 0;
  Color vignetteColor = Color::Black();
  Color colorFilter = Color::White();
  float saturation = 0, exposure = 0;
  bool active() const;
};

struct CameraPass {
  Matrix4x4 view, projection;
  Vector3 position;
  Rect viewport;  // pixels
  Color background;
  bool clearDepthOnly = false;
  std::vector<MeshBatch> batches;  // in sortKey order
  std::vector<OutlineDraw> outlines;
  std::vector<QuadBatch> quads;  // sorted back to front by batch
};

// Rebuilt every frame into the same storage: clearing keeps the passes, batches and their
// instance and vertex arrays for reuse, so a warm frame allocates nothing.
struct DrawList {
  int width = 0, height = 0;
  std::vector<CameraPass> passes;
  std::vector<LightInfo> lights;
  PostEffect post;
  std::vector<OverlayQuad> overlay;
  size_t visibleRenderers = 0;
  void Clear();
  // A cleared pass at the end of `passes`.
  CameraPass& AddPass();

  // Storage kept from earlier frames (not part of the frame's drawing).
  std::vector<CameraPass> sparePasses;
  std::vector<std::vector<MeshInstance>> spareInstances;
  std::vector<std::vector<QuadVertex>> spareVertices;
};

// Fills one camera pass: finds or makes the batch for a mesh/material pair and the quad
// batch for a texture, and knows the camera's axes for camera-facing geometry.
class PassBuilder {
 public:
  PassBuilder(CameraPass& pass, const Matrix4x4& cameraToWorld, bool orthographic, DrawList* storage = nullptr);
  MeshBatch& Batch(MeshKind mesh, ShaderKind shader, const Texture* texture, bool transparent, bool castShadows,
                   float rim = 0);
  // The batch of one part of a model's mesh; a skinned one (`joints` > 0) is a batch of its own.
  MeshBatch& ModelBatch(const Mesh* mesh, uint32_t part, ShaderKind shader, const Texture* texture, bool transparent,
                        bool castShadows, uint32_t joints, float rim = 0);
  QuadBatch& Quads(const Texture* texture, bool additive = false);
  // A quad around `center` spanning +-halfRight and +-halfUp.
  static void AddQuad(QuadBatch& b, Vector3 center, Vector3 halfRight, Vector3 halfUp, Color c, Vector2 uv0 = {0, 0},
                      Vector2 uv1 = {1, 1});
  static void AddQuad(QuadBatch& b, const Vector3 corners[4], Color c0, Color c1);
  // Gives every mesh batch its sort key and puts the batches in that order.
  void Finish();
  CameraPass& pass;
  Vector3 right, up, forward, position;
  bool orthographic = false;

 private:
  MeshBatch& NewBatch(MeshKind mesh, ShaderKind shader, const Texture* texture, bool transparent, bool castShadows,
                      float rim);
  DrawList* storage_;
};

}  // namespace stomp
