// The browser's OpenAL: emscripten's functions, linked into the page.
#include "platform/audio/AlLibrary.h"

namespace stomp {

const AlLibrary* OpenAl() {
  static const AlLibrary lib = [] {
    AlLibrary l;
#define STOMP_AL_TAKE(name) l.name = &::name;
    STOMP_AL_FUNCTIONS(STOMP_AL_TAKE)
#undef STOMP_AL_TAKE
    return l;
  }();
  return &lib;
}

}  // namespace stomp
