/*
 * Uploads a model mesh to its own vertex array and buffers the first time Get sees it, then
 * returns that entry while address and instance id still match. Each Get stamps the entry with the
 * frame, and Collect later frees entries by that stamp. All of it needs the GL context current,
 * the destructor included.
 */
#include "platform/render/GlModels.h"

#include <cstddef>

#include "platform/render/Mesh.h"

namespace stomp {

GlModelMeshes::~GlModelMeshes() {
  for (auto& [m, g] : meshes_) Free(g);
}

void GlModelMeshes::Free(Gpu& g) {
  glDeleteVertexArrays(1, &g.vao);
  glDeleteBuffers(1, &g.vbo);
  glDeleteBuffers(1, &g.ibo);
  g = {};
}

void GlModelMeshes::SetDefaultAttributes() {
  glVertexAttrib4f(8, 1, 1, 1, 1);
  glVertexAttrib4f(9, 0, 0, 0, 0);
  glVertexAttrib4f(10, 0, 0, 0, 0);
}

const GlModelMeshes::Gpu& GlModelMeshes::Get(const Mesh& mesh, GLuint instanceVbo, int instanceFloats,
                                             long long frame) {
  Gpu& g = meshes_[&mesh];
  g.lastUsed = frame;
  if (g.vao && g.owner == mesh.GetInstanceID()) return g;
  // Free resets the whole entry, so the stamp is set again; left at 0, the next Collect could drop
  // a mesh just drawn.
  if (g.vao) Free(g), g.lastUsed = frame;
  g.owner = mesh.GetInstanceID();
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  using V = Mesh::Vertex;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(V)), mesh.vertices.data(),
               GL_STATIC_DRAW);
  auto at = [](size_t offset) { return reinterpret_cast<void*>(offset); };
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), at(offsetof(V, position)));
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(V), at(offsetof(V, normal)));
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(V), at(offsetof(V, uv)));
  glVertexAttribPointer(8, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V), at(offsetof(V, color)));
  // Not normalised, so joint 7 reaches the shader as 7.0, while a colour byte of 255 above becomes
  // 1.0.
  glVertexAttribPointer(9, 4, GL_UNSIGNED_BYTE, GL_FALSE, sizeof(V), at(offsetof(V, joints)));
  glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, sizeof(V), at(offsetof(V, weights)));
  for (GLuint i : {0u, 1u, 2u, 8u, 9u, 10u}) glEnableVertexAttribArray(i);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  // Attribute pointers capture the buffer bound here, and a cached entry keeps it: later calls
  // must pass the same instanceVbo and instanceFloats.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  const GLsizei stride = instanceFloats * static_cast<GLsizei>(sizeof(float));
  for (GLuint i = 0; i < 5; ++i) {
    glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride, at(i * 4 * sizeof(float)));
    glEnableVertexAttribArray(3 + i);
    glVertexAttribDivisor(3 + i, 1);
  }
  glBindVertexArray(0);
  return g;
}

// With frames = 300, a mesh last drawn in frame 10 survives frame 310 and goes in 311.
void GlModelMeshes::Collect(long long frame, long long frames) {
  for (auto it = meshes_.begin(); it != meshes_.end();)
    if (frame - it->second.lastUsed > frames)
      Free(it->second), it = meshes_.erase(it);
    else
      ++it;
}

}  // namespace stomp
