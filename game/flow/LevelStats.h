// LevelStats: the level's small scoreboard. It times the level from its first footfall
// and counts near misses: a footfall that comes down close beside a car or a person
// without touching it (within kNearMiss metres of the foot's box), and the stops (the
// giant halted while the level is played). A near miss shows a pop-up tip and plays a
// short sound. A won level earns one to three stars: one for the win, one for at most
// `maxStops` stops, one for no near miss; the stars and the time go to the progress record
// (which keeps the best), and the succeeded page shows the time and the near misses, the
// stars earned, the level's best time and whether the win unlocked a new outfit.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Asset.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class AudioData;
class Animator;
class Text;
class UIPopTip;

class LevelStats : public Component {
 public:
  static constexpr float kNearMiss = 0.6f;  // metres between the foot's box and the other's

  Ref<UIPopTip> popTip;
  Ref<Text> resultLine;
  Ref<Text> starsLine;  // may be empty
  Ref<Text> bestLine;   // may be empty
  int maxStops = 3;     // at most this many stops earn a star
  // Totals of stars that unlock something (the giant's outfits); a win that brings the
  // total up to one of them says so on `unlockLine` (may be empty).
  std::vector<int> unlocks;
  Ref<Text> unlockLine;
  AssetRef<AudioData> nearMissSound;

  int nearMisses() const { return nearMisses_; }
  float elapsed() const { return elapsed_; }
  int stops() const { return stops_; }
  int stars() const { return stars_; }  // 0 until the level is won
  // The stars of a win with these figures.
  static int StarsFor(int stops, int maxStops, int nearMisses);
  // Seconds to a tenth, with the language's decimal separator ("12,5" in German).
  static std::string Seconds(float seconds);
  // Three stars, the earned ones filled ("★★☆").
  static std::string StarText(int stars);

  void Start() override;
  void Update() override;
  void OnDisable() override;
  static void Reflect(TypeBuilder<LevelStats>& r);

 private:
  void OnFootfall();
  void OnGameOver();

  int nearMisses_ = 0;
  int stops_ = 0, stars_ = 0;
  bool walking_ = false;
  float elapsed_ = 0;
  bool started_ = false, ended_ = false;
  Ref<Animator> walk_;  // the giant's: a stop is its walk halting
  int carLayer_ = -1, personLayer_ = -1;
};

}  // namespace stomp
