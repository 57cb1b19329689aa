// MeshData: vertices and triangles of the built-in meshes, in the sizes MeshRenderer states.
// Triangles wind counter-clockwise as seen from outside on screen (left-handed space).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace stomp {

enum class MeshKind;

struct MeshData {
  struct Vertex {
    Vector3 position, normal;
    Vector2 uv;
  };
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;

  static MeshData Build(MeshKind kind);
};

}  // namespace stomp
