/*
 * Bends a mesh by its joints and reports the box around the result. JointMatrices is the centre:
 * it resolves the joints once per mesh, then rebuilds the palette only when a joint has moved.
 * Both bounds and Submit call it, so whichever runs first pays for the work, and a serial number
 * tells bounds when its stored box is out of date.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/render/DrawList.h"
#include "platform/render/ModelRenderer.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/Transform.h"

namespace stomp {

STOMP_REGISTER(SkinnedMeshRenderer);

void SkinnedMeshRenderer::Reflect(TypeBuilder<SkinnedMeshRenderer>& r) {
  r.Base<Renderer>();
  r.Field("mesh", &SkinnedMeshRenderer::mesh);
  r.Field("rootBone", &SkinnedMeshRenderer::rootBone);
}

const Transform* SkinnedMeshRenderer::Root() const {
  if (const Transform* r = rootBone.get()) return r;
  const Transform* own = transform();
  return own->parent() ? own->parent() : own;
}

Bounds SkinnedMeshRenderer::localBounds() const { return mesh ? mesh->bounds : Bounds{}; }

Bounds SkinnedMeshRenderer::bounds() const {
  // Each skinned vertex is a weighted mean of its joints' matrices applied to it, so it lies
  // inside the box around the stored vertices' box carried by every joint's matrix.
  const std::vector<Matrix4x4>& joints = JointMatrices();
  const Bounds local = localBounds();
  // No joints means no mesh, or a mesh without joint paths; the box then simply follows the root.
  if (joints.empty()) return Bounds::Transformed(local, Root()->localToWorldMatrix());
  // The serial covers joint movement and the comparison covers a changed local box; both must
  // match before the stored box is reused.
  if (skinBoxKept_ && skinBoxSerial_ == paletteSerial_ && local.center == skinBoxLocal_.center &&
      local.extents == skinBoxLocal_.extents)
    return skinBox_;
  Bounds all = Bounds::Transformed(local, joints[0]);
  for (size_t i = 1; i < joints.size(); ++i) {
    const Bounds b = Bounds::Transformed(local, joints[i]);
    all.Encapsulate(b.min()), all.Encapsulate(b.max());
  }
  skinBox_ = all, skinBoxLocal_ = local, skinBoxSerial_ = paletteSerial_, skinBoxKept_ = true;
  return all;
}

// Compares the transform as well as its version, so a joint destroyed since the last build is
// noticed: the root now stands in for it and differs from the recorded pointer.
bool SkinnedMeshRenderer::PaletteCurrent(const Transform* root) const {
  if (!paletteKept_ || paletteFrom_.size() != joints_.size()) return false;
  for (size_t i = 0; i < joints_.size(); ++i) {
    const Transform* j = joints_[i].get();
    const Transform* from = j ? j : root;
    if (paletteFrom_[i].first != from || paletteFrom_[i].second != from->worldVersion()) return false;
  }
  return true;
}

const std::vector<Matrix4x4>& SkinnedMeshRenderer::JointMatrices() const {
  if (!mesh) {
    palette_.clear();
    // joints_ and paletteFrom_ are left alone here, so without this reset the same mesh coming
    // back could pass the check with an emptied palette.
    paletteKept_ = false;
    return palette_;
  }
  const Transform* root = Root();
  if (boundMesh_ != mesh.get()) {
    // Paths are looked up once per mesh, not per frame.
    boundMesh_ = mesh.get();
    joints_.clear();
    for (const std::string& p : mesh->jointPaths)
      joints_.emplace_back(const_cast<Transform*>(p.empty() ? root : root->Find(p)));
    palette_.reserve(joints_.size());  // made at the first cull, not grown over the first frames
    paletteFrom_.reserve(joints_.size());
    // A new mesh may resolve to the very same transforms yet have other inverse bind matrices,
    // which PaletteCurrent does not compare, so the rebuild is forced.
    paletteKept_ = false;
  }
  if (PaletteCurrent(root)) return palette_;
  palette_.clear();
  paletteFrom_.clear();
  for (size_t i = 0; i < joints_.size(); ++i) {
    const Transform* j = joints_[i].get();
    // The index ties three lists together: joint, inverse bind matrix and palette entry. A missing
    // joint takes the root's matrix without an inverse bind.
    palette_.push_back(j ? j->localToWorldMatrix() * mesh->inverseBind[i] : root->localToWorldMatrix());
    const Transform* from = j ? j : root;
    paletteFrom_.emplace_back(from, from->worldVersion());
  }
  paletteKept_ = true;
  ++paletteSerial_;
  return palette_;
}

void SkinnedMeshRenderer::Submit(PassBuilder& out) const {
  if (!mesh || !mesh->skinned()) return;
  const std::vector<Matrix4x4>& joints = JointMatrices();
  const uint32_t count = static_cast<uint32_t>(joints.size());
  for (uint32_t i = 0; i < mesh->parts.size(); ++i) {
    const PartLook look = LookOfPart(*this, mesh->parts[i]);
    // Alpha below 1 is enough to count as transparent, whatever the material's shader.
    const bool transparent = look.material->shader == ShaderKind::Transparent || look.color.a < 1.0f;
    MeshBatch& b = out.ModelBatch(mesh.get(), i, look.material->shader, look.material->mainTexture.get(), transparent,
                                  castShadows, count, look.material->rim);
    // One instance (the joints place the vertices in the world), then the joint matrices.
    b.instances.push_back({Matrix4x4::Identity(), look.color});
    // Each part repeats the whole palette, so a figure with 30 joints adds 31 entries per part.
    for (const Matrix4x4& m : joints) b.instances.push_back({m, look.color});
  }
}

}  // namespace stomp
