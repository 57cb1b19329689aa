#include "platform/services/Rumble.h"

#include <emscripten.h>

namespace stomp {

// A phone vibrates with one motor: any strength is a buzz of the given length. Browsers
// without the vibration call (desktop ones, iOS) report that nothing rumbled.
bool RumbleDevice(uint16_t low, uint16_t high, uint16_t ms, int /*controllerId*/) {
  if (low == 0 && high == 0) return false;
  return EM_ASM_INT(
             {
               try {
                 return typeof navigator != 'undefined' && navigator.vibrate && navigator.vibrate($0) ? 1 : 0;
               } catch (e) {
                 return 0;
               }
             },
             ms) != 0;
}

}  // namespace stomp
