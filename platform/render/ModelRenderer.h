// ModelRenderer: draws a mesh read from a model file, each part with its own material
// (instanced with the other renderers of the same mesh). A shared material set on the
// renderer draws every part in it instead; a "_Color" in the property block tints them.
// A box of its own (boundsSize not zero, in the object's space) stands for the mesh's in
// culling: what sees the renderer, and so its object's OnBecameVisible / OnBecameInvisible
// (with no mesh the renderer draws nothing and is that box alone).
#pragma once

#include "platform/render/Mesh.h"
#include "platform/render/Ray.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class ModelRenderer : public Renderer {
 public:
  AssetRef<Mesh> mesh;
  Vector3 boundsCenter, boundsSize;

  Bounds localBounds() const override;
  void Submit(PassBuilder& out) const override;
  // The world distance along `ray` to the nearest triangle of the mesh as placed; negative
  // when the ray misses them all (picking what is drawn, not its box).
  float RaycastMesh(const Ray& ray) const;
  static void Reflect(TypeBuilder<ModelRenderer>& r);
};

// The colour and material a part of `mesh` draws with for a renderer (shared by both
// model renderers).
struct PartLook {
  const Material* material;
  Color color;
};
PartLook LookOfPart(const Renderer& r, const Mesh::Part& part);

}  // namespace stomp
