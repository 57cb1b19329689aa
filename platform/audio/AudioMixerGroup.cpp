/*
 * Works out a group's gain and path by climbing the parent links to the root, where lock() gives
 * null.
 */
#include "platform/audio/AudioMixerGroup.h"

#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(AudioMixerGroup);
void AudioMixerGroup::Reflect(TypeBuilder<AudioMixerGroup>& r) {
  r.Field("volume", &AudioMixerGroup::volume);
  r.Field("children", &AudioMixerGroup::children);
}

// -20 dB gives 0.1; at -80 the formula's 0.0001 is replaced by true silence.
float DecibelToLinear(float dB) { return dB <= -80.0f ? 0.0f : std::pow(10.0f, dB / 20.0f); }

float AudioMixerGroup::ChainGain() const {
  float g = DecibelToLinear(volume);
  // Multiplying gains adds decibels: -6 under -14 gives 0.1.
  for (auto p = parent_.lock(); p; p = p->parent_.lock()) g *= DecibelToLinear(p->volume);
  return g;
}

std::string AudioMixerGroup::Path() const {
  std::string path = name;
  for (auto p = parent_.lock(); p; p = p->parent_.lock()) path = p->name + "/" + path;
  return path;
}

}  // namespace stomp
