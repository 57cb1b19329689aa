/*
 * Scores a level from two GameManager events and a per-frame update. The first footfall starts the
 * clock; Update then adds time and counts stops until the game-over event sets ended_, after which
 * nothing more is counted. A win turns the counts into stars, hands them to Progress and then
 * reads the best back to fill the result page. Start joins the events and OnDisable leaves them.
 */
#include "game/flow/LevelStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/flow/FeelRecord.h"
#include "game/flow/GameManager.h"
#include "game/flow/Progress.h"
#include "kit/audio/AudioData.h"
#include "kit/ui/UIPopTip.h"
#include "kit/util/TextUtils.h"
#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/services/Localization.h"
#include "platform/ui/Text.h"

namespace stomp {

STOMP_REGISTER(LevelStats);
void LevelStats::Reflect(TypeBuilder<LevelStats>& r) {
  r.Field("popTip", &LevelStats::popTip);
  r.Field("resultLine", &LevelStats::resultLine);
  r.Field("nearMissSound", &LevelStats::nearMissSound);
  r.Field("starsLine", &LevelStats::starsLine);
  r.Field("bestLine", &LevelStats::bestLine);
  r.Field("maxStops", &LevelStats::maxStops);
  r.Field("unlockLine", &LevelStats::unlockLine);
  r.Field("unlocks", &LevelStats::unlocks);
  r.State("nearMisses", &LevelStats::nearMisses_);
  r.State("stops", &LevelStats::stops_);
  r.State("stars", &LevelStats::stars_);
  r.State("walking", &LevelStats::walking_);
  r.State("elapsed", &LevelStats::elapsed_);
  r.Op("OnFootfall", &LevelStats::OnFootfall);
  r.Op("OnGameOver", &LevelStats::OnGameOver);
}

void LevelStats::Start() {
  Engine& e = gameObject()->engine();
  carLayer_ = e.LayerFromName("Car");
  personLayer_ = e.LayerFromName("Enemy");
  // The giant: the walk of the object tagged as the player.
  if (GameObject* giant = e.FindWithTag("Player")) walk_ = giant->GetComponent<Animator>();
  if (GameManager* gm = GameManager::instance.get()) {
    gm->zhenDong.Add<&LevelStats::OnFootfall>(this);
    gm->GameOverAction.Add<&LevelStats::OnGameOver>(this);
  }
}

void LevelStats::OnDisable() {
  if (GameManager* gm = GameManager::instance.get()) {
    gm->zhenDong.Remove<&LevelStats::OnFootfall>(this);
    gm->GameOverAction.Remove<&LevelStats::OnGameOver>(this);
  }
}

void LevelStats::Update() {
  if (started_ && !ended_) elapsed_ += Time::deltaTime();
  const bool walking = walk_ && walk_->speed > 0;
  // A stop is the change from walking to halted, so a long halt counts once. Halts before the
  // first footfall cost nothing.
  if (walking_ && !walking && started_ && !ended_) ++stops_;
  walking_ = walking;
}

int LevelStats::StarsFor(int stops, int maxStops, int nearMisses) {
  // 4 stops with maxStops 3 and no near miss give 1 + 0 + 1 = 2 stars.
  return 1 + (stops <= maxStops ? 1 : 0) + (nearMisses == 0 ? 1 : 0);
}

void LevelStats::OnFootfall() {
  // Set before the checks, so the clock starts even when this footfall cannot be measured.
  started_ = true;
  GameManager* gm = GameManager::instance.get();
  if (ended_ || !gm || gm->isGameOver || !gm->currentPoint) return;
  Collider* foot = gm->currentPoint->GetComponent<Collider>();
  if (!foot) return;
  const Bounds fb = foot->bounds();
  // The smallest gap, in the street's plane, between the landed foot and a car or person.
  float nearest = 1e9f;
  for (GameObject* g : gameObject()->engine().AllObjects()) {
    if (!g->activeInHierarchy() || (g->layer != carLayer_ && g->layer != personLayer_)) continue;
    Collider* c = g->GetComponent<Collider>();
    if (!c || !c->enabled()) continue;
    const Bounds b = c->bounds();
    // Distance between the centres less both half sizes: centres 2 m apart with half widths 0.8
    // and 0.7 leave a gap of 0.5. Overlap on an axis gives a negative figure.
    float gx = std::fabs(b.center.x - fb.center.x) - b.extents.x - fb.extents.x;
    float gz = std::fabs(b.center.z - fb.center.z) - b.extents.z - fb.extents.z;
    // Boxes are apart if either axis separates them, so the larger gap counts; it is negative only
    // when they overlap on both. Height is ignored.
    nearest = std::min(nearest, std::max(gx, gz));
  }
  // Overlapping one box makes nearest negative and rules the footfall out, even if another box is
  // close by. With no car or person it stays at 1e9 and fails the upper limit.
  if (!(nearest > 0 && nearest < kNearMiss)) return;
  ++nearMisses_;
  feel::Note("near miss", {{"gap", nearest}});
  if (popTip)
    popTip->AddPureText(nearMisses_ > 1 ? Localization::Format("Close one! x{0}", std::to_string(nearMisses_))
                                        : TextUtils::Loc("Close one!"));
  if (nearMissSound) {
    nearMissSound->Play();
    feel::Note("sound", {{"object", std::string("NearMiss")}});
  }
}

void LevelStats::OnGameOver() {
  if (ended_) return;
  ended_ = true;
  GameManager* gm = GameManager::instance.get();
  // The game-over event opens the losing pause too; only a won level has a result line.
  if (!gm || !gm->isGameOver || !resultLine) return;
  resultLine->text = TextUtils::Loc("Time") + " " + Seconds(elapsed_) + " s   " + TextUtils::Loc("Near misses") + " " +
                     std::to_string(nearMisses_);
  stars_ = StarsFor(stops_, maxStops, nearMisses_);
  const int level = gameObject()->engine().activeSceneIndex();
  // Taken before LevelResult changes the record, as the unlock check compares both totals.
  const int before = Progress::Get().TotalStars();
  Progress::LevelResult(level, stars_, elapsed_);
  if (unlockLine) {
    // A win that raises the total from 5 to 7 passes an unlock at 6. A replay that earns no extra
    // stars leaves the totals equal, so the line stays empty.
    const int after = Progress::Get().TotalStars();
    const bool unlocked =
        std::any_of(unlocks.begin(), unlocks.end(), [&](int at) { return before < at && at <= after; });
    unlockLine->text = unlocked ? TextUtils::Loc("A new outfit waits in the menu!") : std::string();
  }
  if (starsLine) starsLine->text = StarText(stars_);
  if (bestLine) {
    // Looked up after LevelResult, so a best time set by this win is already included.
    const auto best = Progress::Get().best.find(level);
    const int ms = best == Progress::Get().best.end() ? 0 : best->second.timeMs;
    bestLine->text = Localization::Format("Best time {0} s", Seconds(static_cast<float>(ms) / 1000.0f));
  }
}

std::string LevelStats::Seconds(float seconds) {
  char figures[32];
  std::snprintf(figures, sizeof figures, "%.1f", static_cast<double>(seconds));
  std::string s = figures;
  const auto dot = s.find('.');
  if (dot != std::string::npos) s.replace(dot, 1, Localization::DecimalSeparator());
  return s;
}

std::string LevelStats::StarText(int stars) {
  std::string s;
  for (int i = 0; i < 3; ++i) s += i < stars ? "\u2605" : "\u2606";  // filled, then hollow
  return s;
}

}  // namespace stomp
