// SkinnedMeshRenderer: draws a skinned mesh bent by its joints on the GPU (four weights per
// vertex). The joints are scene objects found by the mesh's joint paths from `rootBone`
// (the model's root object; by default the renderer's parent), once, when first drawn:
// whatever moves them (the Animator's clips, code) bends the mesh. A joint that is missing
// leaves its vertices where the root holds them.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class Transform;

class SkinnedMeshRenderer : public Renderer {
 public:
  AssetRef<Mesh> mesh;
  Ref<Transform> rootBone;

  // The world box around the mesh as its joints hold it now.
  Bounds bounds() const override;
  Bounds localBounds() const override;
  void Submit(PassBuilder& out) const override;
  // Each joint's world matrix times its inverse bind matrix, as drawn (the CPU reference
  // of the shader: Mesh::SkinPoint with these places a vertex where the GPU does).
  const std::vector<Matrix4x4>& JointMatrices() const;
  static void Reflect(TypeBuilder<SkinnedMeshRenderer>& r);

 private:
  const Transform* Root() const;
  // Whether the palette was made from the joints as they stand: each joint (the root in
  // place of a missing one) still at the world version it had then. Culling and drawing
  // then share one palette a frame, and a still figure keeps its palette and box.
  bool PaletteCurrent(const Transform* root) const;
  mutable const Mesh* boundMesh_ = nullptr;
  mutable std::vector<Ref<Transform>> joints_;
  mutable std::vector<Matrix4x4> palette_;
  mutable std::vector<std::pair<const Transform*, uint64_t>> paletteFrom_;
  mutable bool paletteKept_ = false;
  mutable uint64_t paletteSerial_ = 0;  // counts the palettes made
  mutable bool skinBoxKept_ = false;
  mutable uint64_t skinBoxSerial_ = 0;  // the palette the box was made from
  mutable Bounds skinBoxLocal_, skinBox_;
};

}  // namespace stomp
