/*
 * Moves a character between an animated and a simulated state by writing one set of switches to
 * the listed bodies, their colliders, the animator and the rig builder. EnableRagdoll drives the
 * others: it passes the inverse of its argument to IsKinematic and IsTrigger, then sheds or
 * restores the props. The switches and RemoveAll walk the rigidbodies list, so level data or
 * FindObjects must fill it first.
 */
#include "game/effects/FXRagdoll.h"

#include "game/effects/FXUtils.h"
#include "platform/anim/Animator.h"
#include "platform/anim/RigBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/Transform.h"

namespace stomp {

STOMP_REGISTER(FXRagdoll);

void FXRagdoll::Reflect(TypeBuilder<FXRagdoll>& r) {
  r.Field("animator", &FXRagdoll::animator);
  r.Field("rigBuilder", &FXRagdoll::rigBuilder);
  r.Field("rigidbodies", &FXRagdoll::rigidbodies);
  r.Field("detachableObjects", &FXRagdoll::detachableObjects);
  r.Field("rigRoot", &FXRagdoll::rigRoot);
  r.Field("isKinematic", &FXRagdoll::isKinematic);
  r.Field("isTrigger", &FXRagdoll::isTrigger);
  r.Field("collisionDetecionMode", &FXRagdoll::collisionDetecionMode);
  r.State("enableRagdoll", &FXRagdoll::enableRagdoll);
  r.Op("IsKinematic", static_cast<void (FXRagdoll::*)(bool)>(&FXRagdoll::IsKinematic));
  r.Op("IsTrigger", static_cast<void (FXRagdoll::*)(bool)>(&FXRagdoll::IsTrigger));
  r.Op("CollisionDetecionMode",
       static_cast<void (FXRagdoll::*)(CollisionDetectionMode)>(&FXRagdoll::CollisionDetecionMode));
  r.Op("EnableRagdoll", static_cast<void (FXRagdoll::*)(bool)>(&FXRagdoll::EnableRagdoll));
  r.Op("FindObjects", &FXRagdoll::FindObjects);
  r.Op("RemoveAll", &FXRagdoll::RemoveAll);
}

// [SECTION] switches

void FXRagdoll::IsKinematic(bool v) {
  isKinematic = v;
  for (auto& body : rigidbodies)
    if (body) body->isKinematic = v;
}

// The collider is looked up on the body's own object, so colliders on child objects keep their
// setting.
void FXRagdoll::IsTrigger(bool v) {
  isTrigger = v;
  for (auto& body : rigidbodies)
    if (body)
      if (auto* c = body->GetComponent<Collider>()) c->isTrigger = v;
}

void FXRagdoll::CollisionDetecionMode(CollisionDetectionMode m) {
  collisionDetecionMode = m;
  for (auto& body : rigidbodies)
    if (body) body->collisionDetectionMode = m;
}

// Switching on frees the bodies, makes their colliders solid and stops the animator and rig
// builder, so that animation does not compete with physics for the bones. The stored isKinematic
// and isTrigger are overwritten on each call, so values set separately before it are lost.
void FXRagdoll::EnableRagdoll(bool v) {
  enableRagdoll = v;
  IsKinematic(!v);
  IsTrigger(!v);
  SetControllersEnabled(!v);
  if (v) {
    DetachProps();
  } else {
    // The clones made by DetachProps are not recorded, so only the hidden originals are handled
    // here.
    for (auto& prop : detachableObjects)
      if (prop) prop->SetActive(true);
  }
}

void FXRagdoll::SetControllersEnabled(bool on) {
  if (animator) animator->SetEnabled(on);
  if (rigBuilder) rigBuilder->SetEnabled(on);
}

// The walk ends at the first inactive prop, so switching on twice sheds nothing new.
void FXRagdoll::DetachProps() {
  Engine& engine = gameObject()->engine();
  for (auto& ref : detachableObjects) {
    GameObject* prop = ref.get();
    if (!prop) continue;  // an emptied entry is skipped, not the end of the list
    // With props A active, B inactive and C active, A is shed and C stays on the character.
    if (!prop->activeSelf()) break;
    Transform* t = prop->transform();
    GameObject* clone = engine.Instantiate(Prefab{nullptr, ref}, t->position(), t->rotation(), nullptr);
    if (!clone) break;
    // Removed at once so that it never runs on the clone.
    if (auto* fx = clone->GetComponent<FXUtils>()) engine.DestroyImmediate(fx);
    // Clearing the flag lets physics move the clone even if the carried prop was kinematic.
    if (auto* body = clone->GetComponent<Rigidbody>()) body->isKinematic = false;
    prop->SetActive(false);
  }
}

// [SECTION] editor operations

void FXRagdoll::FindObjects() {
  // Without a root the current list is kept, not cleared.
  if (!rigRoot) return;
  rigidbodies.clear();
  for (Rigidbody* body : rigRoot->gameObject()->GetComponentsInChildren<Rigidbody>(false))
    rigidbodies.emplace_back(body);
  if (!animator) animator = GetComponent<Animator>();
}

void FXRagdoll::RemoveAll() {
  Engine& engine = gameObject()->engine();
  // The parts leave the physics world at once. There are no joints in this physics layer
  // to strip.
  for (auto& ref : rigidbodies) {
    Rigidbody* body = ref.get();
    if (!body) continue;
    // The collider is reached through its body, so it has to go while the body still exists.
    if (auto* c = body->GetComponent<Collider>()) engine.DestroyImmediate(c);
    engine.DestroyImmediate(body);
  }
}

}  // namespace stomp
