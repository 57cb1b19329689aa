// Transform: placement of a GameObject and its place in the hierarchy.
// Local values are stored; world values (position, rotation, lossy scale, matrix) are
// cached. A change marks the transform and its whole subtree stale, stopping at parts
// already stale, and puts the transform on its engine's placement queue: the frame's
// placement pass (Engine.h) brings every queued subtree up to date, parents first, before
// culling. A read between a change and the pass brings the one transform up to date from
// its parent's world values (the parents first when they are stale too), so each world
// value is worked out once per change, from the parent's, never through the chain above.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Pool.h"

namespace stomp {

enum class Space { World, Self };

class Transform;

// The transforms whose placement changed since the last placement pass. Run brings each
// queued one and its stale descendants up to date, parents first, each world matrix
// written once; culling, physics and game code then read kept values.
class PlacementQueue {
 public:
  void Add(Transform* t);
  void Run();
  size_t size() const { return moved_.size(); }

 private:
  std::vector<Ref<Transform>> moved_;
};

class Transform : public Component {
 public:
  using ChildList = std::vector<Transform*, ScenePoolAllocator<Transform*>>;  // pooled (Pool.h)
  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalPosition(Vector3 p);
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(Vector3 s);
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

  Vector3 position() const {
    if (stale_) Refresh();
    return position_;
  }
  Quaternion rotation() const {
    if (stale_) Refresh();
    return rotation_;
  }
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  Vector3 lossyScale() const {
    if (stale_) Refresh();
    return lossyScale_;
  }
  void SetPosition(Vector3 p);
  void SetRotation(Quaternion q);
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  void SetPositionAndRotation(Vector3 p, Quaternion q);

  Vector3 forward() const { return rotation() * Vector3::Forward(); }
  Vector3 right() const { return rotation() * Vector3::Right(); }
  Vector3 up() const { return rotation() * Vector3::Up(); }
  void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

  const Matrix4x4& localToWorldMatrix() const {
    if (stale_) Refresh();
    return localToWorld_;
  }
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
  Vector3 TransformPoint(Vector3 p) const;
  Vector3 InverseTransformPoint(Vector3 p) const;
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return rotation().Inverse() * d; }
  Vector3 TransformVector(Vector3 v) const;

  void Translate(Vector3 delta, Space space = Space::Self);
  void Rotate(Vector3 axis, float degrees, Space space = Space::Self);
  void Rotate(Vector3 eulers, Space space = Space::Self);
  void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::Up());

  Transform* parent() const { return parent_; }
  // worldPositionStays: keep the world placement (true) or the local values (false).
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
  const ChildList& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  Transform* root() const;
  // Descendant by relative path of names ("Body/LeftFoot"); null when absent.
  Transform* Find(const std::string& path) const;
  bool IsChildOf(const Transform* other) const;
  // Names from the root joined by '/'.
  std::string Path() const;

  // Bumped whenever this transform's local values change.
  uint64_t version() const { return version_; }
  // Bumped whenever the world placement may have changed: a local change here or in a
  // parent, or a new parent. Systems that mirror placements (physics, culling) keep the
  // value they last saw and redo their work only when it differs.
  uint64_t worldVersion() const {
    // Reading refreshes the placement, so the next change anywhere above bumps it again.
    if (stale_) Refresh();
    return worldVersion_;
  }
  // Bumped whenever this transform or one above it gets a new parent.
  uint64_t hierarchyVersion() const { return hierarchyVersion_; }

 private:
  friend class Engine;
  friend class PlacementQueue;
  void Changed();  // local values or parent changed: this subtree's world values are stale
  void MarkStale();
  void HierarchyChanged();
  // The world values from the parent's (brought up to date first when stale).
  void Refresh() const;
  // This transform and its stale descendants, parents first.
  void RefreshSubtree() const;

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  ChildList children_;
  uint64_t version_ = 0;
  uint64_t worldVersion_ = 0;
  uint64_t hierarchyVersion_ = 0;
  bool queued_ = false;  // on the engine's placement queue
  // World values, valid while not stale. A stale transform has only stale descendants, so
  // marking can stop at a transform already stale.
  mutable bool stale_ = true;
  mutable Vector3 position_;
  mutable Quaternion rotation_;
  mutable Vector3 lossyScale_{1, 1, 1};
  mutable Matrix4x4 localToWorld_;
};

}  // namespace stomp
