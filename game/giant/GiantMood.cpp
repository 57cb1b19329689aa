/*
 * Picks one mood per frame and shows the child of the face that bears its name. Update asks Wanted
 * and calls Show only on a change. Wanted ranks the end of the level, set by the LevelOver event,
 * above the step forecast and a timer that CarThrown restarts. Start subscribes to the event and
 * OnDestroy unsubscribes.
 */
#include "game/giant/GiantMood.h"

#include <algorithm>
#include <utility>

#include "game/actors/CarCon.h"
#include "game/actors/StreetActors.h"
#include "game/flow/GameManager.h"
#include "game/giant/StepForecast.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(GiantMood);
void GiantMood::Reflect(TypeBuilder<GiantMood>& r) {
  r.Field("face", &GiantMood::face);
  r.Field("restMood", &GiantMood::restMood);
  r.Field("angryTime", &GiantMood::angryTime);
  r.State("mood", &GiantMood::mood_);
  r.State("won", &GiantMood::won_);
  r.State("lost", &GiantMood::lost_);
  r.State("angryLeft", &GiantMood::angryLeft_);
  r.Op("LevelOver", &GiantMood::LevelOver);
}

void GiantMood::Start() {
  if (face) {
    for (const auto& [name, m] : EnumNames<Mood>::values) {
      const bool found = std::any_of(face->children().begin(), face->children().end(),
                                     [n = name](const Transform* c) { return c->gameObject()->name == n; });
      if (!found) Log::Warning(std::string("GiantMood: the face has no \"") + name + "\"; that mood shows nothing");
    }
  }
  forecast_ = GetComponent<StepForecast>();
  if (GameManager* gm = GameManager::instance.get()) {
    inLevel_ = true;
    level_ = gm;
    gm->GameOverAction.Add<&GiantMood::LevelOver>(this);
  }
  // Called directly because Update redraws only on a change, and mood_ already starts as Neutral.
  Show(inLevel_ ? Mood::Neutral : restMood);
}

void GiantMood::OnDestroy() {
  if (level_) level_->GameOverAction.Remove<&GiantMood::LevelOver>(this);
}

// The game-over event comes at the win (the level already over) and at the start of the
// losing pause (the level not yet over).
void GiantMood::LevelOver() {
  // Whichever end comes first stands: once lost_ is set, a later event with the level over leaves
  // won_ false.
  if (level_ && level_->isGameOver)
    won_ = !lost_;
  else
    lost_ = !won_;
}

// Whether a car has taken off since the last frame (both lists kept: no allocation once warm).
bool GiantMood::CarThrown() {
  // Last frame's list becomes the one to compare with: a car that takes off in frame 10 is fresh
  // then, but in frame 11 it is in both lists.
  std::swap(flying_, wasFlying_);
  flying_.clear();
  bool fresh = false;
  for (const Ref<Things>& t : gameObject()->engine().GetModule<StreetActors>().live()) {
    auto* car = dynamic_cast<CarCon*>(t.get());
    if (!car || !car->isFly) continue;
    flying_.emplace_back(car);
    fresh = fresh || std::find(wasFlying_.begin(), wasFlying_.end(), flying_.back()) == wasFlying_.end();
  }
  return fresh;
}

Mood GiantMood::Wanted() {
  if (!inLevel_) return restMood;
  if (won_) return Mood::Happy;
  if (lost_) return Mood::Sad;
  // Runs before the forecast is asked, so a throw counts and the time runs down behind a scared
  // face too: of 1.2 seconds, 0.5 spent scared leave 0.7 angry.
  if (CarThrown()) angryLeft_ = angryTime;
  angryLeft_ = std::max(0.0f, angryLeft_ - Time::deltaTime());
  if (forecast_ && forecast_->DangerAhead()) return Mood::Scared;
  return angryLeft_ > 0 ? Mood::Angry : Mood::Neutral;
}

void GiantMood::Update() {
  const Mood m = Wanted();
  if (m != mood_) Show(m);
}

void GiantMood::Show(Mood m) {
  mood_ = m;
  if (!face) return;
  const char* name = EnumName(m);
  for (Transform* c : face->children()) {
    const bool on = c->gameObject()->name == name;
    renderers_.clear();
    c->gameObject()->AppendComponentsInChildren(renderers_, true);
    for (Renderer* r : renderers_) r->SetEnabled(on);
  }
}

}  // namespace stomp
