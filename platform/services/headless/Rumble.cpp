// The headless program's rumble: it opens no controllers (SDL stays unloaded), so nothing
// rumbles, as on a desktop with none plugged in.
#include "platform/services/Rumble.h"

namespace stomp {

bool RumbleDevice(uint16_t /*low*/, uint16_t /*high*/, uint16_t /*ms*/, int /*controllerId*/) { return false; }

}  // namespace stomp
