/*
 * Connects the component to its Bullet body through data_, the record it has only while it is in
 * the physics world. OnEnable enters the world and hands over the stored velocities; OnDisable
 * saves the live ones and leaves. With a record, velocity, force and sleep calls act on the Bullet
 * body, while moves wait in the record as pending targets. Without one, calls fall back on the
 * stored velocities or the transform, or do nothing. A force, torque or non-zero velocity first
 * takes the body off its path.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/physics/PhysicsImpl.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"

namespace stomp {

using namespace physics_detail;

STOMP_REGISTER(Rigidbody);

namespace {
Vector3 GetVelocity(const Rigidbody& r) { return r.velocity(); }
Vector3 GetAngularVelocity(const Rigidbody& r) { return r.angularVelocity(); }
}  // namespace

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& r) {
  r.Base<Component>();
  r.Field("mass", &Rigidbody::mass);
  r.Field("drag", &Rigidbody::drag);
  r.Field("angularDrag", &Rigidbody::angularDrag);
  r.Field("useGravity", &Rigidbody::useGravity);
  r.Field("isKinematic", &Rigidbody::isKinematic);
  r.Field("kinematicOnPath", &Rigidbody::kinematicOnPath);
  r.Field("pathClearance", &Rigidbody::pathClearance);
  r.Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode);
  r.Property<Vector3>("velocity", &GetVelocity, nullptr, false);
  r.Property<Vector3>("angularVelocity", &GetAngularVelocity, nullptr, false);
  r.Op("WakeUp", &Rigidbody::WakeUp);
  r.Op("Sleep", &Rigidbody::Sleep);
}

Rigidbody::~Rigidbody() {
  // A body that OnDisable already took out has no record and needs no second removal.
  if (data_)
    if (auto* w = gameObject()->engine().FindModule<PhysicsWorld>()) w->Remove(this);
}

void Rigidbody::OnEnable() {
  gameObject()->engine().GetModule<PhysicsWorld>().Add(this);
  // Velocities set while outside the world, or saved by OnDisable, carry over to the new Bullet
  // body.
  if (data_) {
    data_->rb->setLinearVelocity(ToBt(velocity_));
    data_->rb->setAngularVelocity(ToBt(angularVelocity_));
  }
}

void Rigidbody::OnDisable() {
  // Both reads must come before Remove: without the record the getters return the old stored
  // values instead of Bullet's. A body on its path saves zero.
  velocity_ = velocity();
  angularVelocity_ = angularVelocity();
  if (auto* w = gameObject()->engine().FindModule<PhysicsWorld>()) w->Remove(this);
}

// [SECTION] velocities and forces

namespace {
// Keeps the divisions by mass finite: a mass of 0 or -3 counts as 0.0001.
float SafeMass(float m) { return std::max(m, 1e-4f); }
}  // namespace

Vector3 Rigidbody::velocity() const {
  if (OnPath()) return {};
  return data_ ? FromBt(data_->rb->getLinearVelocity()) : velocity_;
}
Vector3 Rigidbody::angularVelocity() const {
  if (OnPath()) return {};
  return data_ ? FromBt(data_->rb->getAngularVelocity()) : angularVelocity_;
}

bool Rigidbody::OnPath() const { return data_ && data_->onPath; }

void Rigidbody::LeavePath() {
  if (!data_) return;
  // Reset even when the body is off its path, so that a push starts the count again from zero.
  data_->restingSteps = 0;
  if (!data_->onPath) return;
  // Cleared before Refresh, so that the world finds the body off its path when it applies the
  // change.
  data_->onPath = false;
  gameObject()->engine().GetModule<PhysicsWorld>().Refresh(this);
}

void Rigidbody::SetVelocity(Vector3 v) {
  velocity_ = v;
  if (!data_) return;
  // A zero velocity neither ends the path nor wakes the body. Leaving comes before the write below
  // because the body comes off its path at rest.
  if (v.SqrMagnitude() > 0) LeavePath();
  data_->rb->setLinearVelocity(ToBt(v));
  // Writing a velocity does not wake a sleeping Bullet body, so it is activated explicitly.
  if (v.SqrMagnitude() > 0) data_->rb->activate(true);
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
  angularVelocity_ = w;
  if (!data_) return;
  if (w.SqrMagnitude() > 0) LeavePath();
  data_->rb->setAngularVelocity(ToBt(w));
  if (w.SqrMagnitude() > 0) data_->rb->activate(true);
}

void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
  if (isKinematic) return;
  // Only instant changes can be stored here; Force and Acceleration need a step to act over and
  // are dropped.
  if (!data_) {
    if (mode == ForceMode::Impulse) velocity_ += f / SafeMass(mass);
    if (mode == ForceMode::VelocityChange) velocity_ += f;
    return;
  }
  LeavePath();
  // Brings in a mass changed since the last step, so that Bullet divides by the same mass as the
  // code below.
  gameObject()->engine().GetModule<PhysicsWorld>().Refresh(this);
  btRigidBody& rb = *data_->rb;
  switch (mode) {
    case ForceMode::Force:
      rb.applyCentralForce(ToBt(f));
      break;
    case ForceMode::Acceleration:
      // Bullet divides by the mass again: 3 m/s² on 2 kg becomes 6 N, which gives 3 m/s² back.
      rb.applyCentralForce(ToBt(f * SafeMass(mass)));
      break;
    case ForceMode::Impulse:
      // An impulse of 10 on 2 kg adds 5 m/s at once.
      rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(f / SafeMass(mass)));
      break;
    case ForceMode::VelocityChange:
      rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(f));
      break;
  }
  rb.activate(true);
}

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
  if (isKinematic) return;
  if (!data_) {
    if (mode == ForceMode::VelocityChange) angularVelocity_ += t;
    return;
  }
  LeavePath();
  gameObject()->engine().GetModule<PhysicsWorld>().Refresh(this);
  btRigidBody& rb = *data_->rb;
  // Read after Refresh, so that it matches the current fields. Multiplying an angular acceleration
  // by this tensor gives the torque that Bullet's inverse inertia turns back into that
  // acceleration.
  btMatrix3x3 inertia = rb.getInvInertiaTensorWorld().inverse();
  switch (mode) {
    case ForceMode::Force:
      rb.applyTorque(ToBt(t));
      break;
    case ForceMode::Acceleration:
      rb.applyTorque(inertia * ToBt(t));
      break;
    case ForceMode::Impulse:
      rb.applyTorqueImpulse(ToBt(t));
      break;
    case ForceMode::VelocityChange:
      rb.setAngularVelocity(rb.getAngularVelocity() + ToBt(t));
      break;
  }
  rb.activate(true);
}

void Rigidbody::AddExplosionForce(float force, Vector3 center, float radius, float upwardsModifier, ForceMode mode) {
  Vector3 p = position();
  float d = Vector3::Distance(p, center);
  if (radius > 0 && d >= radius) return;
  // The return above keeps this factor positive: force 100, radius 10 and distance 4 give 60.
  float strength = radius > 0 ? force * (1.0f - d / radius) : force;
  Vector3 from = center - Vector3::Up() * upwardsModifier;
  Vector3 dir = (p - from).Normalized();
  if (dir.SqrMagnitude() == 0) dir = Vector3::Up();
  AddForce(dir * strength, mode);
}

// [SECTION] placement and sleep

void Rigidbody::MovePosition(Vector3 p) {
  if (!data_) {
    transform()->SetPosition(p);
    return;
  }
  // Only recorded here, yet position() reports it right away; a second call before the step
  // replaces the first.
  data_->movePos = p;
  data_->hasMovePos = true;
}

void Rigidbody::MoveRotation(Quaternion q) {
  if (!data_) {
    transform()->SetRotation(q);
    return;
  }
  data_->moveRot = q.Normalized();
  data_->hasMoveRot = true;
}

Vector3 Rigidbody::position() const {
  if (!data_) return transform()->position();
  if (data_->hasMovePos) return data_->movePos;
  return FromBt(data_->rb->getWorldTransform().getOrigin());
}

Quaternion Rigidbody::rotation() const {
  if (!data_) return transform()->rotation();
  if (data_->hasMoveRot) return data_->moveRot;
  return FromBt(data_->rb->getWorldTransform().getRotation());
}

void Rigidbody::Sleep() {
  if (!data_ || isKinematic || data_->onPath) return;
  // Cleared so that a later wake does not resume the old motion.
  data_->rb->setLinearVelocity(btVector3(0, 0, 0));
  data_->rb->setAngularVelocity(btVector3(0, 0, 0));
  data_->rb->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (data_) data_->rb->activate(true);
}

bool Rigidbody::IsSleeping() const { return data_ && !isKinematic && !data_->onPath && !data_->rb->isActive(); }

}  // namespace stomp
