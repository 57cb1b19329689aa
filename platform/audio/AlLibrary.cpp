// The desktop's OpenAL: OpenAL Soft's shared library, opened when the first context is made.
#include "platform/audio/AlLibrary.h"

#include <dlfcn.h>

namespace stomp {

namespace {
const AlLibrary* Load() {
  // Kept open for the process: contexts of several engines (tests) share it.
  void* handle = dlopen("libopenal.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!handle) return nullptr;
  static AlLibrary lib;
  bool complete = true;
#define STOMP_AL_LOAD(name) \
  complete = complete && (lib.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name))) != nullptr;
  STOMP_AL_FUNCTIONS(STOMP_AL_LOAD)
#undef STOMP_AL_LOAD
  return complete ? &lib : nullptr;
}
}  // namespace

const AlLibrary* OpenAl() {
  static const AlLibrary* const lib = Load();
  return lib;
}

}  // namespace stomp
