// StreetPlan: the layout of a street built in the game rather than by the level generator
// (the street of the day, the endless street), as pieces along the avenue, one after the
// other: blocks of houses and cross streets with car lanes and crosswalks. Everything is
// placed by footfall, as the generator places the levels: the giant's feet come down at
// fixed places whatever the player's timing, so a lane just past a footfall is where a
// foot meets the traffic. The numbers come from a seed and the difficulty bands the level
// data gives (how dense the traffic of each part of the levels' curve is).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/ReflectFwd.h"

namespace stomp {

// One part of the levels' curve: the traffic its streets carry.
struct StreetBand {
  float intervalMin = 6, intervalMax = 8;  // seconds between two cars of one lane
  float jitter = 2;                        // seconds, up to, added to each wait
  int lanesMin = 1, lanesMax = 1;          // lanes of one cross street
  float crowd = 0;                         // the chance that a cross street has a crowd crossing
  int blocksMin = 1, blocksMax = 2;        // blocks of houses between two cross streets
  float crowdInterval = 8;                 // seconds between two groups of a crowd
  static void Reflect(StructBuilder<StreetBand>& b);
};

struct PlannedLane {
  int step = 0;       // the footfall the lane lies past
  bool east = false;  // the cars drive towards +x
  float interval = 0, jitter = 0, firstDelay = 0;
};

struct PlannedCrowd {
  int step = 0;
  float interval = 0, firstDelay = 0;
};

struct StreetPiece {
  enum class Kind { Block, Cross };
  Kind kind = Kind::Block;
  int step = 0;     // the footfall the piece begins at
  int strides = 0;  // its length in the giant's strides
  int look = 0;     // which of the data's pieces of its kind (picked by the caller's count)
  std::vector<PlannedLane> lanes;
  std::vector<PlannedCrowd> crowds;
};

// A small generator of its own (SplitMix64), so that a street is the same whatever else
// draws from the game's shared one.
class StreetRandom {
 public:
  explicit StreetRandom(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  float Value();                     // [0, 1)
  float Range(float a, float b);     // [a, b)
  int Range(int a, int bInclusive);  // a..b

 private:
  uint64_t state_;
};

// The seed of a text (a date): FNV-1a over its bytes, 64 bits. Fixed for good: every
// player's game turns the same date into the same street.
uint64_t StreetSeed(const std::string& text);

class StreetPlanner {
 public:
  static constexpr int kBlockStrides = 2;
  static constexpr int kCrossStrides = 3;
  static constexpr int kFirstStreet = 3;  // no traffic before this footfall

  StreetPlanner(uint64_t seed, std::vector<StreetBand> bands);
  // The next piece; `band` picks the traffic (clamped into the bands given) and `hardness`
  // in 0..1 where within the band's numbers (0: its easiest).
  StreetPiece Next(int band, float hardness);
  // The footfall the next piece begins at.
  int step() const { return step_; }
  // Starts the plan at footfall `step` (blocks before the first street).
  void StartAt(int step) { step_ = step; }

 private:
  StreetPiece Block();
  StreetPiece Cross(const StreetBand& b, float hardness);
  StreetRandom rng_;
  std::vector<StreetBand> bands_;
  int step_ = 0;
  int blocksLeft_ = 0;  // blocks before the next cross street
};

}  // namespace stomp
