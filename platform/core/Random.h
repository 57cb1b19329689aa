// The run's uniform generator (each engine has its own, seeded alike; see RunContext.h). Integer ranges exclude the
// upper bound, float ranges include both bounds.
#pragma once

#include <cstdint>
#include <random>

namespace stomp {

class Random {
 public:
  static void InitState(uint64_t seed);
  // [minInclusive, maxExclusive); returns min when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // [min, max], both bounds included.
  static float Range(float minInclusive, float maxInclusive);
  // [0, 1], both bounds included.
  static float Value();
  static std::mt19937_64& Engine();
};

}  // namespace stomp
