// Model: a glTF 2.0 binary file (.glb) read into meshes, materials and a node hierarchy.
// Level data places it like a template ({"template": "models/car.glb"}): Build makes one
// scene object per node (named as the node, placed by its transform), a ModelRenderer on
// each node with a mesh and a SkinnedMeshRenderer on each skinned one, whose joints are the
// node objects themselves, found by their paths from the root, so that the Animator's clips
// move them as they move any object. A mesh is also an asset of its own
// ({"asset": "models/car.glb#Body"}).
//
// The file is in glTF's right-handed axes; everything here is in the engine's left-handed
// ones: x is negated (positions, normals, translations; rotations (x, y, z, w) become
// (x, -y, -z, w); inverse bind matrices conjugated by diag(-1, 1, 1, 1)) and triangles
// wind the other way. Colours become sRGB-encoded like the rest of the engine's colours.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/scene/Asset.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class Engine;
class GameObject;
class Transform;

// Limits a model file must keep to (a hostile file is refused before anything is made).
inline constexpr size_t kMaxModelFileBytes = 32u << 20;  // 32 MiB per .glb
inline constexpr size_t kMaxModelNodes = 4096;
inline constexpr size_t kMaxModelMeshes = 1024;        // meshes, and primitives of one mesh
inline constexpr size_t kMaxModelMaterials = 256;      // materials, textures and images
inline constexpr size_t kMaxModelVertices = 1u << 20;  // over all primitives
inline constexpr size_t kMaxModelIndices = 3u << 20;   // over all primitives
inline constexpr int kMaxModelDepth = 64;              // node nesting, and JSON nesting

class Model : public Asset {
 public:
  struct Node {
    std::string name;
    int parent = -1;  // index into nodes; parents come before their children
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::One();
    int mesh = -1;  // index into meshes
    bool skinned = false;
  };
  std::vector<Node> nodes;  // the root object first
  std::vector<AssetRef<Mesh>> meshes;
  std::vector<AssetRef<Material>> materials;

  // Reads a .glb held in memory. `path` names the file in the meshes' and materials' asset
  // paths. False with `error` set ("/accessors/3: ..." or what the container lacks) when
  // the file is malformed or breaks a limit; the model is then left empty.
  bool Read(std::string_view bytes, const std::string& path, std::string& error);
  // Reads the file at `diskPath` (at most kMaxModelFileBytes).
  bool Load(const std::string& diskPath, const std::string& path, std::string& error);

  // The mesh named `name` (or "meshN" for the N-th), null when there is none.
  AssetRef<Mesh> FindMesh(std::string_view name) const;
  std::shared_ptr<Asset> FindPart(std::string_view name) const override { return FindMesh(name); }

  // Makes the hierarchy under `parent`, under construction (the caller finishes it).
  GameObject* Build(Engine& engine, Transform* parent) const;
  GameObject* BuildHierarchy(Engine& engine, Transform* parent) const override { return Build(engine, parent); }

  static void Reflect(TypeBuilder<Model>& r);
};

}  // namespace stomp
