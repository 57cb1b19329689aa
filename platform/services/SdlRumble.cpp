/*
 * Sends one rumble to the matching game controllers through SDL, starting its controller subsystem
 * when needed.
 */
#include <SDL2/SDL.h>

#include "platform/services/Rumble.h"

namespace stomp {

bool RumbleDevice(uint16_t low, uint16_t high, uint16_t ms, int controllerId) {
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
  bool any = false;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    // controllerId is compared with SDL's device index; any negative value matches every
    // controller.
    if (!SDL_IsGameController(i) || (controllerId >= 0 && i != controllerId)) continue;
    SDL_GameController* c = SDL_GameControllerOpen(i);
    if (c && SDL_GameControllerRumble(c, low, high, ms) == 0) any = true;
  }
  return any;
}

}  // namespace stomp
