/*
 * Records each haptic request in a list kept in the run's context and, where allowed, plays it on
 * a game controller. PlayHaptic fills in the request, tries the rumble through a table indexed by
 * type, then stores the request with the outcome. The dump section turns the same list into rows
 * when it is asked for.
 */
#include "platform/services/Haptics.h"

#include "platform/core/RunContext.h"
#include "platform/core/Time.h"
#include "platform/scene/DumpSection.h"
#include "platform/services/Rumble.h"

namespace stomp {

namespace {

struct Requests {
  std::vector<HapticRequest> list;
};
std::vector<HapticRequest>& Store() { return RunContext::Current().Get<Requests>().list; }

// Indexed by the HapticType value, as kRumble is; a new type needs an entry at the same place in
// both, and the 0..9 range checks below widened.
const char* const kNames[] = {"Selection",    "Success",     "Warning",     "Failure",    "LightImpact",
                              "MediumImpact", "HeavyImpact", "RigidImpact", "SoftImpact", "None"};

struct Rumble {
  uint16_t low, high, ms;
};
// Motor strengths and lengths that feel like the phone patterns of each type.
const Rumble kRumble[] = {{0, 12000, 20},    {8000, 30000, 120}, {16000, 30000, 160}, {30000, 40000, 220},
                          {0, 20000, 30},    {14000, 30000, 40}, {40000, 50000, 60},  {50000, 65535, 30},
                          {12000, 8000, 60}, {0, 0, 0}};

// The type must be within 0..9, since it indexes the table unchecked. A length of 0, as for None,
// returns false without calling the device.
bool RumbleController(HapticType type, int controllerId) {
  const Rumble& r = kRumble[static_cast<int>(type)];
  return r.ms != 0 && RumbleDevice(r.low, r.high, r.ms, controllerId);
}

// The dump's "haptics": every request of the run.
struct HapticRow {
  long long frame = 0;
  std::string type;
  bool fallback = false, rumble = false;
  int controllerId = -1;
  bool rumbled = false;
  static void Reflect(StructBuilder<HapticRow>& b) {
    b.Field("frame", &HapticRow::frame).Field("type", &HapticRow::type).Field("fallback", &HapticRow::fallback);
    b.Field("rumble", &HapticRow::rumble).Field("controllerId", &HapticRow::controllerId);
    b.Field("rumbled", &HapticRow::rumbled);
  }
};

const bool kHapticsDumpRegistered [[maybe_unused]] = [] {
  RegisterDumpRecord<std::vector<HapticRow>>("haptics", [] {
    std::vector<HapticRow> rows;
    for (const auto& r : Store())
      rows.push_back(
          {r.frame, HapticTypeName(r.type), r.defaultToRegularVibrate, r.allowRumble, r.controllerId, r.rumbled});
    return rows;
  });
  return true;
}();

}  // namespace

const char* HapticTypeName(HapticType t) {
  int i = static_cast<int>(t);
  return i >= 0 && i <= 9 ? kNames[i] : "?";
}

void Haptics::PlayHaptic(HapticType type, bool defaultToRegularVibrate, bool allowRumble, Component* routineSupport,
                         int controllerId) {
  HapticRequest r;
  r.frame = Time::frameCount();
  r.type = type;
  r.defaultToRegularVibrate = defaultToRegularVibrate;
  r.allowRumble = allowRumble;
  r.routineSupport = routineSupport != nullptr;
  r.controllerId = controllerId;
  // A type outside the table is still recorded, but it does not reach the rumble lookup.
  bool known = static_cast<int>(type) >= 0 && static_cast<int>(type) <= 9;
  if (allowRumble && known) r.rumbled = RumbleController(type, controllerId);
  // Stored last, so that the copy in the list carries the rumble's result.
  Store().push_back(r);
}

// This is the live list: a later PlayHaptic may reallocate it and invalidate references to its
// elements.
const std::vector<HapticRequest>& Haptics::Requests() { return Store(); }
void Haptics::Reset() { Store().clear(); }

}  // namespace stomp
