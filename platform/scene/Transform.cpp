/*
 * Keeps local placement values and works out world values from them on demand. The local setters
 * store a value and go through Changed, which marks the subtree stale and queues the transform; a
 * later read or the queue's run recomputes from the parent. World-space setters convert their
 * argument into the parent's space and end in the local setters, so the bookkeeping stays on one
 * path. SetParent rewires the child lists first and restores the world placement afterwards, since
 * that conversion depends on the new parent.
 */
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cstring>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace stomp {

namespace {
// The very same value, bit for bit (a zero's sign too): setting it again moves nothing.
template <class T>
bool SameBits(const T& a, const T& b) {
  // Unlike ==, this also treats a NaN with the same bits as equal, so setting it again is no
  // change.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

void Transform::SetLocalPosition(Vector3 p) {
  if (SameBits(p, localPosition_)) return;
  localPosition_ = p;
  Changed();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  // Normalized before the comparison because the stored value is normalized too; a scaled copy of
  // the current rotation could otherwise count as a change.
  const Quaternion n = q.Normalized();
  if (SameBits(n, localRotation_)) return;
  localRotation_ = n;
  Changed();
}
void Transform::SetLocalScale(Vector3 s) {
  if (SameBits(s, localScale_)) return;
  localScale_ = s;
  Changed();
}

void Transform::Changed() {
  ++version_;
  MarkStale();
  // queued_ keeps a transform that changes many times in a frame from being queued twice; Run
  // clears it. Without a game object the flag stays false, so a later change can still queue it.
  if (!queued_)
    if (GameObject* g = gameObject()) {
      queued_ = true;
      g->engine().placements().Add(this);
    }
}

void Transform::MarkStale() {
  // Counted before the early return, so a change to an already stale transform still shows in its
  // own version.
  ++worldVersion_;
  if (stale_) return;  // the subtree below is stale already
  stale_ = true;
  for (Transform* c : children_) c->MarkStale();
}

void Transform::HierarchyChanged() {
  ++hierarchyVersion_;
  for (Transform* c : children_) c->HierarchyChanged();
}

void Transform::Refresh() const {
  const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  if (parent_) {
    // The parent first: a clean value below a stale one would let the next change above
    // stop short of this transform.
    if (parent_->stale_) parent_->Refresh();
    localToWorld_ = Matrix4x4::MultiplyAffine(parent_->localToWorld_, local);
    rotation_ = parent_->rotation_ * localRotation_;
    // A product per axis that ignores rotation, so it is approximate when a rotated child sits
    // under a non-uniformly scaled parent.
    lossyScale_ = Vector3::Scale(parent_->lossyScale_, localScale_);
  } else {
    localToWorld_ = local;
    rotation_ = localRotation_;
    lossyScale_ = localScale_;
  }
  position_ = {localToWorld_.m[3][0], localToWorld_.m[3][1], localToWorld_.m[3][2]};
  stale_ = false;
}

void Transform::RefreshSubtree() const {
  if (stale_) Refresh();
  for (const Transform* c : children_)
    if (c->stale_) c->RefreshSubtree();
}

void PlacementQueue::Add(Transform* t) { moved_.emplace_back(t); }

void PlacementQueue::Run() {
  // Refreshing changes no local value, so nothing joins the queue during the walk.
  for (const Ref<Transform>& r : moved_)
    if (Transform* t = r.get()) {
      // Cleared so that the next change can queue this transform again.
      t->queued_ = false;
      t->RefreshSubtree();
    }
  moved_.clear();
}

void Transform::SetPosition(Vector3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

// World rotation is parent * local, so local is the parent's inverse * world.
void Transform::SetRotation(Quaternion q) { SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q); }

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }

// Undoes the ancestors first, root downwards, then this transform's translation, rotation and
// scale in that order. With no parent or rotation, position (10,0,0) and scale (2,1,1), the point
// (14,0,0) becomes (4,0,0) and then (2,0,0). An axis with zero scale gives 0 instead of a division
// by zero.
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
  Vector3 v = localRotation_.Inverse() * (inParent - localPosition_);
  auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

Vector3 Transform::TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }

void Transform::Translate(Vector3 delta, Space space) {
  // The delta is rotated but not scaled, so its length stays in world units.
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
  // A target within about 1e-6 units gives no usable direction, so the rotation is kept.
  if (f.SqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(f, worldUp));
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  // Parenting to itself or a descendant would close a loop, and the walks up parent_ would not
  // end.
  if (p == parent_ || p == this || (p && p->IsChildOf(this))) return;
  bool wasActive = gameObject()->activeInHierarchy();
  // Read before parent_ changes; afterwards a refresh would compute them from the new parent.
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
    // A world scale of 2 under a parent scale of 4 gives a local scale of 0.5.
    localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
    SetRotation(wr);
    SetPosition(wp);
  }
  // Needed even if the setters above saw no difference or were skipped: a new parent alone can
  // move the world placement.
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
  // The index counts positions after the removal: in A, B, C, moving A to 2 gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  size_t start = 0;
  // Each path part is matched against direct children, and the first with that name wins. An empty
  // part, as after a trailing slash, looks for a child with an empty name.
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

bool Transform::IsChildOf(const Transform* other) const {
  // Starts at this transform, so a transform counts as a child of itself.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

std::string Transform::Path() const {
  std::string p = gameObject()->name;
  for (const Transform* t = parent_; t; t = t->parent_) p = t->gameObject()->name + "/" + p;
  return p;
}

}  // namespace stomp
