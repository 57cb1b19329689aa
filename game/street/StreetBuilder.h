// StreetBuilder: builds a street in the running game from the pieces the level data gives
// (blocks of houses, cross streets, crosswalks, car and people spawners, the cars and the
// people they send), laid out by a StreetPlanner. The street of the day takes its seed from
// the date (the platform's clock) and is built whole at the start, the finish moved to its
// end; the endless street takes its seed from the run, keeps `ahead` metres built before
// the giant, removes what lies `behind` metres behind him, and its traffic gets denser
// every `bandLength` metres, band by band.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "game/street/StreetPlan.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"

namespace stomp {

class StreetBuilder : public Component {
 public:
  static constexpr float kOnLane = 0.45f;              // metres past a footfall: the foot lands on the lane
  static constexpr float kPieceStart = 1.6f;           // a piece begins this far before its first footfall
  static constexpr float kEastX = -24, kWestX = 9.5f;  // the car spawners' x
  static constexpr float kCrowdX = 7.2f;               // the people spawners' distance from the middle

  float stride = 3.6f;       // metres per step of the giant's walk
  float firstFall = 5.256f;  // z of his first footfall, from z 0
  // The first car of the first cross street is timed to stand under the foot of a giant
  // walked without a stop from his first step (its spawner waits for that step), so that a
  // finger held blind meets it: the walk's times and the cars' speed give the wait.
  float firstFallTime = 0.72f;  // game seconds from the first step to the first footfall
  float stepTime = 0.75f;       // game seconds per footfall
  float footX = 0.62f;          // the feet's distance from the middle; the left lands first
  float carSpeed = 3.0f;        // metres per second
  bool endless = false;
  int stepsMin = 30, stepsMax = 40;  // the street of the day: footfalls to the finish
  float ahead = 110, behind = 40;    // the endless street: metres kept built around the giant
  float bandLength = 150;            // metres of the endless street per band
  std::vector<StreetBand> bands;
  std::vector<Prefab> blocks;     // stretches of houses, kBlockStrides long
  std::vector<Prefab> crossings;  // cross streets, kCrossStrides long, of 1, 2, ... lanes
  Prefab crosswalk;               // the stripes under a crowd
  Prefab lane;                    // a car spawner (CreatNpc) sending `cars`
  Prefab crowd;                   // a people spawner (CreatNpc) sending `people`
  std::vector<Prefab> cars;
  std::vector<Prefab> people;
  Ref<Transform> finish;  // the street of the day's finish, moved to its end

  void Awake() override;
  void Update() override;

  const std::string& date() const { return date_; }
  uint64_t seed() const { return seed_; }
  float length() const { return length_; }  // the street of the day's, start to finish
  int built() const { return built_; }      // pieces built so far
  int standing() const { return static_cast<int>(pieces_.size()); }
  float builtTo() const { return builtTo_; }  // z where the built street ends

  // z of footfall `step` of a giant starting at z 0.
  float Landing(int step) const { return firstFall + stride * static_cast<float>(step); }

  static void Reflect(TypeBuilder<StreetBuilder>& r);

 private:
  void Add(const StreetPiece& p);
  void AddLane(GameObject* piece, const PlannedLane& l, float z0, bool lesson);
  void AddCrowd(GameObject* piece, const PlannedCrowd& c, float z0, int n);
  void GrowAndTrim();
  float GiantZ() const;

  struct Standing {
    Ref<GameObject> object;
    float end = 0;
  };
  std::deque<Standing> pieces_;
  std::unique_ptr<StreetPlanner> plan_;
  std::string date_;
  uint64_t seed_ = 0;
  float length_ = 0;
  float builtTo_ = 0;
  int built_ = 0;
  bool lessonGiven_ = false;
  Ref<Transform> giant_;
};

}  // namespace stomp
