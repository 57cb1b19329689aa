// ModelRenderer: draws a mesh read from a model file, each part with its own material
// (instanced with the other renderers of the same mesh). A shared material set on the
// renderer draws every part in it instead; a "_Color" in the property block tints them.
#pragma once

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class ModelRenderer : public Renderer {
 public:
  AssetRef<Mesh> mesh;

  Bounds localBounds() const override;
  void Submit(PassBuilder& out) const override;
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
