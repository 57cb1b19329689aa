/*
 * Measures how far the giant has walked, shows it and hands it to Progress once. Update raises
 * metres_ until the game is over, then calls Record, whose recorded_ flag stops both further
 * measuring and a second record. OnDisable covers a run left before its end.
 */
#include "game/street/StreetRun.h"

#include <algorithm>
#include <cmath>

#include "game/actors/Street.h"
#include "game/flow/GameManager.h"
#include "game/flow/Progress.h"
#include "game/street/StreetBuilder.h"
#include "platform/scene/Reflect.h"
#include "platform/services/Clock.h"
#include "platform/services/Localization.h"
#include "platform/ui/Text.h"

namespace stomp {

STOMP_REGISTER(StreetRun);
void StreetRun::Reflect(TypeBuilder<StreetRun>& r) {
  r.Field("builder", &StreetRun::builder);
  r.Field("distance", &StreetRun::distance);
  r.Field("name", &StreetRun::name);
  r.Field("failedLine", &StreetRun::failedLine);
  r.Field("wonLine", &StreetRun::wonLine);
  r.State("metres", &StreetRun::metres_);
  r.State("best", &StreetRun::best_);
  r.State("newBest", &StreetRun::newBest_);
  r.State("recorded", &StreetRun::recorded_);
}

void StreetRun::Start() {
  giant_ = TaggedTransform("Player");
  if (giant_) startZ_ = giant_->position().z;
  ShowName();
}

void StreetRun::ShowName() {
  language_ = Localization::Generation();
  StreetBuilder* b = builder.get();
  if (name && b)
    name->text =
        b->endless ? Localization::Translate("Endless street") : Localization::Format("Street of {0}", b->date());
}

void StreetRun::Update() {
  if (language_ != Localization::Generation()) ShowName();
  if (recorded_) return;
  // Whole metres, rounded down, and never shrinking: 12.9 m past the start gives 12, and a step
  // back leaves it at 12.
  if (giant_) metres_ = std::max(metres_, static_cast<int>(std::floor(giant_->position().z - startZ_)));
  StreetBuilder* b = builder.get();
  // The street of the day caps the distance at its rounded length: 114.256 m gives at most 114.
  if (b && !b->endless && b->length() > 0) metres_ = std::min(metres_, static_cast<int>(std::lround(b->length())));
  if (distance) distance->text = Localization::Format("{0} m", std::to_string(metres_));
  GameManager* gm = Level();
  if (gm && gm->isGameOver) Record();
}

void StreetRun::OnDisable() {
  // A walk broken off still counts, unless it never reached a full metre.
  if (!recorded_ && metres_ > 0) Record();
}

void StreetRun::Record() {
  // Set before the builder is checked, so a run without one also stops measuring.
  recorded_ = true;
  StreetBuilder* b = builder.get();
  if (!b) return;
  if (b->endless) {
    newBest_ = Progress::EndlessWalked(metres_);
    best_ = Progress::Get().endlessBest;
  } else {
    // The day is the one the street was built for, so a walk that passes midnight counts for the
    // date it began on.
    const int day = Clock::DateNumber(b->date());
    newBest_ = Progress::DailyWalked(day, metres_);
    best_ = Progress::DailyBest(day);
  }
  const std::string line =
      Localization::Format("Distance {0} m", std::to_string(metres_)) + "   " +
      (newBest_ ? Localization::Translate("New best!") : Localization::Format("Best {0} m", std::to_string(best_)));
  for (Text* t : {failedLine.get(), wonLine.get()})
    if (t) t->text = line;
}

}  // namespace stomp
