/*
 * Turns a seed and a list of bands into street pieces, one for each call of Next. Every piece
 * draws from the planner's own generator and moves step_ on by its length. The street therefore
 * depends on the order of the draws as much as on the seed: adding, dropping or moving one changes
 * what follows.
 */
#include "game/street/StreetPlan.h"

#include <algorithm>
#include <utility>

namespace stomp {

uint64_t StreetRandom::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Keeps the top 24 bits, which a float holds exactly, so rounding cannot lift the result to 1.
float StreetRandom::Value() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }

float StreetRandom::Range(float a, float b) { return a + (b - a) * Value(); }

int StreetRandom::Range(int a, int bInclusive) {
  // An empty or single-value range returns without a draw, so the generator does not advance.
  if (bInclusive <= a) return a;
  return a + static_cast<int>(Next() % static_cast<uint64_t>(bInclusive - a + 1));
}

uint64_t StreetSeed(const std::string& text) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

StreetPlanner::StreetPlanner(uint64_t seed, std::vector<StreetBand> bands) : rng_(seed), bands_(std::move(bands)) {
  // Next clamps its index into this list, which needs at least one entry.
  if (bands_.empty()) bands_.push_back(StreetBand{});
}

StreetPiece StreetPlanner::Next(int band, float hardness) {
  const StreetBand& b = bands_[static_cast<size_t>(std::clamp(band, 0, static_cast<int>(bands_.size()) - 1))];
  hardness = std::clamp(hardness, 0.0f, 1.0f);
  // Houses until the first street and between two streets.
  if (step_ < kFirstStreet || blocksLeft_ > 0) {
    // Only the houses between streets count down. From step 0, blocks fill steps 0 and 2, and the
    // first street begins at 4.
    if (step_ >= kFirstStreet) --blocksLeft_;
    return Block();
  }
  StreetPiece p = Cross(b, hardness);
  // A harder band leaves fewer houses between its streets.
  const int most = std::max(b.blocksMin, b.blocksMax - static_cast<int>(hardness * (b.blocksMax - b.blocksMin) + 0.5f));
  // With blocksMin 1, blocksMax 4 and hardness 0.5, most is 4 - 2 = 2, so one or two blocks
  // follow.
  blocksLeft_ = rng_.Range(b.blocksMin, most);
  return p;
}

StreetPiece StreetPlanner::Block() {
  StreetPiece p;
  p.kind = StreetPiece::Kind::Block;
  p.step = step_;
  p.strides = kBlockStrides;
  p.look = rng_.Range(0, 1 << 16);
  step_ += p.strides;
  return p;
}

StreetPiece StreetPlanner::Cross(const StreetBand& b, float hardness) {
  StreetPiece p;
  p.kind = StreetPiece::Kind::Cross;
  p.step = step_;
  p.strides = kCrossStrides;
  p.look = rng_.Range(0, 1 << 16);
  const int most = std::clamp(b.lanesMax, 1, kCrossStrides);
  const int lanes = std::clamp(rng_.Range(b.lanesMin, most), 1, kCrossStrides);
  // A crowd crosses at a footfall of its own, past the lanes, when there is room for it.
  const bool crowd = lanes < kCrossStrides && rng_.Value() < b.crowd;
  // The harder, the shorter the wait between two cars.
  const float top = b.intervalMax - (b.intervalMax - b.intervalMin) * hardness;
  for (int i = 0; i < lanes; ++i) {
    PlannedLane l;
    l.step = step_ + i;
    l.east = rng_.Value() < 0.5f;
    // With intervals of 6 to 8 and hardness 0.5, top is 7 and the wait falls between 6 and 7.
    l.interval = rng_.Range(b.intervalMin, std::max(top, b.intervalMin));
    l.jitter = b.jitter;
    l.firstDelay = rng_.Range(0.3f, l.interval);
    p.lanes.push_back(l);
  }
  if (crowd) {
    PlannedCrowd c;
    // A two-lane street at step 4 has lanes at 4 and 5 and its crowd at 6; the next piece begins
    // at 7.
    c.step = step_ + lanes;
    c.interval = b.crowdInterval;
    c.firstDelay = rng_.Range(0.5f, b.crowdInterval);
    p.crowds.push_back(c);
  }
  step_ += p.strides;
  return p;
}

}  // namespace stomp
