/*
 * Draws uniform numbers from the current run's one generator, so a given seed replays the same
 * values if the calls keep their order.
 */
#include "platform/core/Random.h"

#include "platform/core/RunContext.h"

namespace stomp {

namespace {
std::mt19937_64& Gen() { return RunContext::Current().random; }
}  // namespace

void Random::InitState(uint64_t seed) { Gen().seed(seed); }
std::mt19937_64& Random::Engine() { return Gen(); }

int Random::Range(int lo, int hi) {
  // Returning here also keeps a zero span out of the modulo below, and uses no draw.
  if (hi <= lo) return lo;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  return lo + static_cast<int>(Gen()() % span);
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
  uint32_t bits = static_cast<uint32_t>(Gen()() >> 40);
  return static_cast<float>(bits) / 16777215.0f;
}

float Random::Range(float lo, float hi) { return lo + (hi - lo) * Value(); }

}  // namespace stomp
