/*
 * Registers the loader for .glb files and turns a model's node list into scene objects. Build
 * makes the objects and their transforms first, then adds the renderers, and returns the object of
 * node 0, or null for an empty model. The root bone is that same object, because joint paths start
 * below it.
 */
#include "platform/render/Model.h"

#include "platform/data/Content.h"

#include "platform/render/ModelRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/Transform.h"

namespace stomp {

STOMP_REGISTER(Model);

void Model::Reflect(TypeBuilder<Model>&) {}

namespace {
std::shared_ptr<Asset> LoadGlb(const std::string& disk, const std::string& rel, std::string& error) {
  auto m = std::make_shared<Model>();
  return m->Load(disk, rel, error) ? m : nullptr;
}
// The comma expression runs the registration while the program's statics are initialised; the
// value itself is not used.
[[maybe_unused]] const bool kGlbRegistered = (RegisterFileAssetLoader(".glb", &LoadGlb), true);
}  // namespace

AssetRef<Mesh> Model::FindMesh(std::string_view name) const {
  for (const AssetRef<Mesh>& m : meshes)
    if (m->name == name) return m;
  return nullptr;
}

GameObject* Model::Build(Engine& engine, Transform* parent) const {
  std::vector<GameObject*> made;
  made.reserve(nodes.size());
  for (const Node& n : nodes) {
    // Relies on parents coming before their children in nodes: made[n.parent] must already exist
    // here.
    Transform* under = n.parent >= 0 ? made[static_cast<size_t>(n.parent)]->transform() : parent;
    GameObject* g = engine.CreateUnderConstruction(n.name, under);
    Transform* t = g->transform();
    t->SetLocalPosition(n.position);
    t->SetLocalRotation(n.rotation);
    t->SetLocalScale(n.scale);
    made.push_back(g);
  }
  // Renderers once every joint exists.
  for (size_t i = 0; i < nodes.size(); ++i) {
    const Node& n = nodes[i];
    if (n.mesh < 0) continue;
    const AssetRef<Mesh>& mesh = meshes[static_cast<size_t>(n.mesh)];
    if (n.skinned) {
      auto* r = made[i]->AddComponent<SkinnedMeshRenderer>();
      r->mesh = mesh;
      r->rootBone = made[0]->transform();
    } else {
      made[i]->AddComponent<ModelRenderer>()->mesh = mesh;
    }
  }
  return made.empty() ? nullptr : made[0];
}

}  // namespace stomp
