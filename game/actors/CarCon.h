// CarCon: a car. Drives at 3 m/s against its forward vector, stops for good before a
// planted foot ahead of it or on touching another car, is thrown 6 m/s sideways (with an
// "Angry" bubble) by a footfall within 4 m, and removes itself beyond x 10 / -30 or when it
// leaves the view after having been seen.
#pragma once

#include "game/actors/Things.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"

namespace stomp {

class CarCon : public Things {
 public:
  static constexpr float kDriveSpeed = 3.0f;  // metres per second
  static constexpr float kThrowRange = 4.0f;  // metres, horizontal, strictly below
  static constexpr float kThrowSpeed = 6.0f;  // metres per second, along x
  static constexpr float kFlyTime = 1.0f;     // game seconds until isFly clears
  static constexpr float kWindowX = 1.5f;     // foot-ahead window, strictly below
  static constexpr float kLeftWindowZ = 1.0f;
  static constexpr float kRightWindowZ = 1.2f;
  static constexpr float kGroundHeight = 0.05f;  // a foot below this is planted
  static constexpr float kAheadAngle = 45.0f;    // degrees, strictly below
  static constexpr float kStreetMaxX = 10.0f;
  static constexpr float kStreetMinX = -30.0f;

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<CarCon>& r);

  // The rule's speed now: 3 while the car drives, 0 once it has stopped for good.
  float speed() const { return m_speed; }

 protected:
  void Fly() override;

 private:
  void GameOverShow();
  Routine FlyOver();
  bool leftPuanDuan();
  bool rightPuanDuan();
  // A planted foot that stands ahead of the car on its way.
  bool StopsBefore(const Transform& foot) const;

  Ref<Transform> leftPoint;
  Ref<Transform> rightPoint;
  float m_speed = 0;  // 3 from start-up; once 0, never raised again
  bool ifEnterScene = false;
  Prefab emoji;  // the "Angry" bubble template
};

}  // namespace stomp
