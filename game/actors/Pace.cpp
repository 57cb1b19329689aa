#include "game/actors/Pace.h"

#include <algorithm>

#include "game/actors/CarCon.h"
#include "game/actors/EnemyCon.h"
#include "game/actors/PatrolState.h"
#include "game/actors/Street.h"
#include "game/flow/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(Pace);
void Pace::Reflect(TypeBuilder<Pace>& r) {
  r.Field("speed", &Pace::speed);
  r.Field("waitWithin", &Pace::waitWithin);
  r.Field("pullOut", &Pace::pullOut);
  r.Field("pullTime", &Pace::pullTime);
  r.State("waiting", &Pace::waiting_);
  r.State("pulled", &Pace::pulled_);
}

void Pace::Start() {
  car_ = GetComponent<CarCon>();
  person_ = GetComponent<EnemyCon>();
  if (GameObject* g = gameObject()->engine().FindWithTag("Player")) giant_ = g->transform();
  waiting_ = waitWithin > 0;
  if (person_ && waiting_) ani_ = GetComponent<Animator>();
}

float Pace::RuleSpeed() const {
  if (car_) return car_->speed();
  return PatrolState::kWalkSpeed;
}

// The rule moves the actor this frame: a driving car, a person on patrol, in a level still on.
bool Pace::Moving() const {
  GameManager* gm = Level();
  if (gm && gm->isGameOver) return false;
  if (car_) return car_->isActiveAndEnabled() && !car_->isFly && car_->speed() > 0;
  if (person_) {
    const FSMSystem* m = person_->machine();
    return person_->isActiveAndEnabled() && !person_->isFly && m && m->currentStateID == StateID::Patrol;
  }
  return false;
}

float Pace::Current() const {
  if (!Moving() || waiting_) return 0;
  return speed > 0 ? speed : RuleSpeed();
}

void Pace::Update() {
  if (waiting_ && giant_ && giant_->position().z >= transform()->position().z - waitWithin) waiting_ = false;
  // Standing at the kerb, not walking on the spot; scared or moving off, animated as ever.
  if (ani_) ani_->speed = waiting_ && Moving() ? 0.0f : 1.0f;
  if (!Moving()) return;
  // The rule's own motion this frame is made up to the pace (or undone while waiting).
  const float extra = Current() - RuleSpeed();
  const float dt = Time::deltaTime();
  const Vector3 way = car_ ? Vector3::Back() : Vector3::Forward();
  if (extra != 0) transform()->Translate(way * (extra * dt), Space::Self);
  if (waiting_ || !car_ || pullOut == 0 || pulled_ >= pullTime) return;
  const float step = std::min(dt, pullTime - pulled_);
  pulled_ += step;
  transform()->Translate(Vector3{0, 0, pullOut * step / pullTime}, Space::World);
}

}  // namespace stomp
