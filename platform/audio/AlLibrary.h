// AlLibrary: the OpenAL functions the audio module calls, reached through one table so that
// a program links no sound library: on the desktop the table is filled from OpenAL Soft the
// first time a context is to be made (a run that renders no sound never loads it, nor the
// sound servers' libraries it brings); in the browser it holds emscripten's own functions.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

namespace stomp {

// clang-format off
#define STOMP_AL_FUNCTIONS(X)                                                                        \
  X(alcIsExtensionPresent) X(alcGetProcAddress) X(alcOpenDevice) X(alcCloseDevice)                  \
  X(alcCreateContext) X(alcDestroyContext) X(alcMakeContextCurrent) X(alcGetCurrentContext)          \
  X(alGenSources) X(alDeleteSources) X(alGenBuffers) X(alDeleteBuffers) X(alBufferData)              \
  X(alSourcei) X(alSourcef) X(alSource3f) X(alGetSourcei) X(alGetSource3f)                           \
  X(alSourcePlay) X(alSourcePause) X(alSourceStop) X(alDistanceModel)
// clang-format on

struct AlLibrary {
#define STOMP_AL_MEMBER(name) decltype(&::name) name = nullptr;
  STOMP_AL_FUNCTIONS(STOMP_AL_MEMBER)
#undef STOMP_AL_MEMBER
};

// The functions, loaded on the first call; null when the library cannot be loaded (the
// module then runs without output, as when a device cannot be opened).
const AlLibrary* OpenAl();

}  // namespace stomp
