// Pace: a street actor's own speed and start, beside its rule (CarCon, EnemyCon), for the
// kinds a level brings in: a fast car, a cyclist, a jogger, a parked car, a group waiting at
// the kerb. A car drives `speed` m/s where its rule drives 3, as long as the rule lets it
// drive (not thrown, not stopped for good); a person moves `speed` m/s where the rule walks
// 1, while on patrol. With `waitWithin` above 0 the actor stands where the level put it
// until the giant is within that many metres of it along the street, then moves off; a car
// first pulls `pullOut` metres along the street's z (over `pullTime` s) into its lane.
// The extra motion goes the actor's own way, on the same path as its rule's motion.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/scene/Transform.h"

namespace stomp {

class Animator;
class CarCon;
class EnemyCon;

class Pace : public Component {
 public:
  float speed = 0;       // metres per second; 0: the rule's own
  float waitWithin = 0;  // metres along the street; 0: moves off at once
  float pullOut = 0;     // metres along world z, once moving off (cars)
  float pullTime = 1.2f;

  void Start() override;
  void Update() override;
  // True while the actor waits for the giant.
  bool waiting() const { return waiting_; }
  // Metres per second the actor travels its way now (0 while it waits or is stopped).
  float Current() const;
  static void Reflect(TypeBuilder<Pace>& r);

 private:
  bool Moving() const;
  float RuleSpeed() const;

  Ref<CarCon> car_;
  Ref<EnemyCon> person_;
  Ref<Transform> giant_;
  Ref<Animator> ani_;  // a waiting person stands still, not walking on the spot
  bool waiting_ = false;
  float pulled_ = 0;  // seconds of pulling out so far
};

}  // namespace stomp
