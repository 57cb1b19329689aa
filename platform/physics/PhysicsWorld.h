// PhysicsWorld: the engine module that runs the Bullet world. In each fixed step it carries
// moved transforms into the world (kinematic bodies move, others teleport), steps once with
// the fixed delta, writes dynamic poses back to their transforms, then delivers the step's
// contacts (trigger and collision enter/stay/exit) to the components of both objects, in an
// order that depends only on the scene (creation order of the colliders). Only the pairs
// someone hears are followed: a component on either side that overrides a contact hook (on
// the collider's object or its body's), or a body on its path that a touch takes off it; so
// a listener added while its collider already touches something hears that touch enter.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Module.h"

namespace stomp {

class Collider;
class Rigidbody;

class PhysicsWorld : public EngineModule {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  int order() const override { return 0; }
  void FixedStep(float fixedDt) override;

  // Brings shapes, bodies and placements up to date with the scene (queries call it).
  void SyncScene();
  std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask, bool hitTriggers);
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit, int layerMask, bool hitTriggers);
  // Number of physics steps run so far.
  long long stepCount() const;

  // Components enter and leave the world through these (OnEnable / OnDisable).
  void Add(Rigidbody* body);
  void Remove(Rigidbody* body);
  void Add(Collider* collider);
  void Remove(Collider* collider);
  // Applies a body's changed fields (mass, kinematic flag, drag...) at once.
  void Refresh(Rigidbody* body);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace stomp
