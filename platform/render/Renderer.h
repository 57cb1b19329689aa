// Renderer: base of everything drawn in the 3D scene. Holds the material, the property
// block and the visibility the render module computes each frame in the culling slot:
// OnBecameVisible / OnBecameInvisible go to the components of the renderer's object when it
// becomes visible to any enabled camera / invisible to all of them.
#pragma once

#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {
class Camera;
class PassBuilder;
}  // namespace stomp

namespace stomp {

class Renderer : public Component {
 public:
  AssetRef<Material> sharedMaterial;
  bool castShadows = true;
  bool receiveShadows = true;
  int sortingOrder = 0;

  // World-space box (local bounds through the transform).
  virtual Bounds bounds() const;
  virtual Bounds localBounds() const { return {{0, 0, 0}, {0.5f, 0.5f, 0.5f}}; }
  bool isVisible() const { return visible_; }

  // The renderer's own copy of the shared material, made on first call.
  Material* material();
  void SetMaterial(AssetRef<Material> m) { sharedMaterial = std::move(m), ownsMaterial_ = false; }
  void SetPropertyBlock(const MaterialPropertyBlock& b) { block_ = b; }
  void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
  const MaterialPropertyBlock& propertyBlock() const { return block_; }
  // The colour drawn: material colour, overridden by the block's "_Color".
  Color EffectiveColor() const;

  // Adds this renderer's drawing to a camera's pass (called for visible renderers only).
  virtual void Submit(PassBuilder& out) const = 0;
  // Whether the camera with index `i` of the last culling saw it.
  bool VisibleTo(int cameraIndex) const { return (cameraMask_ >> cameraIndex) & 1u; }

  void OnEnable() override;
  static void Reflect(TypeBuilder<Renderer>& r);

 private:
  friend class RenderModule;
  MaterialPropertyBlock block_;
  bool ownsMaterial_ = false;
  bool visible_ = false;
  bool enrolled_ = false;
  uint32_t cameraMask_ = 0;
  // The last world box, kept while the placement (world version) and local box stand.
  mutable bool boundsKept_ = false;
  mutable uint64_t boundsVersion_ = 0;
  mutable Bounds boundsLocal_, boundsWorld_;
};

}  // namespace stomp
