// Haptics: one-shot vibrations of a haptic type. Every request is recorded (the dump
// section "haptics"); with controller rumble allowed and a game controller connected, the
// request also rumbles it through SDL2. The phone's vibrator is outside this machine, so the
// record is the vibration's observable effect.
#pragma once

#include <string>
#include <vector>

namespace stomp {

class Component;

// Stored as integers in designer-set fields; the numbers are part of the level data.
enum class HapticType {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  RigidImpact = 7,
  SoftImpact = 8,
  None = 9,
};
const char* HapticTypeName(HapticType t);  // "Selection" ... "None"; "?" outside 0..9

struct HapticRequest {
  long long frame = 0;
  HapticType type = HapticType::None;
  bool defaultToRegularVibrate = false;
  bool allowRumble = false;
  bool routineSupport = false;  // a component was given to run timed patterns on
  int controllerId = -1;
  bool rumbled = false;  // a game controller really rumbled
};

class Haptics {
 public:
  // Plays one haptic of `type`. `routineSupport` may be null; `controllerId` -1 means any.
  static void PlayHaptic(HapticType type, bool defaultToRegularVibrate, bool allowRumble, Component* routineSupport,
                         int controllerId);
  static const std::vector<HapticRequest>& Requests();
  static void Reset();  // forgets the requests (tests, a new run)
};

}  // namespace stomp
