#include "app/AutoPilot.h"

#include "game/flow/GameManager.h"
#include "game/giant/StepForecast.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/ui/Slider.h"

namespace stomp {

STOMP_REGISTER(AutoPilot);
void AutoPilot::Reflect(TypeBuilder<AutoPilot>& r) {
  r.State("held", &AutoPilot::held_);
  r.State("waited", &AutoPilot::waited_);
  r.State("stops", &AutoPilot::stops_);
}

namespace {
constexpr float kSafeLow = 1.0f;   // below this the foot may be frozen (not armed yet)
constexpr float kSafeHigh = 1.9f;  // above this the foot clears every car roof
constexpr float kPatience = 1.0f;  // seconds standing before only the next footfall counts
}  // namespace

void AutoPilot::Start() {
  Engine& e = gameObject()->engine();
  if (GameObject* g = e.FindWithTag("Player")) ani_ = g->GetComponent<Animator>();
  if (GameObject* l = e.FindWithTag("LeftPoint")) left_ = l->transform();
  if (GameObject* r = e.FindWithTag("RightPoint")) right_ = r->transform();
  forecast_ = StepForecast::Of(e);
  if (!ani_ || !left_ || !right_ || !forecast_)
    Log::Warning("AutoPilot: no giant with an animator and two feet in this scene");
}

void AutoPilot::SetHeld(bool held) {
  // Repeated requests end here, so the input module gets strictly alternating down and up events.
  if (held == held_) return;
  held_ = held;
  // The release made after the level has ended is not a stop, hence the outcome test.
  if (!held && outcome_ == Outcome::Playing) ++stops_;
  InputEvent ev;
  ev.kind = held ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
  ev.position = {0.5f, 0.3f};
  gameObject()->engine().GetModule<InputModule>().Push(ev);
}

// A decision is carried out `reaction` seconds after it is taken (at once for the bot).
void AutoPilot::Decide(bool held) {
  if (reaction <= 0) return SetHeld(held);
  const float now = Time::time();
  // A change of mind restarts the delay. With reaction 0.2, a decision at 3.0 s is carried out in
  // the first frame at or after 3.2 s, unless it is reversed before then.
  if (held != decided_) decided_ = held, decidedAt_ = now;
  if (decidedAt_ >= 0 && now - decidedAt_ >= reaction) {
    SetHeld(decided_);
    decidedAt_ = -1;
  }
}

void AutoPilot::UpdateOutcome() {
  if (outcome_ != Outcome::Playing) return;
  GameManager* gm = GameManager::instance.get();
  if (Log::Count("执行") > 0)
    outcome_ = Outcome::Won;
  else if (gm && gm->isGameOver)
    outcome_ = Outcome::Lost;
  if (outcome_ != Outcome::Playing) {
    decidedFrame_ = Time::frameCount();
    decidedTime_ = Time::time();
    progressAtEnd_ = progress();
  }
}

float AutoPilot::progress() const {
  if (progressAtEnd_ >= 0) return progressAtEnd_;
  GameManager* gm = GameManager::instance.get();
  return gm && gm->slider ? gm->slider->value() : 0.0f;
}

// With a reaction time the pilot decides on the street as it will be when the finger acts:
// it lets go while the foot it would freeze `reaction` seconds later can be frozen, before
// any unsafe footfall it can still keep from happening, and presses only when a walk begun
// that late meets no one. A decision taken is carried out, as a player's would be.
void AutoPilot::DecideAhead(const StepForecast& forecast) {
  if (decidedAt_ >= 0) return Decide(decided_);
  if (!held_) {
    // The footfall after it too, unless a car waits for the giant to move on first.
    if (forecast.SafeAfter(0, reaction) && (waited_ > kPatience || forecast.SafeAfter(1, reaction))) Decide(true);
    return;
  }
  for (int k = 0; k < StepForecast::kAhead; ++k) {
    const StepForecast::Landing& l = forecast.landing(k);
    if (!l.valid || l.inSeconds <= reaction) continue;  // too near to be kept from landing
    if (l.safe) return;
    const float y = forecast.FootAt(l.foot, reaction).y;
    const bool rising = forecast.FootAt(l.foot, reaction + 0.05f).y > y;
    if (y < kSafeLow || (y > kSafeHigh && rising)) Decide(false);
    return;
  }
}

void AutoPilot::PlayRhythm(uint64_t seed) {
  rhythm_ = true;
  drive = false;
  rhythmDraws_.seed(static_cast<std::mt19937::result_type>(seed * 2654435761u + 17u));
  rhythmLeft_ = 0;
}

// A blind player: a hold of 0.3 to 2 s, a pause of 0.2 to 1.2 s, and so on, from the start.
void AutoPilot::UpdateRhythm() {
  if (outcome_ != Outcome::Playing) return SetHeld(false);
  rhythmLeft_ -= Time::deltaTime();
  if (rhythmLeft_ > 0) return;
  SetHeld(!held_);
  std::uniform_real_distribution<float> span(held_ ? 0.3f : 0.2f, held_ ? 2.0f : 1.2f);
  rhythmLeft_ += span(rhythmDraws_);
}

void AutoPilot::Update() {
  UpdateOutcome();
  if (rhythm_) return UpdateRhythm();
  if (!drive) return;
  StepForecast* forecast = forecast_.get();
  if (outcome_ != Outcome::Playing || !ani_ || !left_ || !right_ || !forecast) {
    SetHeld(false);
    return;
  }
  const StepForecast::Landing& l = forecast->landing(0);
  if (reaction > 0) {
    DecideAhead(*forecast);
  } else if (held_ && !l.safe) {
    float y = l.foot ? l.foot->position().y : 0;
    float yNext = l.foot ? forecast->FootAt(l.foot, 0.05f).y : 0;
    bool rising = yNext > y;
    Decide(!(y < kSafeLow || (y > kSafeHigh && rising)));
  } else {
    Decide(held_ ? true : l.safe);
  }
  waited_ = held_ ? 0 : waited_ + Time::deltaTime();
}

}  // namespace stomp
