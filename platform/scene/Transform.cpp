/*
 * Keeps a tree of transforms whose local position, rotation and scale are the source of truth,
 * with world values cached and recomputed on demand. A local setter calls Changed, which marks the
 * caches of the whole subtree stale; the Refresh methods rebuild one value each from the parent
 * and clear its bit. World setters convert into the parent's space and go through the local
 * setters.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace stomp {

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  Changed();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  // Normalising here stops the repeated products made by Rotate from drifting away from unit
  // length.
  localRotation_ = q.Normalized();
  Changed();
}
void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  Changed();
}

void Transform::Changed() {
  ++version_;
  MarkStale();
}

void Transform::MarkStale() {
  ++worldVersion_;
  // Stopping early relies on a rule: below a fully stale transform everything is fully stale. Each
  // Refresh method keeps it by refreshing the parent's same value before clearing its own bit.
  if (stale_ == kStaleAll) return;  // the subtree below is stale already
  stale_ = kStaleAll;
  for (Transform* c : children_) c->MarkStale();
}

void Transform::HierarchyChanged() {
  ++hierarchyVersion_;
  for (Transform* c : children_) c->HierarchyChanged();
}

// The same arithmetic as walking up the parents on every read, done once per change.
void Transform::RefreshPosition() const {
  // The parent's cached position is brought up to date too, though unused here: a clean
  // value below a stale one would let the next change above stop short of this transform.
  if (parent_) (void)parent_->position();
  position_ = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
  stale_ &= ~kStalePosition;
}

void Transform::RefreshRotation() const {
  rotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
  stale_ &= ~kStaleRotation;
}

// Multiplies per axis and ignores rotation, so it can differ from the matrix: under a parent
// scaled (2,1,1), a child turned 90 degrees about z still reports (2,1,1), though its own y axis
// is the one stretched.
void Transform::RefreshScale() const {
  lossyScale_ = parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
  stale_ &= ~kStaleScale;
}

void Transform::RefreshMatrix() const {
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  localToWorld_ = parent_ ? parent_->localToWorldMatrix() * local : local;
  stale_ &= ~kStaleMatrix;
}

void Transform::SetPosition(Vector3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

void Transform::SetRotation(Quaternion q) { SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q); }

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  SetPosition(p);
  SetRotation(q);
}

// Scales, rotates, then offsets at each level up to the root. With position (10,0,0), scale 2 and
// no rotation, (1,0,0) becomes (12,0,0).
Vector3 Transform::TransformPoint(Vector3 p) const {
  Vector3 local = localRotation_ * Vector3::Scale(p, localScale_) + localPosition_;
  return parent_ ? parent_->TransformPoint(local) : local;
}

// Undoes the outermost ancestor first. An axis with zero scale cannot be inverted and gives 0
// instead of an infinity.
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
  Vector3 v = localRotation_.Inverse() * (inParent - localPosition_);
  auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

Vector3 Transform::TransformVector(Vector3 v) const {
  Vector3 local = localRotation_ * Vector3::Scale(v, localScale_);
  return parent_ ? parent_->TransformVector(local) : local;
}

void Transform::Translate(Vector3 delta, Space space) {
  // The delta is added to a world position, so a Self delta is turned into world space first.
  if (space == Space::Self) delta = TransformDirection(delta);
  SetPosition(position() + delta);
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
  Quaternion q = Quaternion::AngleAxis(degrees, axis);
  // Multiplying on the right turns about the transform's own axes, on the left about the world's.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 e, Space space) {
  Quaternion q = Quaternion::Euler(e);
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
  Vector3 f = target - position();
  // Within about 1e-6 units of the target there is no usable direction, so the rotation stays.
  if (f.SqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(f, worldUp));
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  // Parenting to a descendant would close a loop, and the walks up to the root would not end.
  if (p == parent_ || p == this || (p && p->IsChildOf(this))) return;
  // The active state and world pose must be read before relinking, because afterwards they follow
  // the new parent.
  bool wasActive = gameObject()->activeInHierarchy();
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = p;
  if (p) p->children_.push_back(this);
  gameObject()->RefreshActiveInHierarchy();
  if (worldPositionStays) {
    Vector3 ps = p ? p->lossyScale() : Vector3::One();
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    // World scale 6 under a parent of scale 2 gives local scale 3.
    localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
    SetRotation(wr);
    SetPosition(wp);
  }
  // Needed even when the local values were kept: the new parent changes the world values of the
  // whole subtree.
  Changed();
  HierarchyChanged();
  gameObject()->engine().ActivationChanged(gameObject(), wasActive);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // The index counts positions after removal: moving A to 1 in A, B, C gives B, A, C.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

// Takes the first child with a matching name at each level and never backtracks: given two
// children named "Body", "Body/Arm" fails if only the second has an "Arm".
Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  size_t start = 0;
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject()->name == part) {
        next = c;
        break;
      }
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(cur);
}

// True for the transform itself as well.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

// Starts with the root's name, whereas Find expects a path that begins below the transform it is
// called on.
std::string Transform::Path() const {
  std::string p = gameObject()->name;
  for (const Transform* t = parent_; t; t = t->parent_) p = t->gameObject()->name + "/" + p;
  return p;
}

}  // namespace stomp
