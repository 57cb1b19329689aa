// Rigidbody: makes its object a simulated body of the physics world (platform/physics). The
// colliders on the object and on its children form the body's shape. A dynamic body writes its
// pose to the transform after every physics step; a kinematic one follows its transform (or
// MovePosition/MoveRotation) and pushes dynamic bodies out of its way.
//
// Forces: Force and Acceleration act over the next physics step (Force divides by mass),
// Impulse and VelocityChange change the velocity at once (VelocityChange ignores mass).
//
// A body kinematic on its path (kinematicOnPath) is dynamic until it has come to rest (after
// its start or a throw, on the ground, touching no other body), then simulated as kinematic
// while its transform carries it along the ground at the height it came to rest (a change of
// height is undone before each step): no gravity, no solver, no resting contacts with static
// colliders, and no velocity of its own, as a resting body its transform carries would have.
// A force, torque or velocity set on it turns it back into the dynamic body, at rest, before
// the force acts; a touch of another body does so from the next step. It meets other bodies
// and triggers as a dynamic body would.
//
// With a path clearance above zero, the body is also the dynamic body while its box, grown by
// the clearance on every side, overlaps the box of another body (tested before each step, so
// that it meets the other as a dynamic body from the first touch on), and takes its path only
// after coming to rest clear of every other body.
//
// Explosion fall-off (AddExplosionForce): let d be the distance from `center` to the body's
// position (its centre of mass: the object's origin). A body with d >= radius gets nothing
// (radius <= 0 means no limit). Otherwise the strength is force * (1 - d / radius) (force
// itself when radius <= 0), applied along the direction from (center - up * upwardsModifier)
// to the body's position (straight up when the two coincide), in the given mode. So a positive
// upwards modifier lifts bodies as well as pushing them away.
#pragma once

#include <memory>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

template <>
struct EnumNames<ForceMode> {
  static constexpr std::pair<const char*, ForceMode> values[] = {{"Force", ForceMode::Force},
                                                                 {"Acceleration", ForceMode::Acceleration},
                                                                 {"Impulse", ForceMode::Impulse},
                                                                 {"VelocityChange", ForceMode::VelocityChange}};
};
template <>
struct EnumNames<CollisionDetectionMode> {
  static constexpr std::pair<const char*, CollisionDetectionMode> values[] = {
      {"Discrete", CollisionDetectionMode::Discrete},
      {"Continuous", CollisionDetectionMode::Continuous},
      {"ContinuousDynamic", CollisionDetectionMode::ContinuousDynamic},
      {"ContinuousSpeculative", CollisionDetectionMode::ContinuousSpeculative}};
};

namespace physics_detail {
struct BodyData;
}

class Rigidbody : public Component {
 public:
  // Designer-set. Changes made by code take effect at the next physics step.
  float mass = 1;  // kilograms; values <= 0 are treated as a tiny mass
  float drag = 0;  // linear damping per second
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  bool kinematicOnPath = false;  // see the top of this header
  float pathClearance = 0;       // metres; see the top of this header
  // The continuous kinds switch on swept collision detection for fast bodies.
  CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

  ~Rigidbody() override;

  Vector3 velocity() const;
  void SetVelocity(Vector3 v);
  Vector3 angularVelocity() const;  // radians per second, world axes
  void SetAngularVelocity(Vector3 w);

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  // See the fall-off model at the top of this header.
  void AddExplosionForce(float force, Vector3 center, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  // Kinematic bodies travel there during the next step (pushing what is in the way);
  // dynamic bodies are placed there before the next step.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);
  // The body's pose in the physics world (the pending MovePosition target, if any).
  Vector3 position() const;
  Quaternion rotation() const;

  // Whether the body is simulated as kinematic on its path now.
  bool OnPath() const;

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Rigidbody>& r);

  // The physics world's record of this body; null while the component is not in the world.
  physics_detail::BodyData* data() const { return data_; }
  void SetData(physics_detail::BodyData* d) { data_ = d; }

 private:
  friend struct physics_detail::BodyData;
  // Ends the path: the body is dynamic from now on.
  void LeavePath();
  physics_detail::BodyData* data_ = nullptr;
  // Kept while the body is out of the world (before it enters, or after it leaves).
  Vector3 velocity_;
  Vector3 angularVelocity_;
};

}  // namespace stomp
