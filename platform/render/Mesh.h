// Mesh: triangles read from a model file, shared by the renderers that draw it. Its vertices
// carry a colour and, for a skinned mesh, up to four joints with their weights; its parts
// are index ranges drawn each with its own material. Positions and normals are in the
// engine's left-handed axes; triangles wind as the built-in meshes do.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/scene/Asset.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

// Joints one skinned mesh may name (the shaders' palette holds this many matrices).
inline constexpr int kMaxSkinJoints = 48;

class Mesh : public Asset {
 public:
  struct Vertex {
    Vector3 position, normal;
    Vector2 uv;
    uint8_t color[4] = {255, 255, 255, 255};  // sRGB-encoded like the engine's colours
    uint8_t joints[4] = {0, 0, 0, 0};         // indices into jointPaths
    float weights[4] = {0, 0, 0, 0};          // sum to 1 on a skinned mesh, all 0 otherwise
  };
  struct Part {
    uint32_t firstIndex = 0, indexCount = 0;
    AssetRef<Material> material;  // never null
  };
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<Part> parts;
  Bounds bounds;  // of the vertices as stored (the bind pose for a skinned mesh)

  // Skinned meshes: each joint's path from the model's root object ("Body/LeftThigh";
  // empty for the root itself) and its inverse bind matrix (model space to the joint's).
  std::vector<std::string> jointPaths;
  std::vector<Matrix4x4> inverseBind;
  bool skinned() const { return !jointPaths.empty(); }

  // Where a vertex lands for the given joint matrices (joint world matrix times inverse
  // bind): the sum of the weighted matrices applied to the position, as the shader does.
  static Vector3 SkinPoint(const Vertex& v, const Matrix4x4* palette);
  void RecomputeBounds();
  static void Reflect(TypeBuilder<Mesh>& r);
};

}  // namespace stomp
