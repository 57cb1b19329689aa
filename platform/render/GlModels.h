// The GL back end's copies of model meshes: one vertex array per mesh, uploaded on first
// draw and let go when no frame has drawn it for a while. The vertex array takes the mesh
// shader's attributes: 0-2 position, normal, uv; 3-7 the instance (from the shared
// instance buffer, as for the built-in meshes); 8 colour, 9 joints, 10 weights.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/render/GlApi.h"

namespace stomp {

class Mesh;

class GlModelMeshes {
 public:
  struct Gpu {
    GLuint vao = 0, vbo = 0, ibo = 0;
    int64_t owner = 0;  // the mesh's instance id: another mesh at a freed one's address uploads anew
    long long lastUsed = 0;
  };
  GlModelMeshes() = default;
  GlModelMeshes(const GlModelMeshes&) = delete;
  GlModelMeshes& operator=(const GlModelMeshes&) = delete;
  ~GlModelMeshes();
  // The built-in meshes have no colour, joint or weight arrays: they read these constants.
  static void SetDefaultAttributes();
  const Gpu& Get(const Mesh& mesh, GLuint instanceVbo, int instanceFloats, long long frame);
  // Frees the meshes not drawn in the last `frames` frames.
  void Collect(long long frame, long long frames);

 private:
  static void Free(Gpu& g);
  std::unordered_map<const Mesh*, Gpu> meshes_;
};

}  // namespace stomp
