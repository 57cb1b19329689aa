// MeshRenderer: one of the built-in meshes, drawn lit (instanced with others of its mesh).
// Unit sizes: cube 1, sphere diameter 1, capsule and cylinder 1 wide and 2 tall, plane
// 10 x 10 facing up, quad 1 x 1 facing -z.
#pragma once

#include "platform/render/Renderer.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

enum class MeshKind { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

class MeshRenderer : public Renderer {
 public:
  MeshKind mesh = MeshKind::Cube;

  Bounds localBounds() const override;
  static Bounds MeshBounds(MeshKind k);
  void Submit(PassBuilder& out) const override;
  static void Reflect(TypeBuilder<MeshRenderer>& r);
};

}  // namespace stomp
