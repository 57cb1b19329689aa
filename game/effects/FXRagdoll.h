// FXRagdoll: turns a rigged character into a ragdoll and back. Switches the bone bodies
// between kinematic and simulated and their colliders between trigger and solid, the
// animation controller and rig off and on, and on switching on sheds the chosen props as
// free physical clones. FindObjects/RemoveAll collect and strip the bone bodies.
#pragma once

#include <vector>

#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class Animator;
class RigBuilder;

class FXRagdoll : public Component {
 public:
  Ref<Animator> animator;  // filled by FindObjects when empty
  Ref<RigBuilder> rigBuilder;
  std::vector<Ref<Rigidbody>> rigidbodies;
  std::vector<Ref<GameObject>> detachableObjects;  // each carries a rigid body
  Ref<Transform> rigRoot;

  bool IsKinematic() const { return isKinematic; }
  void IsKinematic(bool v);
  bool IsTrigger() const { return isTrigger; }
  void IsTrigger(bool v);
  CollisionDetectionMode CollisionDetecionMode() const { return collisionDetecionMode; }
  void CollisionDetecionMode(CollisionDetectionMode m);
  bool EnableRagdoll() const { return enableRagdoll; }
  // Applied even when v is the current value.
  void EnableRagdoll(bool v);

  // Replaces rigidbodies with the bodies under rigRoot (active objects, hierarchy order).
  void FindObjects();
  // Destroys at once the collider, joint and body of every listed bone; keeps the list.
  void RemoveAll();

  static void Reflect(TypeBuilder<FXRagdoll>& r);

 private:
  void DetachProps();
  void SetControllersEnabled(bool on);

  bool isKinematic = false;
  bool isTrigger = false;
  CollisionDetectionMode collisionDetecionMode = CollisionDetectionMode::Discrete;
  bool enableRagdoll = false;  // not stored: off whenever the object is loaded
};

}  // namespace stomp
