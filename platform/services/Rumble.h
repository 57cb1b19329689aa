// The device behind haptic rumble: game controllers through SDL on the desktop, the phone's
// vibrator (the page's vibration call) in the browser. True when something rumbled.
#pragma once

#include <cstdint>

namespace stomp {

// Motor strengths 0..65535 (low and high frequency), length in milliseconds; `controllerId`
// picks one controller, -1 all of them.
bool RumbleDevice(uint16_t low, uint16_t high, uint16_t ms, int controllerId);

}  // namespace stomp
